// The hint and information dialogs: a 360 x 360 picture that carries all the text and
// one owner-drawn OK button, built as a dialog template in memory (the program has no
// dialog resources).
#pragma once

#include "win32.h"

// One control of a dialog layout, in table units (twice the dialog's pixels at 8 x 16
// base units). A list of them ends with an entry whose class is null.
struct DialogItemDescription {
    int x, y, width, height;
    int id;
    DWORD style; // WS_CHILD is added when the template is built
    const char16_t *windowClass;
    const char16_t *title;
};

// One dialog layout; the dialog's own x and y are not converted.
struct DialogDescription {
    DWORD style;
    WORD x, y;
    WORD width, height;
    const char16_t *menu;
    const char16_t *windowClass;
    const char16_t *title;
    WORD pointSize;           // only with DS_SETFONT
    const char16_t *typeface; // only with DS_SETFONT
    const DialogItemDescription *items;
};

// The layouts; every dialog of the album uses row 0.
extern const DialogDescription g_dialogDescriptions[];

// A global memory block holding the dialog template of a layout, or null.
HGLOBAL BuildDialogTemplate(const DialogDescription &description);

// Runs a layout as a modal dialog over `parent` with `background` (a bitmap resource name)
// as the initialisation parameter. Returns the dialog's result, or 0 when the template
// could not be built (the user is told in a "Dialog Box Error" box).
INT_PTR RunBitmapDialog(HWND parent, const DialogDescription &description, DLGPROC procedure,
                        const char *background);

// The dialog procedure of the bitmap dialogs: paints the background picture, draws the
// OK button from "OKButtonUp"/"OKButtonDown" and ends with IDOK or IDCANCEL.
INT_PTR CALLBACK HintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the dialog, without repainting, to the middle of its owner's rectangle, shifted
// down by `verticalOffset`.
void CentreDialog(HWND dialog, int verticalOffset);

// Draws a bitmap resource of the executable at its own size at (x, y). Returns 1.
int PaintBitmapResource(HDC dc, const char *resourceName, int x, int y);

// Draws an owner-drawn button from the `down` picture while it is selected, else `up`.
// Returns 0.
int DrawBitmapButton(const DRAWITEMSTRUCT *item, const char *down, const char *up);
