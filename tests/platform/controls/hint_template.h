// The album's hint dialog as an in-memory template, for the dialog tests and the demo.
#pragma once

#include "win32.h"

#include <vector>

namespace controls_test {

// The album's hint dialog: WS_POPUP 180 x 180 dialog units, one owner-drawn "BUTTON"
// id 1 titled "&OK" at (57, 148) with 64 x 25, no font.
inline std::vector<WORD> HintTemplate()
{
    std::vector<WORD> words;
    auto dword = [&words](DWORD value) {
        words.push_back(static_cast<WORD>(value));
        words.push_back(static_cast<WORD>(value >> 16));
    };
    auto text = [&words](const char16_t *value) {
        for (; *value; ++value)
            words.push_back(*value);
        words.push_back(0);
    };
    dword(WS_POPUP);
    dword(0);
    words.insert(words.end(), {1, 0, 0, 180, 180});
    text(u""); // menu
    text(u""); // class
    text(u""); // title
    if (words.size() % 2 != 0)
        words.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    dword(0);
    words.insert(words.end(), {57, 148, 64, 25, IDOK});
    text(u"BUTTON");
    text(u"&OK");
    words.push_back(0);
    return words;
}

} // namespace controls_test
