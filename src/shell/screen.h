// A full 1024 x 768 screen drawn straight onto the main window: the start screen or
// the album screen. The main window hands painting and button drawing to the current one.
#pragma once

#include "shell/look.h"
#include "win32.h"

class CScreen {
public:
    virtual ~CScreen() = default;
    virtual void LoadPictures(HWND window) = 0;
    virtual void Paint(HDC dc) = 0;
    virtual void CreateButtons(HWND window) = 0;
    virtual void DestroyButtons() = 0;
    // The owner-drawn buttons below the palette (ids under 1017).
    virtual void DrawItem(const DRAWITEMSTRUCT *item, int id) = 0;
    // A palette button, in the look its subclass tracks; returns 1 when drawn.
    virtual int DrawPaletteItem(const DRAWITEMSTRUCT *item, int id, Look look) = 0;
    virtual void ClearSelection() = 0;
};
