/*
 * Turns control ids and shortcut keys into the album's actions. Clicks and keys meet in
 * DispatchCommand, because a shortcut posts the same WM_COMMAND that its button would send. The
 * handlers share the screen's latched tool, chosen sticker and current set, plus the cursor mode,
 * and those of the album screen end by giving the focus back to the main window so that it goes on
 * receiving keys. The application state gates Start and the shortcuts.
 */
#include "shell/commands.h"

#include "diag/log.h"
#include "page/anim_doc.h"
#include "print/printer.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/child_lock.h"
#include "shell/cursor_set.h"
#include "shell/first_time_hint.h"
#include "shell/main_screen.h"
#include "shell/main_window.h"
#include "shell/page_window.h"
#include "shell/sound_effect.h"
#include "shell/title_screen.h"
#include "storage/catalogue.h"
#include "storage/initialization.h"

namespace {

// The page holds its four corner decorations besides the stickers.
constexpr int kDecorations = 4;
constexpr int kMostStickers = 100;
constexpr int kSamePage = 2; // ChangePage: 0 previous, 1 next, 2 the same page

int StickerCount()
{
    return g_animDoc.GetSpriteList().GetCount() - kDecorations;
}

void Start(HWND mainWindow)
{
    // Start runs once; a second request (a key and a click in quick succession) would
    // build the album screen twice.
    if (g_mainWindow.GetAppState() != AppState::Title)
        return;
    // The screen is switched before the message is posted, because the UM_CREATE_PAGE handler
    // creates the buttons of whatever screen is current.
    g_pCurrentScreen = &g_mainScreen;
    g_mainScreen.LoadPictures(mainWindow);
    PostMessageA(mainWindow, UM_CREATE_PAGE, 0, 0);
    g_titleScreen.DestroyButtons();
    // Leaving Title makes a second Start return early; the next paint moves Starting on to
    // Running.
    g_mainWindow.SetAppState(AppState::Starting);
}

void Print(HWND mainWindow)
{
    LogMessage("IDM_PRINT  %i", kPrintId);
    g_animDoc.ChangePage(kSamePage);
    // The print dialog is modal too: no window may keep the mouse under it.
    g_animView.ReleaseMouse();
    CPrinter printer(mainWindow, "Vellumora: Printing", g_animView);
    SetFocus(mainWindow);
    LogMessage("IDM_PRINT end");
}

void Clear(HWND mainWindow)
{
    g_mainScreen.LatchTool(kNone);
    // Tested before the removal, while the count still tells whether there is anything to clear.
    if (StickerCount() > 0)
        CSoundEffect(mainWindow, SoundId::Clear);
    g_animView.RemoveAllSprites();
    // The empty page is saved and set up again with its four decorations.
    g_animDoc.ChangePage(kSamePage);
    SetFocus(mainWindow);
}

void ChooseTool(HWND mainWindow, int id)
{
    const bool flip = id == kFlipToolId;
    // With no tool focused, LatchedLook goes by latchedTool, so the chosen button can show
    // pressed.
    g_mainScreen.focusedTool = kNone;
    // The conditional yields the option itself, not a copy, so ShowHintOnce clears the right flag.
    ShowHintOnce(mainWindow, flip ? g_options.showFlipHint : g_options.showRemoveHint,
                 flip ? "FlipStkrDialogBkg" : "RemoveStkrDialogBkg");
    g_mainScreen.ClearSelection();
    g_mainScreen.LatchTool(id);
    g_cursorSet.SetCursorMode(flip ? CursorMode::Flip : CursorMode::Remove);
    SetFocus(mainWindow);
}

void Information(HWND mainWindow)
{
    LogMessage("IDM_INFO");
    g_animDoc.ChangePage(kSamePage);
    ShowAlbumDialog(mainWindow, "AboutDialogBkg");
    SetFocus(mainWindow);
}

void TurnPage(HWND mainWindow, int id)
{
    g_animDoc.ChangePage(id == kPreviousPageId ? 0 : 1);
    HDC dc = GetDC(mainWindow);
    g_mainScreen.PaintPageLabel(dc);
    ReleaseDC(mainWindow, dc);
    SetFocus(mainWindow);
}

void ChooseSet(HWND mainWindow, int id)
{
    CSoundEffect(mainWindow, SoundId::Select);
    if (id != g_mainScreen.currentSet) {
        // Pushing a button that is not focused redraws it in its normal frame.
        SendMessageA(g_mainScreen.ButtonWindow(g_mainScreen.currentSet), BM_SETSTATE, TRUE, 0);
        // Set before the palette buttons are redrawn, because StickerOfSlot works out each picture
        // from currentSet.
        g_mainScreen.currentSet = id;
        g_mainScreen.ClearSelection();
        for (const ButtonRow &row : g_paletteButtonRows) {
            // A button already pushed would not change on the first TRUE. Releasing and pushing it
            // again ends on a fresh push, which DrawPaletteItem draws with the Reset look.
            SendMessageA(row.hWnd, BM_SETSTATE, TRUE, 0);
            SendMessageA(row.hWnd, BM_SETSTATE, FALSE, 0);
            SendMessageA(row.hWnd, BM_SETSTATE, TRUE, 0);
        }
    }
    SetFocus(mainWindow);
}

void Peel(HWND mainWindow, int id)
{
    g_mainScreen.LatchTool(kNone);
    // The limit is reached at 104 sprites (104 - 4 = 100), so the hundredth sticker is still
    // accepted and the next is refused.
    if (StickerCount() >= kMostStickers) {
        ShowAlbumDialog(mainWindow, "NoMoreDialogBkg");
        // ClearSelection acts on chosenSticker, so the refused button is named first to have it
        // redrawn normally and then forgotten.
        g_mainScreen.chosenSticker = id;
        g_mainScreen.ClearSelection();
        SetFocus(mainWindow);
        return;
    }
    if (g_mainScreen.chosenSticker != kNone && g_mainScreen.chosenSticker != id)
        SendMessageA(g_mainScreen.ButtonWindow(g_mainScreen.chosenSticker), BM_SETSTATE, TRUE, 0);
    g_mainScreen.chosenSticker = id;
    CSoundEffect(mainWindow, SoundId::Peel);
    ShowHintOnce(mainWindow, g_options.showNewStickerHint, "NewStkrDialogBkg");

    HWND page = g_pPageWindow != nullptr ? g_pPageWindow->GetHandle() : nullptr;
    if (page != nullptr) {
        POINT pointer{};
        // Read after the hint dialog, during which the pointer may have moved, so the sticker
        // starts where the pointer is now.
        GetCursorPos(&pointer);
        ScreenToClient(page, &pointer);
        const int sticker = g_mainScreen.StickerOfSlot(id);
        CSprite *sprite = g_animDoc.CreateSticker(StickerPictureName(sticker), sticker, pointer.x, pointer.y);
        // A sticker whose picture could not be read is not carried.
        if (sprite != nullptr)
            g_animView.BeginCarry(page, pointer.x, pointer.y, sprite);
    }
    SetFocus(mainWindow);
}

} // namespace

LRESULT DispatchCommand(HWND mainWindow, int id, int /*notification*/)
{
    // Tested ahead of the switch, so a refused id is stopped whether a click or a posted message
    // brought it.
    if (CChildLock::RefusesCommand(id))
        return 0;
    switch (id) {
    case kStartId:
        Start(mainWindow);
        return 1;
    case kQuitId:
        // Posted, so this command has returned before OnClose destroys the window.
        PostMessageA(mainWindow, WM_CLOSE, 0, 0);
        return 0;
    case kPrintId:
        Print(mainWindow);
        return 1;
    case kClearId:
        Clear(mainWindow);
        return 1;
    case kFlipToolId:
    case kRemoveToolId:
        ChooseTool(mainWindow, id);
        return 1;
    case kInformationId:
        Information(mainWindow);
        return 1;
    case kPreviousPageId:
    case kNextPageId:
        TurnPage(mainWindow, id);
        return 1;
    default:
        break;
    }
    // Ids 1009 to 1016; 1012, for example, is set 4.
    if (id >= kFirstTabId && id < kFirstSlotId) {
        ChooseSet(mainWindow, id);
        return 1;
    }
    if (id >= kFirstSlotId && id <= kLastSlotId) {
        Peel(mainWindow, id);
        return 1;
    }
    return 0;
}

void HandleKeyDown(HWND mainWindow, WPARAM key)
{
    // The lock sees the key first: with it on, C and Q never reach the cases below.
    if (CChildLock::TakeKey(mainWindow, key))
        return;
    const AppState state = g_mainWindow.GetAppState();
    if (state == AppState::Title && (key == VK_RETURN || key == VK_SPACE)) {
        PostMessageA(mainWindow, WM_COMMAND, kStartId, 0);
        return;
    }
    if (state != AppState::Running)
        return;
    // Letter keys arrive as the code of the capital letter, with or without Shift.
    switch (key) {
    case VK_PRIOR:
    case VK_UP:
        g_mainScreen.PressButton(mainWindow, kPreviousPageId);
        break;
    case VK_NEXT:
    case VK_DOWN:
        g_mainScreen.PressButton(mainWindow, kNextPageId);
        break;
    case 'C':
        g_mainScreen.PressButton(mainWindow, kClearId);
        break;
    case 'I':
        g_mainScreen.PressButton(mainWindow, kInformationId);
        break;
    case 'P':
        g_mainScreen.PressButton(mainWindow, kPrintId);
        break;
    case 'Q':
        g_mainScreen.PressButton(mainWindow, kQuitId);
        break;
    case 'F':
        g_mainScreen.PressAndLatchTool(mainWindow, kFlipToolId);
        // The pointer changes at once; the posted command sets the same mode again in ChooseTool,
        // after any hint.
        g_cursorSet.SetCursorMode(CursorMode::Flip);
        g_cursorSet.ApplyCursor();
        break;
    case 'R':
        g_mainScreen.PressAndLatchTool(mainWindow, kRemoveToolId);
        g_cursorSet.SetCursorMode(CursorMode::Remove);
        g_cursorSet.ApplyCursor();
        break;
    default:
        break;
    }
}
