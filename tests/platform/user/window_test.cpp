// Window creation and destruction, placement, the window's fields and the default
// handling of messages.
#include "user_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace user_test;
using ::testing::ElementsAre;

namespace {

constexpr DWORD kPopup = WS_POPUP | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

TEST(Window, CreationSendsItsMessagesWithTheCreationRecordAndShowsLast)
{
    Watch({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
    int param = 7;
    const CREATESTRUCTA *seen = nullptr;
    // Starts as true, so the check below also fails if WM_CREATE never reached the handler.
    bool visibleDuringCreate = true;
    SetHandler([&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            // The record is valid only during the message. After Make returns, the pointer is
            // merely compared with null and not read.
            seen = reinterpret_cast<const CREATESTRUCTA *>(lParam);
            EXPECT_EQ(seen->lpCreateParams, &param);
            EXPECT_EQ(seen->x, 10);
            EXPECT_EQ(seen->cy, 40);
            EXPECT_STREQ(seen->lpszName, "main");
            // The record already carries WS_VISIBLE although the window is not visible yet;
            // showing is the last step of creation.
            EXPECT_EQ(seen->style & WS_VISIBLE, static_cast<LONG>(WS_VISIBLE));
            visibleDuringCreate = IsWindowVisible(window);
        }
        return std::nullopt;
    });
    HWND main = Make("main", kPopup, {10, 20, 40, 60}, nullptr, "logged", 0, &param);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(visibleDuringCreate);
    // The size is the difference of the edges, 40 - 10 by 60 - 20. WM_SIZE comes before WM_MOVE
    // here, and both come after WM_CREATE.
    EXPECT_THAT(Take(), ElementsAre("main WM_NCCREATE", "main WM_CREATE", "main WM_SIZE 30,40", "main WM_MOVE 10,20",
                                    "main WM_SHOWWINDOW 1"));
    char text[16] = {};
    // The returned length leaves out the ending zero.
    EXPECT_EQ(GetWindowTextA(main, text, sizeof(text)), 4);
    EXPECT_STREQ(text, "main");
}

TEST(Window, CreateReturningMinusOneRefusesTheWindow)
{
    Watch({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
    SetHandler([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Minus one from WM_CREATE cancels the creation. The window exists by then, so it goes
        // through the normal pair of destruction messages before the caller gets null.
        if (message == WM_CREATE)
            return -1;
        return std::nullopt;
    });
    HWND refused = Make("refused", kPopup, {0, 0, 10, 10});
    EXPECT_EQ(refused, nullptr);
    EXPECT_THAT(Take(), ElementsAre("refused WM_CREATE", "refused WM_DESTROY", "refused WM_NCDESTROY"));
}

TEST(Window, CreationFailuresReportTheirErrors)
{
    // The windows here are made without Make, so the "logged" class has to be registered
    // explicitly.
    StartLayer();
    struct Case {
        const char *className;
        DWORD style;
        HWND parent;
        DWORD error;
    };
    // An unknown class, a child without a parent, and a child whose parent is a made-up handle
    // that names no window. Each has its own error code.
    const Case cases[] = {
        {"no such class", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
        {"logged", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {"logged", WS_CHILD, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(getpid()) << 10 | 999),
         ERROR_INVALID_WINDOW_HANDLE},
    };
    for (const Case &c : cases) {
        // Reset for each case, so that an error left by the previous one cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(CreateWindowExA(0, c.className, "", c.style, 0, 0, 1, 1, c.parent, nullptr, nullptr, nullptr),
                  nullptr)
            << c.className;
        EXPECT_EQ(GetLastError(), c.error) << c.className;
    }
}

TEST(Window, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    HWND parent = Make("parent", kPopup, {0, 0, 100, 100});
    HWND first = Make("first", kChild, {0, 0, 50, 50}, parent);
    Make("grandchild", kChild, {0, 0, 10, 10}, first);
    HWND second = Make("second", kChild, {50, 0, 100, 50}, parent);
    // Capture and focus sit on two different windows below the one destroyed, so the destruction
    // has to release them for the whole tree and not just for its top window.
    SetCapture(second);
    SetFocus(first);
    Watch({WM_DESTROY, WM_NCDESTROY, WM_CAPTURECHANGED, WM_KILLFOCUS});
    Take();
    EXPECT_TRUE(DestroyWindow(parent));
    // Focus and capture go first, to no window. WM_DESTROY then walks down, each window before its
    // children and "first" with its grandchild before "second"; WM_NCDESTROY comes back up, so the
    // parent is the last to go.
    EXPECT_THAT(Take(), ElementsAre("first WM_KILLFOCUS 0", "second WM_CAPTURECHANGED 0", "parent WM_DESTROY",
                                    "first WM_DESTROY", "grandchild WM_DESTROY", "second WM_DESTROY",
                                    "grandchild WM_NCDESTROY", "first WM_NCDESTROY", "second WM_NCDESTROY",
                                    "parent WM_NCDESTROY"));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    SetLastError(0);
    // A handle that is already gone is refused with an error, so destroying twice does no harm.
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(Window, DestroyingAnOwnerDestroysItsPopupsFirst)
{
    HWND owner = Make("owner", kPopup, {0, 0, 100, 100});
    // Without WS_CHILD the fourth argument makes an owner, not a parent. GetParent still returns
    // it for a pop-up, as the next check shows.
    HWND popup = Make("popup", kPopup, {10, 10, 50, 50}, owner);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    Watch({WM_DESTROY});
    Take();
    DestroyWindow(owner);
    EXPECT_THAT(Take(), ElementsAre("popup WM_DESTROY", "owner WM_DESTROY"));
}

TEST(Window, DefaultCloseDestroysTheWindow)
{
    HWND main = Make("main", kPopup, {0, 0, 10, 10});
    // Posted rather than sent, so the window is destroyed while Pump dispatches the message.
    PostMessageA(main, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(main));
}

TEST(Window, MoveSendsMoveAndSizeOnlyForWhatChanged)
{
    HWND parent = Make("parent", kPopup, {0, 0, 400, 400});
    // Created without a size and not visible: the move and size messages must come for hidden
    // windows too.
    HWND page = Make("page", WS_CHILD, {0, 0, 0, 0}, parent);
    Watch({WM_MOVE, WM_SIZE});
    Take();
    MoveWindow(page, 90, 90, 200, 100, TRUE);
    // The same rectangle again sends nothing. The third call changes only the width, so WM_SIZE
    // comes without WM_MOVE.
    MoveWindow(page, 90, 90, 200, 100, TRUE);
    MoveWindow(page, 90, 90, 210, 100, TRUE);
    EXPECT_THAT(Take(), ElementsAre("page WM_MOVE 90,90", "page WM_SIZE 200,100", "page WM_SIZE 210,100"));
    RECT r{};
    GetWindowRect(page, &r);
    EXPECT_EQ(r.left, 90);
    // 90 + 210. The parent stands at the screen origin, so screen and parent coordinates agree
    // here.
    EXPECT_EQ(r.right, 300);
    GetClientRect(page, &r);
    EXPECT_EQ(r.right, 210);
    EXPECT_EQ(r.bottom, 100);
    POINT p{5, 6};
    ClientToScreen(page, &p);
    // Client (5, 6) plus the window's origin (90, 90) gives (95, 96); ScreenToClient takes it
    // back.
    EXPECT_EQ(p.x, 95);
    EXPECT_EQ(p.y, 96);
    ScreenToClient(page, &p);
    EXPECT_EQ(p.x, 5);
}

TEST(Window, ResizingInsideWmSizeSettlesAtTheSecondNotice)
{
    // The page window moves itself whenever it is told its size, starting at creation.
    SetHandler([](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The parent test leaves the top-level window alone. The recursion ends by itself: the
        // inner WM_SIZE asks for the rectangle the window already has, and a move that changes
        // nothing sends no message.
        if (message == WM_SIZE && GetParent(window) != nullptr) {
            MoveWindow(window, 90, 90, 844, 588, TRUE);
            return 0;
        }
        return std::nullopt;
    });
    HWND main = Make("main", kPopup, {0, 0, 1024, 768});
    Watch({WM_SIZE, WM_MOVE});
    HWND page = Make("page", kChild, {0, 0, 0, 0}, main);
    // Creation reports 0,0 first. The handler's move then adds WM_MOVE and WM_SIZE from inside
    // that message. The last line is creation's own WM_MOVE, which gives the position as it is by
    // then, not the one asked for at first.
    EXPECT_THAT(Take(),
                ElementsAre("page WM_SIZE 0,0", "page WM_MOVE 90,90", "page WM_SIZE 844,588", "page WM_MOVE 90,90"));
    RECT r{};
    GetWindowRect(page, &r);
    // 90 + 844 and 90 + 588: the handler's rectangle wins over the empty one given at creation.
    EXPECT_EQ(r.right, 934);
    EXPECT_EQ(r.bottom, 678);
}

TEST(Window, WindowFieldsAndExtraBytes)
{
    HWND parent = Make("parent", kPopup, {0, 0, 100, 100});
    HWND child = Make("child", kChild, {0, 0, 10, 10}, parent, "logged", 1017);
    EXPECT_EQ(GetDlgCtrlID(child), 1017);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 1017);
    EXPECT_EQ(GetDlgItem(parent, 1017), child);
    SetLastError(0);
    EXPECT_EQ(GetDlgItem(parent, 5), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & (WS_CHILD | WS_VISIBLE), static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsChild(parent, child));
    EXPECT_FALSE(IsChild(child, parent));

    // Setting a field returns its former value, which is zero for a new window.
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 42);
    // The class asks for two pointer-sized extra fields.
    EXPECT_EQ(SetWindowLongPtrA(child, sizeof(LONG_PTR), 99), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, sizeof(LONG_PTR)), 99);
    // Zero is also a valid field content, so only the last error tells a bad index from an empty
    // field. Two fields make 2 * sizeof(LONG_PTR) the first offset past the end.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(child, 2 * sizeof(LONG_PTR)), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // Pointer-sized fields need the pointer-sized calls, as on 64-bit Windows.
    SetLastError(0);
    EXPECT_EQ(SetWindowLongA(child, GWLP_WNDPROC, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Holds the procedure that Subclass replaced. It has to be set before the next message reaches the
// window, since Subclass passes every message on to it.
WNDPROC g_previous = nullptr;
int g_subclassCalls = 0;

LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER + 1)
        ++g_subclassCalls;
    // Counting does not answer the message: the former procedure still gets it, which is why the
    // line also appears in the log.
    return CallWindowProcA(g_previous, window, message, wParam, lParam);
}

TEST(Window, ReplacedProcedureSeesMessagesAndPassesThemOn)
{
    HWND main = Make("main", kPopup, {0, 0, 10, 10});
    Watch({WM_USER + 1});
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    ASSERT_NE(g_previous, nullptr);
    SendMessageA(main, WM_USER + 1, 0, 0);
    EXPECT_EQ(g_subclassCalls, 1);
    EXPECT_THAT(Take(), ElementsAre("main WM_USER+1"));
    // Putting the old procedure back returns the one in place until now, which shows that Subclass
    // really was installed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous))),
              Subclass);
}

TEST(Window, ClassRegistrationRules)
{
    StartLayer();
    WNDCLASSEXA c{};
    c.cbSize = sizeof(c);
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "Twice";
    EXPECT_NE(RegisterClassExA(&c), 0);
    SetLastError(0);
    // Class names ignore case, so this is the same class as "Twice". The window below is created
    // as "twice" for the same reason.
    c.lpszClassName = "TWICE";
    EXPECT_EQ(RegisterClassExA(&c), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    // A structure of the wrong size is refused.
    c.cbSize = 48;
    // A fresh name, so that the refusal can only be due to the size and not to a duplicate.
    c.lpszClassName = "Short";
    EXPECT_EQ(RegisterClassExA(&c), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    HWND w = CreateWindowExA(0, "twice", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // A class cannot be removed while one of its windows exists; once the window is destroyed, the
    // same call succeeds.
    EXPECT_FALSE(UnregisterClassA("Twice", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClassA("Twice", nullptr));
}

TEST(Window, ScreenMetrics)
{
    // The layer reports a fixed screen of 1024 by 768, the size the full-screen window in the
    // resizing test uses.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

} // namespace
