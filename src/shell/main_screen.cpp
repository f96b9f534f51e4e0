/*
 * Draws the album screen and keeps its buttons' looks in step with the current tool, set and
 * sticker. Draw requests reach DrawItem or DrawPaletteItem, which pick a look from the request and
 * the screen's fields. To change a look, code alters those fields and sends BM_SETSTATE, which
 * makes the button ask to be drawn again. For palette buttons, and for tabs and tools without the
 * focus, drawing a push means going back to the normal frame.
 */
#include "shell/main_screen.h"

#include "page/anim_doc.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/page_window.h"
#include "storage/catalogue.h"

namespace {

constexpr int kPressMilliseconds = 125;

// Null also comes back for a row whose window has not been created yet.
HWND FindButton(const ButtonRow *rows, int count, int id)
{
    for (int i = 0; i < count; ++i) {
        if (rows[i].id == id)
            return rows[i].hWnd;
    }
    return nullptr;
}

void SetPushed(HWND button, BOOL pushed)
{
    if (button != nullptr)
        SendMessageA(button, BM_SETSTATE, pushed, 0);
}

} // namespace

CMainScreen g_mainScreen;

void CMainScreen::LoadButtonPictures(HWND window)
{
    m_commands.LoadAll(CommandPictureDesc, window);
    m_tabs.LoadAll(TabPictureDesc, window);
    m_palette.LoadAll(PalettePictureDesc, window);
}

void CMainScreen::LoadPictures(HWND window)
{
    m_topAndBottomBars.SetDescription(&g_horizontalBarsDesc);
    m_topAndBottomBars.LoadPicture(window);
    m_sideBars.SetDescription(&g_verticalBarsDesc);
    m_sideBars.LoadPicture(window);
    m_pageLabel.SetDescription(&g_pageNumberLabelDesc);
    m_pageLabel.LoadPicture(window);
}

void CMainScreen::Paint(HDC dc)
{
    // The four bars leave exactly the page window's rectangle free.
    m_topAndBottomBars.DrawFrame(dc, 0, 0, 0);
    m_topAndBottomBars.DrawFrame(dc, 1, 0, 678);
    m_sideBars.DrawFrame(dc, 0, 0, 90);
    m_sideBars.DrawFrame(dc, 1, 934, 90);
    PaintPageLabel(dc);
    g_animView.RepaintPage(g_pPageWindow != nullptr ? g_pPageWindow->GetHandle() : nullptr);
}

void CMainScreen::PaintPageLabel(HDC dc)
{
    m_pageLabel.DrawFrame(dc, g_animDoc.GetPageIndex(), 414, 705);
}

void CMainScreen::CreateButtons(HWND window)
{
    m_commands.CreateAll(window, g_commandButtonRows);
    m_tabs.CreateAll(window, g_tabButtonRows);
    m_palette.CreateAll(window, g_paletteButtonRows);
    // The paint that follows also moves the application state from Starting to Running.
    InvalidateRect(window, nullptr, FALSE);
}

void CMainScreen::DestroyButtons()
{
    // The album buttons live until the main window goes.
}

// Decides in a fixed order: a focus gain, the focused button's held state, a reset request, then
// the current button. An empty result means nothing is drawn and the button keeps what it shows.
std::optional<Look> CMainScreen::LatchedLook(UINT action, UINT state, int id, int &focused, int held, int current)
{
    if (action == ODA_FOCUS && (state & ODS_FOCUS) != 0) {
        focused = id;
        return Look::Pressed;
    }
    if (focused == id) {
        if (held == 1)
            return Look::Pressed;
        if (held == 0 && id != current)
            return Look::Reset;
        return std::nullopt;
    }
    // Stands before the test for the current button, so a push resets even a button that is still
    // latched: LatchTool and ChooseSet push the old one before they change the field.
    if ((action == ODA_SELECT || action == ODA_DRAWENTIRE) && state == ODS_SELECTED)
        return Look::Reset;
    if (id != current && action == ODA_DRAWENTIRE && state == 0)
        return Look::Reset;
    if (id == current)
        return Look::Pressed;
    return std::nullopt;
}

void CMainScreen::DrawItem(const DRAWITEMSTRUCT *item, int id)
{
    const UINT action = item->itemAction;
    const UINT state = item->itemState;
    std::optional<Look> look;
    // Tested ahead of the command range, which contains both tools: 1004 lies between 1001 and
    // 1008 and uses picture 1004 - 1001 = 3.
    if (id == kFlipToolId || id == kRemoveToolId) {
        look = LatchedLook(action, state, id, focusedTool, toolHeld, latchedTool);
        if (look)
            m_commands.DrawPicture(item->hDC, *look, id - kQuitId);
    } else if (id >= kQuitId && id <= kNextPageId) {
        m_commands.DrawPicture(item->hDC, (state & ODS_SELECTED) != 0 ? Look::Pressed : Look::Normal, id - kQuitId);
    } else if (id >= kFirstTabId && id < kFirstSlotId) {
        look = LatchedLook(action, state, id, focusedTab, tabHeld, currentSet);
        if (look)
            m_tabs.DrawPicture(item->hDC, *look, id - kFirstTabId);
    }
}

int CMainScreen::DrawPaletteItem(const DRAWITEMSTRUCT *item, int id, Look look)
{
    if (id < kFirstSlotId || id > kLastSlotId)
        return 1;
    const int picture = StickerOfSlot(id);
    // The pushed state sent to reset a button draws it in its normal frame.
    if (item->itemAction == ODA_SELECT && item->itemState == ODS_SELECTED)
        look = Look::Reset;
    m_palette.DrawPicture(item->hDC, look, picture);
    return 1;
}

void CMainScreen::ClearSelection()
{
    if (chosenSticker != kNone)
        SetPushed(ButtonWindow(chosenSticker), TRUE);
    // Cleared after the push, which needs the id to find the button.
    chosenSticker = kNone;
}

void CMainScreen::LatchTool(int id)
{
    if (latchedTool != kNone && latchedTool != id)
        SetPushed(ButtonWindow(latchedTool), TRUE);
    latchedTool = id;
    // A latched tool shows pressed. Its button may have been drawn normal before the latch
    // (the focus left it for the tool's hint dialog), so it is drawn again now.
    if (HWND button = id != kNone ? ButtonWindow(id) : nullptr)
        InvalidateRect(button, nullptr, FALSE);
}

void CMainScreen::PressButton(HWND window, int id)
{
    HWND button = ButtonWindow(id);
    // Sent, not posted, so the button handles the push before the sleep holds up this thread's
    // messages.
    SetPushed(button, TRUE);
    Sleep(kPressMilliseconds);
    SetPushed(button, FALSE);
    // Posted, so the command runs from the message loop after this call has returned.
    PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

void CMainScreen::PressAndLatchTool(HWND window, int id)
{
    // Latched first: if the tool is not focused, the push draws it reset, and the release then
    // finds id equal to latchedTool and draws it pressed.
    LatchTool(id);
    HWND button = ButtonWindow(id);
    SetPushed(button, TRUE);
    SetPushed(button, FALSE);
    PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

int CMainScreen::StickerOfSlot(int id) const
{
    // Stickers are numbered set by set: tab 1011 and slot 1022 give 2 * kSlotsPerSet + 5.
    return (currentSet - kFirstTabId) * kSlotsPerSet + (id - kFirstSlotId);
}

HWND CMainScreen::ButtonWindow(int id) const
{
    if (HWND button = FindButton(g_commandButtonRows, kCommandButtons, id))
        return button;
    if (HWND button = FindButton(g_tabButtonRows, kTabButtons, id))
        return button;
    // The start button is in none of these tables, so id 1000 gives null.
    return FindButton(g_paletteButtonRows, kPaletteButtons, id);
}
