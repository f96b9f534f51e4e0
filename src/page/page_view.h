// What the page document needs of the view that draws it.
#pragma once

#include "win32.h"

class CBitmap24;

class CPageView {
public:
    virtual ~CPageView() = default;
    // Rebuilds the off-screen page for a new background and marks all of it for
    // redrawing; false when the page could not be rebuilt.
    virtual bool NewBackground(HWND window, const CBitmap24 *background) = 0;
};
