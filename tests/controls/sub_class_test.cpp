/*
 * Sends mouse, cursor and erase messages to real owner-drawn buttons and checks how the subclass
 * objects attached to them react. A palette button's drawing goes from the button to the parent
 * window, back to the button and its subclass, and from there to the current screen, which here
 * only records the request. Tool and tab buttons report through the held flags of the global main
 * screen instead. The fixture therefore sets the current screen and clears both flags before each
 * test. The last tests cover attaching, replacing and detaching the objects.
 */
#include "controls/sub_class.h"

#include "shell/app_objects.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"
#include "shell/test_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stands in for the current screen: records the palette drawing the subclass asks for.
class CRecordingScreen : public CScreen {
public:
    void LoadPictures(HWND) override {}
    void Paint(HDC) override {}
    void CreateButtons(HWND) override {}
    void DestroyButtons() override {}
    void DrawItem(const DRAWITEMSTRUCT *, int) override {}
    int DrawPaletteItem(const DRAWITEMSTRUCT *, int id, Look look) override
    {
        // Kept in order of arrival, so that the last entry is the look left on the button.
        drawn.push_back({id, look});
        return 1;
    }
    void ClearSelection() override {}

    struct Drawing {
        int id;
        Look look;
    };
    std::vector<Drawing> drawn;
};

int s_parentCursorRequests = 0;

// Like the main window: palette buttons draw themselves through their subclass.
LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        // Sent, not posted, because the structure behind lParam is only good while this message is
        // being handled.
        SendMessageA(item->hwndItem, WM_DRAWITEM, wParam, lParam);
        return TRUE;
    }
    // A child window's default handling of WM_SETCURSOR asks the parent first, so this count shows
    // whether a button let the request through.
    if (message == WM_SETCURSOR)
        ++s_parentCursorRequests;
    return DefWindowProcA(window, message, wParam, lParam);
}

LPARAM At(int x, int y)
{
    // Packs each coordinate into 16 bits: -1 becomes 0xFFFF, which has to be read back as a signed
    // value to be -1 again.
    return MAKELPARAM(x, y);
}

class SubClassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent = CreateTestWindow("SubClassTestParent", ParentProc, WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
        // Wine without a display makes no windows; the Linux layer always does.
        if (m_parent == nullptr)
            GTEST_SKIP() << "this system makes no windows here";
        g_pCurrentScreen = &m_screen;
        // The flags are global and would otherwise keep the values an earlier test left in them.
        g_mainScreen.toolHeld = 0;
        g_mainScreen.tabHeld = 0;
    }
    void TearDown() override
    {
        // The parent takes its child buttons with it, so they are gone before the current screen
        // is cleared.
        DestroyWindow(m_parent);
        g_pCurrentScreen = nullptr;
    }

    HWND MakeButton(int id, int width, int height)
    {
        // For a child window the menu argument carries the control id, which the drawing requests
        // report again. BS_OWNERDRAW makes the button ask its parent to draw it.
        return CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, width, height,
                               m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
    }

    HWND m_parent = nullptr;
    CRecordingScreen m_screen;
};

TEST_F(SubClassTest, PaletteButtonTracksItsLookThroughHoverPressAndChoice)
{
    HWND button = MakeButton(1017, 60, 60);
    CPaletteButton palette;
    ASSERT_TRUE(palette.Subclass(button));
    ASSERT_EQ(CPaletteButton::FromWindow(button), &palette);

    struct Step {
        UINT message;
        WPARAM keys;
        int x, y;
        Look look;
    };
    // The steps form one sequence, each starting from the look the step before left. Both edges
    // count as inside: on a 60 x 60 button 60 is still in and 61 is out. A release inside gives
    // Chosen, which lasts while the mouse moves over the button and ends when it leaves.
    const Step steps[] = {
        {WM_MOUSEMOVE, 0, 10, 10, Look::Hover},
        {WM_LBUTTONDOWN, MK_LBUTTON, 10, 10, Look::Pressed},
        {WM_MOUSEMOVE, MK_LBUTTON, 61, 10, Look::Normal},  // dragged out while captured
        {WM_MOUSEMOVE, MK_LBUTTON, 30, 30, Look::Pressed}, // and back in
        {WM_LBUTTONUP, 0, 60, 60, Look::Chosen},           // the far corner is inside
        {WM_MOUSEMOVE, 0, 20, 20, Look::Chosen},
        {WM_MOUSELEAVE, 0, 0, 0, Look::Normal},
        {WM_MOUSEMOVE, MK_LBUTTON, 5, 5, Look::Pressed},   // entering with the button held
        {WM_MOUSEMOVE, MK_LBUTTON, 5, 61, Look::Normal},
        {WM_MOUSEMOVE, MK_LBUTTON, 5, 5, Look::Pressed},
        {WM_MOUSEMOVE, MK_LBUTTON, -1, 5, Look::Normal},   // left of the button counts as outside
        {WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, Look::Pressed},
        {WM_LBUTTONUP, 0, 70, 5, Look::Normal},            // released outside
    };
    for (const Step &step : steps) {
        SendMessageA(button, step.message, step.keys, At(step.x, step.y));
        EXPECT_EQ(palette.GetLook(), step.look) << "message " << step.message << " at " << step.x << ", " << step.y;
    }
    ReleaseCapture();
}

TEST_F(SubClassTest, PaletteButtonPressIsDrawnInItsNewLook)
{
    HWND button = MakeButton(1020, 60, 60);
    CPaletteButton palette;
    palette.Subclass(button);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
    SendMessageA(button, WM_LBUTTONUP, 0, At(10, 10));
    // An ASSERT, because back() below must not be called on an empty vector.
    ASSERT_FALSE(m_screen.drawn.empty());
    bool drewPressed = false;
    for (const auto &drawing : m_screen.drawn) {
        EXPECT_EQ(drawing.id, 1020);
        // One pressed drawing is enough, since the button may be drawn any number of times between
        // the press and the release.
        drewPressed = drewPressed || drawing.look == Look::Pressed;
    }
    EXPECT_TRUE(drewPressed);
    EXPECT_EQ(m_screen.drawn.back().look, Look::Chosen);
    // Nothing is erased under a palette picture.
    EXPECT_EQ(SendMessageA(button, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(SubClassTest, ToolAndTabButtonsReportWhetherTheLeftButtonIsHeldOverThem)
{
    HWND tool = MakeButton(1004, 64, 60);
    HWND tab = MakeButton(1009, 60, 65);
    CCommandButton command;
    CTabButton setTab;
    command.Subclass(tool);
    setTab.Subclass(tab);

    struct Step {
        HWND button;
        UINT message;
        WPARAM keys;
        int x, y;
        int toolHeld, tabHeld;
    };
    // Each row gives both flags, so a button that touched the other kind's flag would show up:
    // toolHeld stays 1 through all the tab steps. The far edges are inside here too: on the 64 x
    // 60 tool button x = 64 counts as held and x = 65 does not.
    const Step steps[] = {
        {tool, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, 1, 0},
        {tool, WM_MOUSEMOVE, MK_LBUTTON, 65, 5, 0, 0},
        {tool, WM_MOUSEMOVE, MK_LBUTTON, 64, 60, 1, 0},
        {tool, WM_MOUSEMOVE, 0, 100, 100, 1, 0}, // without the button nothing changes
        {tool, WM_LBUTTONUP, 0, 5, 5, 1, 0},     // nor with the release
        {tab, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5, 1, 1},
        {tab, WM_MOUSEMOVE, MK_LBUTTON, 5, 66, 1, 0},
        {tab, WM_MOUSEMOVE, MK_LBUTTON, 60, 65, 1, 1},
    };
    for (const Step &step : steps) {
        SendMessageA(step.button, step.message, step.keys, At(step.x, step.y));
        EXPECT_EQ(g_mainScreen.toolHeld, step.toolHeld) << step.message << " at " << step.x << ", " << step.y;
        EXPECT_EQ(g_mainScreen.tabHeld, step.tabHeld) << step.message << " at " << step.x << ", " << step.y;
    }
    // The table ends with the left button still down over the tab, so a capture taken there has to
    // be given up here.
    ReleaseCapture();
}

TEST_F(SubClassTest, EveryKindShowsTheArrowAndKeepsTheCursorRequestFromItsParent)
{
    g_cursorSet.LoadCursors(GetModuleHandleA(nullptr));
    g_cursorSet.SetCursorMode(CursorMode::Remove);
    CStartButton start;
    CCommandButton command;
    CTabButton tab;
    CPaletteButton palette;
    const HWND buttons[] = {MakeButton(1000, 124, 50), MakeButton(1001, 128, 50), MakeButton(1010, 60, 65),
                            MakeButton(1030, 60, 60)};
    start.Subclass(buttons[0]);
    command.Subclass(buttons[1]);
    tab.Subclass(buttons[2]);
    palette.Subclass(buttons[3]);

    // Puts the arrow up once to learn its handle, which each button must then bring back.
    g_cursorSet.SetArrow();
    const HCURSOR arrow = GetCursor();
    for (HWND button : buttons) {
        // Clears the cursor before each button, so that the arrow shown for the previous one
        // cannot pass for this one's.
        SetCursor(nullptr);
        s_parentCursorRequests = 0;
        EXPECT_EQ(SendMessageA(button, WM_SETCURSOR, reinterpret_cast<WPARAM>(button),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
                  0);
        EXPECT_EQ(GetCursor(), arrow);
        EXPECT_EQ(s_parentCursorRequests, 0);
    }
}

TEST_F(SubClassTest, InstallingAndRemovingKeepsOneEntryPerWindow)
{
    HWND button = MakeButton(1017, 60, 60);
    CPaletteButton first;
    CPaletteButton second;
    // Removing an object that is not installed does nothing.
    EXPECT_TRUE(first.Subclass(nullptr));
    EXPECT_EQ(CPaletteButton::FromWindow(button), nullptr);

    // Read before anything is attached, to compare with at the end.
    const auto original = GetWindowLongPtrA(button, GWLP_WNDPROC);
    first.Subclass(button);
    second.Subclass(button);
    EXPECT_EQ(CPaletteButton::FromWindow(button), &second);
    // Detaching the second object does not bring the first one back: the window then has no entry
    // at all. Detaching the first afterwards must still leave the button with the procedure it
    // began with.
    second.Subclass(nullptr);
    EXPECT_EQ(CPaletteButton::FromWindow(button), nullptr);
    EXPECT_EQ(second.GetWindow(), nullptr);
    first.Subclass(nullptr);
    EXPECT_EQ(GetWindowLongPtrA(button, GWLP_WNDPROC), original);
}

TEST_F(SubClassTest, ADestroyedButtonLeavesItsKind)
{
    HWND button = MakeButton(1001, 128, 50);
    CCommandButton command;
    command.Subclass(button);
    DestroyWindow(button);
    // The handle is dead by now and serves only as a key for the lookup. The object outlives its
    // window and must have let go of it.
    EXPECT_EQ(CCommandButton::FromWindow(button), nullptr);
    EXPECT_EQ(command.GetWindow(), nullptr);
}

} // namespace
