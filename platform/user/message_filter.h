// The window and message-number filter of GetMessageA and PeekMessageA.
#pragma once

#include "api/user.h"

namespace platform::user {

struct MessageFilter {
    HWND window = nullptr; // null: any; (HWND)-1: messages without a window only
    UINT min = 0;          // 0 and 0: every message
    UINT max = 0;

    bool AcceptsNumber(UINT message) const
    {
        return (min == 0 && max == 0) || (message >= min && message <= max);
    }
    // A window filter takes the window's own messages and its descendants'.
    bool Accepts(const MSG &message) const;
};

} // namespace platform::user
