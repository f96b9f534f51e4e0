// The commands of the album's buttons and keys, run against the real page document and
// view: the peel with its limit, the first-time hints, the tabs, clearing and turning
// pages with their save files, quitting and starting, and the keyboard shortcuts.
#include "page_fixture.h"

#include "imaging/sprite.h"
#include "page/anim_doc.h"
#include "page/page_counter.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/commands.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"
#include "shell/main_window.h"
#include "shell/page_window.h"
#include "test_window.h"
#include "storage/catalogue.h"
#include "storage/file_manager.h"
#include "storage/initialization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

constexpr UINT kCloseDialog = WM_APP + 1;
HWND s_main = nullptr;
int s_dialogsClosed = 0;

// What the mouse was doing while the last dialog was open.
struct MouseInDialog {
    HWND capture = nullptr;
    bool carrying = false;
    int cursorCounter = 0; // the pointer shows while it is 0 or more
};
MouseInDialog s_inDialog;

int ShowCounter()
{
    const int counter = ShowCursor(TRUE) - 1;
    ShowCursor(FALSE);
    return counter;
}

// The test's main window closes the dialog that is open when kCloseDialog arrives: the
// message waits in the queue until the dialog's own loop takes it. Like the album's main
// window it has its buttons' pictures drawn and runs the commands they send.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCloseDialog) {
        HWND focus = GetFocus();
        HWND dialog = focus != nullptr ? GetParent(focus) : nullptr;
        if (dialog != nullptr && dialog != s_main &&
            (g_pPageWindow == nullptr || dialog != g_pPageWindow->GetHandle())) {
            ++s_dialogsClosed;
            s_inDialog = MouseInDialog{GetCapture(), g_animView.IsCarrying(), ShowCounter()};
            // A dialog stays open while the child reads it, long enough for the buttons
            // beneath to draw what waits.
            for (const ButtonRow &row : g_commandButtonRows)
                if (row.hWnd != nullptr)
                    UpdateWindow(row.hWnd);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    }
    if (message == WM_DRAWITEM) {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (static_cast<int>(wParam) < kFirstSlotId)
            g_mainScreen.DrawItem(item, static_cast<int>(wParam));
        else
            SendMessageA(item->hwndItem, WM_DRAWITEM, wParam, lParam);
        return 1;
    }
    // Only a button's click: the commands the tests post stay in the queue for them.
    if (message == WM_COMMAND && lParam != 0)
        return DispatchCommand(window, LOWORD(wParam), HIWORD(wParam));
    return DefWindowProcA(window, message, wParam, lParam);
}

class CommandsTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        if (IsSkipped())
            return;
        // A main window of our own that can close dialogs; the page window is the album's.
        s_main = CreateTestWindow("CommandsTestMain", MainProc, WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768);
        ASSERT_NE(s_main, nullptr);
        g_pPageWindow = new CPageWindow(s_main, GetModuleHandleA(nullptr));
        m_pageWindow = g_pPageWindow->GetHandle();
        ASSERT_NE(m_pageWindow, nullptr);

        CFileManager::CheckForAndCreateDirectory("save6");
        CInitialization options(CFileManager::MakeFullPath(""));
        SetHints(0);
        s_dialogsClosed = 0;
        g_cursorSet.ClearCarrying();
        g_cursorSet.SetCursorMode(CursorMode::Arrow);
        g_mainScreen.currentSet = kFirstTabId;
        g_mainScreen.chosenSticker = kNone;
        g_mainScreen.latchedTool = kNone;
        g_mainWindow.SetAppState(AppState::Running);
        g_pCurrentScreen = &g_mainScreen;

        g_animView.SetDocument(&g_animDoc);
        g_animDoc.SetMainWindow(s_main);
        g_animDoc.SetPage(s_main, ScenePictureName(g_pageCounter.GetPage()), g_pageCorners);
        ASSERT_EQ(Count(), 4);
    }
    void TearDown() override
    {
        if (s_main != nullptr) {
            g_animView.RemoveAllSprites();
            delete g_pPageWindow;
            g_pPageWindow = nullptr;
            DestroyWindow(s_main);
            s_main = nullptr;
        }
        PageFixture::TearDown();
    }

    static void SetHints(int value)
    {
        g_options.showFlipHint = value;
        g_options.showRemoveHint = value;
        g_options.showNewStickerHint = value;
        g_options.showMoveHint = value;
    }
    static int Count() { return g_animDoc.GetSpriteList().GetCount(); }

    // Runs a command; a dialog it opens is closed at once and counted.
    LRESULT Command(int id)
    {
        PostMessageA(s_main, kCloseDialog, 0, 0);
        const LRESULT result = DispatchCommand(s_main, id, BN_CLICKED);
        Pump();
        return result;
    }
    void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, s_main, kCloseDialog, kCloseDialog, PM_REMOVE))
            DispatchMessageA(&message);
    }
    void PointAt(int x, int y)
    {
        const POINT screen = OnScreen(x, y);
        SetCursorPos(screen.x, screen.y);
    }
    void StickDown(int x, int y)
    {
        PostMessageA(s_main, kCloseDialog, 0, 0);
        g_animView.OnLButtonDown(m_pageWindow, MK_LBUTTON, x, y);
        g_animView.OnLButtonUp(m_pageWindow, 0, x, y);
        Pump();
    }
    // The page's save file below the home folder.
    std::filesystem::path SaveFile(int page) const
    {
        std::string name = SaveFileName(page) + 1;
        std::replace(name.begin(), name.end(), '\\', '/');
        return m_folder.Path() / name;
    }
    std::uintmax_t SaveFileSize(int page) const { return std::filesystem::file_size(SaveFile(page)); }
    // The command posted to the main window, or 0.
    int PostedCommand()
    {
        MSG message;
        if (!PeekMessageA(&message, s_main, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            return 0;
        return LOWORD(message.wParam);
    }

    HWND m_pageWindow = nullptr;
};

TEST_F(CommandsTest, APeelCarriesTheChosenSetsStickerCentredOnThePointer)
{
    g_mainScreen.currentSet = kFirstTabId + 2; // set 3
    PointAt(300, 200);
    EXPECT_EQ(Command(kFirstSlotId), 1);
    ASSERT_TRUE(g_animView.IsCarrying());
    CSprite *sticker = g_animView.GetCarried();
    EXPECT_EQ(sticker->GetIndex(), 56);
    EXPECT_EQ(sticker->GetX(), 290);
    EXPECT_EQ(sticker->GetY(), 190);
    EXPECT_EQ(g_mainScreen.chosenSticker, kFirstSlotId);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hidden);
    StickDown(300, 200);

    EXPECT_EQ(Command(kLastSlotId), 1);
    ASSERT_TRUE(g_animView.IsCarrying());
    EXPECT_EQ(g_animView.GetCarried()->GetIndex(), 83);
    EXPECT_EQ(g_mainScreen.chosenSticker, kLastSlotId);
    StickDown(300, 200);

    // A sticker whose picture cannot be read is not carried.
    g_mainScreen.currentSet = kFirstTabId + 7;
    EXPECT_EQ(Command(kFirstSlotId), 1);
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(Count(), 6);
    EXPECT_EQ(s_dialogsClosed, 0);
}

TEST_F(CommandsTest, APageHoldsAHundredStickersBesidesItsCorners)
{
    for (int i = 0; i < 99; ++i)
        ASSERT_NE(g_animDoc.CreateSticker(StickerPictureName(0), 0, 5 * i, 100), nullptr);
    PointAt(400, 300);
    Command(kFirstSlotId);
    ASSERT_TRUE(g_animView.IsCarrying());
    StickDown(400, 300);
    EXPECT_EQ(Count(), 104);
    EXPECT_EQ(s_dialogsClosed, 0);

    // The hundred-and-first is refused with the "no more" dialog and nothing stays chosen.
    EXPECT_EQ(Command(kFirstSlotId + 1), 1);
    EXPECT_EQ(s_dialogsClosed, 1);
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(Count(), 104);
    EXPECT_EQ(g_mainScreen.chosenSticker, kNone);
}

TEST_F(CommandsTest, ADragWhoseCaptureIsTakenEndsThereAndFreesThePointer)
{
    const auto clip = [] {
        RECT area{};
        GetClipCursor(&area);
        return std::vector<LONG>{area.left, area.top, area.right, area.bottom};
    };
    const std::vector<LONG> unclipped = clip();
    CSprite *sticker = g_animDoc.CreateSticker(StickerPictureName(56), 56, 100, 100);
    ASSERT_NE(sticker, nullptr);

    // Through the page window's own messages: a drag ends at the release, once.
    SendMessageA(m_pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
    ASSERT_TRUE(g_animView.IsCarrying());
    EXPECT_EQ(GetCapture(), m_pageWindow);
    EXPECT_EQ(clip(), (std::vector<LONG>{90, 90, 934, 678}));
    SendMessageA(m_pageWindow, WM_LBUTTONUP, 0, MAKELPARAM(110, 110));
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(clip(), unclipped);

    // Another window takes the capture in the middle of a drag: no release will come,
    // so the sticker stays where it is and the pointer is free.
    SendMessageA(m_pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
    SendMessageA(m_pageWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 130));
    ASSERT_TRUE(g_animView.IsCarrying());
    SetCapture(s_main);
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(clip(), unclipped);
    EXPECT_EQ(sticker->GetX(), 140);
    EXPECT_EQ(sticker->GetY(), 120);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);
    SendMessageA(m_pageWindow, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(sticker->GetX(), 140);
    ReleaseCapture();

    // A peeled sticker is not clipped: it hangs on until the next click in the page.
    PointAt(400, 300);
    Command(kFirstSlotId);
    ASSERT_TRUE(g_animView.IsCarrying());
    SetCapture(s_main);
    EXPECT_TRUE(g_animView.IsCarrying());
    StickDown(400, 300);
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(Count(), 6);
}

TEST_F(CommandsTest, EachFirstTimeHintIsShownOnceAndSavedAtOnce)
{
    SetHints(1);
    EXPECT_EQ(Command(kFlipToolId), 1);
    EXPECT_EQ(s_dialogsClosed, 1);
    EXPECT_EQ(g_options.showFlipHint, 0);
    EXPECT_EQ(g_mainScreen.latchedTool, kFlipToolId);
    EXPECT_EQ(g_mainScreen.focusedTool, kNone);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Flip);
    Command(kFlipToolId);
    EXPECT_EQ(s_dialogsClosed, 1);

    Command(kRemoveToolId);
    EXPECT_EQ(s_dialogsClosed, 2);
    EXPECT_EQ(g_mainScreen.latchedTool, kRemoveToolId);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Remove);
    Command(kRemoveToolId);
    EXPECT_EQ(s_dialogsClosed, 2);

    // The peel unlatches the tool; the first one shows the new-sticker hint, the first
    // one stuck down the move hint.
    PointAt(300, 200);
    Command(kFirstSlotId);
    EXPECT_EQ(s_dialogsClosed, 3);
    EXPECT_EQ(g_mainScreen.latchedTool, kNone);
    StickDown(300, 200);
    EXPECT_EQ(s_dialogsClosed, 4);
    Command(kFirstSlotId + 1);
    StickDown(300, 200);
    EXPECT_EQ(s_dialogsClosed, 4);

    const std::string options = m_folder.ReadFile("options6.dta");
    ASSERT_EQ(options.size(), 32u);
    EXPECT_EQ(options.substr(16), std::string(16, '\0'));
}

TEST_F(CommandsTest, ATabChoosesItsSetAndClearsTheChoice)
{
    g_mainScreen.chosenSticker = kFirstSlotId + 3;
    EXPECT_EQ(Command(kFirstTabId + 3), 1);
    EXPECT_EQ(g_mainScreen.currentSet, kFirstTabId + 3);
    EXPECT_EQ(g_mainScreen.chosenSticker, kNone);
    g_mainScreen.chosenSticker = kFirstSlotId;
    Command(kFirstTabId + 3); // the same tab again changes nothing
    EXPECT_EQ(g_mainScreen.currentSet, kFirstTabId + 3);
    EXPECT_EQ(g_mainScreen.chosenSticker, kFirstSlotId);
}

TEST_F(CommandsTest, ClearEmptiesThePageAndSavesIt)
{
    g_animDoc.CreateSticker(StickerPictureName(0), 0, 100, 100);
    g_animDoc.CreateSticker(StickerPictureName(1), 1, 200, 100);
    g_mainScreen.latchedTool = kFlipToolId;
    EXPECT_EQ(Command(kClearId), 1);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(g_mainScreen.latchedTool, kNone);
    EXPECT_EQ(SaveFileSize(g_pageCounter.GetPage()), 16u);
    // Clearing an empty page still saves it.
    std::filesystem::remove(SaveFile(g_pageCounter.GetPage()));
    Command(kClearId);
    EXPECT_EQ(SaveFileSize(g_pageCounter.GetPage()), 16u);
}

TEST_F(CommandsTest, PageTurnsWrapRoundAndKeepEachPagesStickers)
{
    const int first = g_pageCounter.GetPage();
    g_animDoc.CreateSticker(StickerPictureName(0), 0, 100, 100);
    EXPECT_EQ(Command(kNextPageId), 1);
    EXPECT_EQ(g_pageCounter.GetPage(), (first + 1) % 3);
    EXPECT_EQ(SaveFileSize(first), 16u + 20u);
    EXPECT_EQ(Count(), 4);
    Command(kNextPageId);
    Command(kNextPageId);
    EXPECT_EQ(g_pageCounter.GetPage(), first);
    EXPECT_EQ(Count(), 5);
    Command(kPreviousPageId);
    EXPECT_EQ(g_pageCounter.GetPage(), (first + 2) % 3);
    Command(kNextPageId);
    EXPECT_EQ(Count(), 5);
}

TEST_F(CommandsTest, InformationSavesThePageAndShowsItsDialog)
{
    g_animDoc.CreateSticker(StickerPictureName(0), 0, 100, 100);
    EXPECT_EQ(Command(kInformationId), 1);
    EXPECT_EQ(s_dialogsClosed, 1);
    EXPECT_EQ(SaveFileSize(g_pageCounter.GetPage()), 36u);
    EXPECT_EQ(Count(), 5);
}

TEST_F(CommandsTest, QuitAsksTheMainWindowToCloseAndOtherIdsDoNothing)
{
    EXPECT_EQ(DispatchCommand(s_main, kQuitId, BN_CLICKED), 0);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, s_main, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(DispatchCommand(s_main, 999, BN_CLICKED), 0);
    EXPECT_EQ(DispatchCommand(s_main, kLastSlotId + 1, BN_CLICKED), 0);
}

TEST_F(CommandsTest, StartBuildsTheAlbumScreenOnce)
{
    g_mainWindow.SetAppState(AppState::Title);
    g_pCurrentScreen = nullptr;
    EXPECT_EQ(DispatchCommand(s_main, kStartId, BN_CLICKED), 1);
    EXPECT_EQ(g_pCurrentScreen, &g_mainScreen);
    EXPECT_EQ(g_mainWindow.GetAppState(), AppState::Starting);
    DispatchCommand(s_main, kStartId, BN_CLICKED);
    MSG message;
    int created = 0;
    while (PeekMessageA(&message, s_main, UM_CREATE_PAGE, UM_CREATE_PAGE, PM_REMOVE))
        ++created;
    EXPECT_EQ(created, 1);
}

TEST_F(CommandsTest, TheKeysSendTheirCommandsOnlyWhereTheyBelong)
{
    struct Case {
        AppState state;
        WPARAM key;
        int command;
    };
    const Case cases[] = {
        {AppState::Title, VK_RETURN, kStartId},   {AppState::Title, VK_SPACE, kStartId},
        {AppState::Title, 'Q', 0},                {AppState::Title, VK_NEXT, 0},
        {AppState::Starting, VK_RETURN, 0},       {AppState::Starting, 'Q', 0},
        {AppState::Running, VK_RETURN, 0},        {AppState::Running, 'Q', kQuitId},
        {AppState::Running, 'P', kPrintId},       {AppState::Running, 'C', kClearId},
        {AppState::Running, 'I', kInformationId}, {AppState::Running, VK_PRIOR, kPreviousPageId},
        {AppState::Running, VK_UP, kPreviousPageId}, {AppState::Running, VK_NEXT, kNextPageId},
        {AppState::Running, VK_DOWN, kNextPageId}, {AppState::Running, 'F', kFlipToolId},
        {AppState::Running, 'R', kRemoveToolId},  {AppState::Running, 'X', 0},
    };
    for (const Case &c : cases) {
        g_mainWindow.SetAppState(c.state);
        HandleKeyDown(s_main, c.key);
        EXPECT_EQ(PostedCommand(), c.command) << "key " << c.key << " in state " << static_cast<int>(c.state);
        EXPECT_EQ(PostedCommand(), 0);
    }
}

TEST_F(CommandsTest, TheToolKeysLatchAtOnceAndKeepAPeeledStickerHidden)
{
    PointAt(300, 200);
    Command(kFirstSlotId);
    ASSERT_TRUE(g_animView.IsCarrying());
    HandleKeyDown(s_main, 'F');
    EXPECT_EQ(g_mainScreen.latchedTool, kFlipToolId);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hidden);
    EXPECT_EQ(PostedCommand(), kFlipToolId);
    Command(kFlipToolId);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hidden);
    // The click that sticks the sticker down ends the tool too.
    SendMessageA(m_pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    SendMessageA(m_pageWindow, WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(g_mainScreen.latchedTool, kNone);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Hand);

    HandleKeyDown(s_main, 'R');
    EXPECT_EQ(g_mainScreen.latchedTool, kRemoveToolId);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Remove);

    // The right click that puts a peeled sticker back ends a tool chosen meanwhile too.
    Command(kFirstSlotId);
    ASSERT_TRUE(g_animView.IsCarrying());
    HandleKeyDown(s_main, 'R');
    Command(kRemoveToolId);
    SendMessageA(m_pageWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 200));
    SendMessageA(m_pageWindow, WM_RBUTTONUP, 0, MAKELPARAM(300, 200));
    EXPECT_FALSE(g_animView.IsCarrying());
    EXPECT_EQ(g_mainScreen.latchedTool, kNone);
    EXPECT_EQ(g_cursorSet.GetCursorMode(), CursorMode::Arrow);
}

TEST_F(CommandsTest, NoWindowHoldsTheMouseWhileADialogIsOpen)
{
    struct Case {
        const char *what;
        std::function<void()> hold; // what the mouse is doing when the command comes
        int command;
        int stickersAfter;
        POINT stuckAt; // where the one sticker stays
    };
    const Case cases[] = {
        {"a peeled sticker hangs and the flip hint is due",
         [this] {
             PointAt(300, 200);
             Command(kFirstSlotId);
             g_options.showFlipHint = 1;
         },
         kFlipToolId, 1, {280, 180}},
        {"a sticker is dragged and the remove hint is due",
         [this] {
             g_animDoc.CreateSticker(StickerPictureName(56), 56, 100, 100);
             SendMessageA(m_pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
             g_options.showRemoveHint = 1;
         },
         kRemoveToolId, 1, {100, 100}},
        {"the left button is held on empty page",
         [this] { SendMessageA(m_pageWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 500)); },
         kInformationId, 0, {}},
    };
    for (const Case &c : cases) {
        g_animDoc.SetPage(s_main, ScenePictureName(g_pageCounter.GetPage()), g_pageCorners);
        g_cursorSet.SetCursorMode(CursorMode::Arrow); // no tool left from the case before
        c.hold();
        ASSERT_EQ(GetCapture(), m_pageWindow) << c.what;
        s_dialogsClosed = 0;
        Command(c.command);
        EXPECT_EQ(s_dialogsClosed, 1) << c.what;
        EXPECT_EQ(s_inDialog.capture, nullptr) << c.what;
        EXPECT_FALSE(s_inDialog.carrying) << c.what;
        EXPECT_GE(s_inDialog.cursorCounter, 0) << c.what << ": the pointer shows over the dialog";
        // The sticker stays on the page where it was.
        EXPECT_EQ(Count() - 4, c.stickersAfter) << c.what;
        CSpriteList &sprites = g_animDoc.GetSpriteList();
        for (CSprite *sprite = sprites.FirstFromBack(); sprite != nullptr; sprite = sprites.NextFromBack()) {
            if (sprite->GetDepth() >= 10) {
                EXPECT_EQ(sprite->GetX(), c.stuckAt.x) << c.what;
                EXPECT_EQ(sprite->GetY(), c.stuckAt.y) << c.what;
            }
        }
        EXPECT_FALSE(g_animView.IsCarrying()) << c.what;
        EXPECT_EQ(g_mainScreen.chosenSticker, kNone) << c.what;
        g_animView.RemoveAllSprites();
    }
}

// The album's own buttons, drawn through the test's main window.
class AlbumButtonsTest : public CommandsTest {
protected:
    void SetUp() override
    {
        CommandsTest::SetUp();
        if (IsSkipped())
            return;
        // The button pictures are not in the fixture's folder: each stays empty but
        // remembers the look it was last drawn in.
        g_mainScreen.LoadButtonPictures(s_main);
        g_mainScreen.CreateButtons(s_main);
        PumpAll();
    }
    void TearDown() override
    {
        CommandsTest::TearDown();
        // The buttons went with the main window.
        const auto forget = [](ButtonRow *rows, int count) {
            for (int i = 0; i < count; ++i)
                rows[i].hWnd = nullptr;
        };
        forget(g_commandButtonRows, kCommandButtons);
        forget(g_tabButtonRows, kTabButtons);
        forget(g_paletteButtonRows, kPaletteButtons);
    }
    // Every message waiting, the repaints included; a dialog opened meanwhile is closed.
    static void PumpAll()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    // A left click in the middle of a button, as the system delivers it.
    static void ClickButton(int id)
    {
        HWND button = g_mainScreen.ButtonWindow(id);
        PostMessageA(s_main, kCloseDialog, 0, 0);
        SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(30, 30));
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 30));
        SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(30, 30));
        PumpAll();
    }
    static Look ToolLook(int id) { return g_mainScreen.Commands().Picture(id - kQuitId).GetLook(); }
    static Look FirstPaletteLook() { return g_mainScreen.Palette().Picture(0).GetLook(); }
};

TEST_F(AlbumButtonsTest, AToolChosenWithItsHintShowsPressedOnceTheHintCloses)
{
    for (const int tool : {kRemoveToolId, kFlipToolId}) {
        SetHints(1);
        s_dialogsClosed = 0;
        ClickButton(tool);
        EXPECT_EQ(s_dialogsClosed, 1) << tool;
        EXPECT_EQ(g_mainScreen.latchedTool, tool);
        EXPECT_EQ(ToolLook(tool), Look::Pressed) << tool;
    }
    EXPECT_EQ(ToolLook(kRemoveToolId), Look::Normal) << "unlatched by the flip tool";
}

TEST_F(AlbumButtonsTest, APaletteButtonShowsChosenOnlyWhileItsStickerHangs)
{
    for (const int command : {kNextPageId, kInformationId, kClearId}) {
        PointAt(300, 200);
        ClickButton(kFirstSlotId);
        ASSERT_TRUE(g_animView.IsCarrying()) << command;
        EXPECT_EQ(FirstPaletteLook(), Look::Chosen) << command;
        Command(command);
        PumpAll();
        EXPECT_FALSE(g_animView.IsCarrying()) << command;
        EXPECT_EQ(FirstPaletteLook(), Look::Normal) << command;
        EXPECT_EQ(g_mainScreen.chosenSticker, kNone) << command;
    }
}

} // namespace
