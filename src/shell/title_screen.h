// The start screen: a patterned backdrop, the title picture and the Start button.
#pragma once

#include "imaging/framed_picture.h"
#include "shell/button_group.h"
#include "shell/screen.h"

class CTitleScreen : public CScreen {
public:
    void LoadPictures(HWND window) override;
    // Composes the screen in a memory bitmap and copies it to the device context at once.
    void Paint(HDC dc) override;
    void CreateButtons(HWND window) override;
    void DestroyButtons() override;
    void DrawItem(const DRAWITEMSTRUCT *item, int id) override;
    int DrawPaletteItem(const DRAWITEMSTRUCT *item, int id, Look look) override;
    void ClearSelection() override;

private:
    CFramedPicture m_title;
    CFramedPicture m_backdrop;
    CStartGroup m_start;
};
