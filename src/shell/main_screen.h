// The album screen: the frame of four bars round the page window, the page-number
// label, the eight command buttons, the eight sticker-set tabs and the 28 palette
// buttons, and the rules by which each button shows its latched or chosen state.
#pragma once

#include "imaging/framed_picture.h"
#include "shell/button_group.h"
#include "shell/button_rows.h"
#include "shell/screen.h"

#include <optional>

class CMainScreen : public CScreen {
public:
    // The 240 button pictures, read once when the main window is created.
    void LoadButtonPictures(HWND window);

    void LoadPictures(HWND window) override;
    void Paint(HDC dc) override;
    void CreateButtons(HWND window) override;
    void DestroyButtons() override;
    void DrawItem(const DRAWITEMSTRUCT *item, int id) override;
    int DrawPaletteItem(const DRAWITEMSTRUCT *item, int id, Look look) override;
    // Redraws the chosen palette button normally; nothing stays chosen.
    void ClearSelection() override;

    // The label of the current page at (414, 705).
    void PaintPageLabel(HDC dc);
    // Latches a tool button (kNone: none) and redraws it pressed; the one latched before
    // redraws unlatched.
    void LatchTool(int id);
    // Shows a command button pressed for 125 ms, then posts its command to the window.
    void PressButton(HWND window, int id);
    // Latches a tool, flashes its button and posts its command.
    void PressAndLatchTool(HWND window, int id);

    // The window of an album button, or null.
    HWND ButtonWindow(int id) const;
    // The sticker that palette button `id` shows in the current set.
    int StickerOfSlot(int id) const;

    // What a tool button or a tab draws for one draw request: the look, or nothing.
    // `focused`, `held` and `current` are the button kind's fields; a focus gain
    // records the button in `focused`.
    static std::optional<Look> LatchedLook(UINT action, UINT state, int id, int &focused, int held, int current);

    CCommandGroup &Commands() { return m_commands; }
    CPaletteGroup &Palette() { return m_palette; }

    int currentSet = kFirstTabId;
    int focusedTab = kNone;
    int tabHeld = 0; // written by the tabs' subclass
    int chosenSticker = kNone;
    int latchedTool = kNone;
    int focusedTool = kNone;
    int toolHeld = 0; // written by the command buttons' subclass

private:
    CFramedPicture m_topAndBottomBars;
    CFramedPicture m_sideBars;
    CFramedPicture m_pageLabel;
    CCommandGroup m_commands;
    CTabGroup m_tabs;
    CPaletteGroup m_palette;
};
