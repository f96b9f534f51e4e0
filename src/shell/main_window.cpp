#include "shell/main_window.h"

#include "diag/assertion.h"
#include "diag/log.h"
#include "music/midi_manager.h"
#include "page/anim_doc.h"
#include "shell/app_objects.h"
#include "shell/button_rows.h"
#include "shell/child_lock.h"
#include "shell/commands.h"
#include "shell/cursor_set.h"
#include "shell/main_screen.h"
#include "shell/page_window.h"
#include "shell/title_screen.h"
#include "storage/check_file.h"
#include "storage/file_manager.h"
#include "storage/initialization.h"
#include "storage/system_path.h"

#include <string>

CMainWindow g_mainWindow;

namespace {

HINSTANCE InstanceOf(HWND window)
{
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

void CreatePageWindow(HWND mainWindow)
{
    // Made once, when the album screen is entered.
    if (g_pPageWindow == nullptr)
        g_pPageWindow = new CPageWindow(mainWindow, InstanceOf(mainWindow));
}

} // namespace

LRESULT CMainWindow::OnCreate(HWND window)
{
    LogMessage("WM_Create");
    CFileManager::RecordHomeFolder();
    CFileManager().CheckForAndCreateDirectory("save6");
    LogMessage("WM_Create %s", "");
    const std::string home = CFileManager::MakeFullPath("");
    LogMessage("WM_Create %s", home.c_str());

    LogMessage("CCheckFile CheckMissingFiles.");
    const CCheckFile check(home);
    if (check.IsFileMissing()) {
        // Named as the system writes paths, not with the program's own separators.
        const std::string text =
            "A file (" + SystemPathName(check.GetMissingPath()) + ") needed for Vellumora is missing.";
        MessageBoxA(window, text.c_str(), "Error", MB_ICONWARNING | MB_OK);
        return -1;
    }

    CInitialization options(home);

    g_pCurrentScreen = &g_titleScreen;
    g_titleScreen.LoadPictures(window);
    g_mainScreen.LoadButtonPictures(window);
    // The Start button is made once the message loop runs.
    PostMessageA(window, UM_CREATE_BUTTONS, 0, 0);

    g_cursorSet.LoadCursors(InstanceOf(window));
    SetAssertionWindow(window);
    LogMessage("WM_Create END");
    return 0;
}

void CMainWindow::OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (g_pCurrentScreen != nullptr)
        g_pCurrentScreen->Paint(dc);
    EndPaint(window, &paint);
    if (m_appState == AppState::Starting)
        m_appState = AppState::Running;
    SetFocus(window);
}

void CMainWindow::OnClose(HWND window)
{
    // The page is saved and loaded again, so its stickers are there the next time.
    g_animDoc.ChangePage(2);
    MidiManager.StopMIDI();
    delete g_pPageWindow;
    g_pPageWindow = nullptr;
    // Its child windows go with it; WM_DESTROY ends the message loop.
    DestroyWindow(window);
}

void CMainWindow::OnEndSession(BOOL ending)
{
    // The system ends the program as soon as this returns, whatever is open: the page
    // and the options are saved now. A sticker still carried or dragged is on the page
    // where it hangs and is kept there. Until start-up has loaded the page (a start-up
    // message box is open) there is nothing of the child's to save.
    if (!ending || g_pApplication == nullptr)
        return;
    LogMessage("WM_EndSession");
    g_animDoc.SavePage();
    CInitialization().SaveToFile();
}

LRESULT CALLBACK CMainWindow::MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CMainWindow &self = g_mainWindow;
    switch (message) {
    case WM_CREATE:
        return self.OnCreate(window);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_PAINT:
        self.OnPaint(window);
        return 0;
    case WM_CLOSE:
        self.OnClose(window);
        return 0;
    case WM_ENDSESSION:
        self.OnEndSession(static_cast<BOOL>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ACTIVATEAPP:
        g_active = static_cast<int>(wParam);
        LogMessage("WM_Activateapp: wParam = %i", g_active);
        MidiManager.ActivateApp(wParam, window);
        CChildLock::SetPointerArea();
        return 0;
    case WM_SYSCOMMAND:
        // Alt+F4 and the frame's close button ask through SC_CLOSE.
        if (CChildLock::RefusesSysCommand(wParam))
            return 0;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETCURSOR:
        g_cursorSet.SetArrow();
        return 0;
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        const int id = static_cast<int>(wParam);
        // The palette buttons draw themselves through their subclass.
        if (id < kFirstSlotId) {
            if (g_pCurrentScreen != nullptr)
                g_pCurrentScreen->DrawItem(item, id);
        } else {
            SendMessageA(item->hwndItem, WM_DRAWITEM, wParam, lParam);
        }
        return 1;
    }
    case WM_KEYDOWN:
        HandleKeyDown(window, wParam);
        return 0;
    case WM_CHAR:
        return 0;
    case WM_COMMAND:
        return DispatchCommand(window, LOWORD(wParam), HIWORD(wParam));
    case WM_MOUSEMOVE:
        if (GetFocus() != window)
            SetFocus(window);
        return 0;
    case WM_LBUTTONDOWN:
        LogMessage("WM_LButtonDown");
        g_mainScreen.LatchTool(kNone);
        g_cursorSet.SetCursorMode(CursorMode::Arrow);
        g_cursorSet.ApplyCursor();
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP:
        LogMessage("WM_LBUTTONUP Main window");
        ReleaseCapture();
        return 0;
    case UM_CREATE_PAGE:
        CreatePageWindow(window);
        if (g_pCurrentScreen != nullptr)
            g_pCurrentScreen->CreateButtons(window);
        return 0;
    case UM_CREATE_BUTTONS:
        if (g_pCurrentScreen != nullptr)
            g_pCurrentScreen->CreateButtons(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
