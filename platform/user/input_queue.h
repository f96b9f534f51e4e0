// The desktop's pointer and key events waiting to become messages. As on Windows the
// message of an event is made when it is retrieved: its window is the capturing
// window or the one under the pointer, or the focus window for keys, at that moment,
// and removing it first sends what the retrieval sends (WM_NCHITTEST,
// WM_MOUSEACTIVATE, WM_SETCURSOR; none while a window holds the capture).
#pragma once

#include "api/user.h"
#include "user/message_filter.h"

#include <deque>
#include <optional>

namespace platform::user {

struct InputEvent {
    enum class Kind { Move, Press, Release, KeyDown, KeyUp, Leave };
    Kind kind = Kind::Move;
    WORD button = 0;      // MK_LBUTTON, MK_RBUTTON or MK_MBUTTON for presses and releases
    UINT virtualKey = 0;  // keys
    bool repeat = false;  // a key held down
    bool alt = false;     // keys pressed with Alt
    POINT position{0, 0}; // screen coordinates of the pointer
    WORD keys = 0;        // MK_ state after the event
    DWORD time = 0;
};

class InputQueue {
public:
    static InputQueue &Instance();

    // Successive pointer movements merge into the latest, as Windows does.
    void Append(const InputEvent &event);
    bool Empty() const { return m_events.empty(); }
    // The next event that makes a message passing the filter. With `remove` the
    // event is taken out and its retrieval messages sent; an event whose message
    // those swallow is passed over.
    bool Retrieve(MSG &out, const MessageFilter &filter, bool remove);

private:
    struct Translation {
        MSG message{};
        int hitCode = HTCLIENT;
        bool captured = false;
        bool doubleClick = false;
    };
    std::optional<Translation> Translate(const InputEvent &event) const;
    bool Deliver(const InputEvent &event, const Translation &translation);

    std::deque<InputEvent> m_events;
};

} // namespace platform::user
