// The album's entry point: the switches of the command line, one copy per machine, the
// full-screen main window (or a window on the desktop), page 1 with its stickers, the
// tune, and the message loop that keeps the page up to date.
#include "diag/log.h"
#include "music/midi_manager.h"
#include "page/anim_doc.h"
#include "page/page_counter.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "shell/application.h"
#include "shell/child_lock.h"
#include "shell/main_window.h"
#include "shell/page_window.h"
#include "shell/single_instance.h"
#include "shell/start_switches.h"
#include "shell/text_answer.h"
#include "storage/catalogue.h"
#include "win32.h"

#include <optional>

namespace {

constexpr const char *kClassName = "VellumoraClass6";
constexpr const char *kWindowName = "Vellumora 6";
constexpr const char *kInstanceSuffix = "R-72347m06-7a8f-08xp-60kn-81a26556499s";
constexpr int kIconResource = 100;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr DWORD kIdleSleepMilliseconds = 10;
// A window on the desktop: a caption with the close and minimise buttons, no resizing.
constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kUsageExitCode = 2;

// Lives as long as the program: its mutex tells later copies that this one runs.
CSingleInstance g_singleInstance;

void LogBanner(const char *text)
{
    LogMessage("%s", "");
    LogMessage("%s", text);
    LogMessage("%s", "");
}

// Until the quit message: messages first; when none waits and the album is active,
// the page's changed rectangles go to the page window about a hundred times a second;
// while inactive, the loop waits for the next message.
int RunMessageLoop()
{
    MSG message{};
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (GetMessageA(&message, nullptr, 0, 0) <= 0)
                break;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (g_active != 0) {
            if (g_mainWindow.GetAppState() == AppState::Running && g_pPageWindow != nullptr)
                g_animView.Flush(g_pPageWindow->GetHandle());
            Sleep(kIdleSleepMilliseconds);
        } else {
            WaitMessage();
        }
    }
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

// The switches that answer with a text and end the program: its exit code, or
// nothing when the album is to start.
std::optional<int> AnswerTextSwitches(const StartSwitches &switches)
{
    if (switches.unknown) {
        AnswerWithText("vellumora: unknown switch \"" + *switches.unknown + "\"\n\n" + CStartSwitches::HelpText(),
                       STD_ERROR_HANDLE);
        return kUsageExitCode;
    }
    if (switches.help) {
        AnswerWithText(CStartSwitches::HelpText(), STD_OUTPUT_HANDLE);
        return 0;
    }
    if (switches.version) {
        AnswerWithText(CStartSwitches::VersionText(), STD_OUTPUT_HANDLE);
        return 0;
    }
    return std::nullopt;
}

CApplication *CreateApplication(HINSTANCE instance, int showCommand, bool windowed)
{
    if (!windowed)
        return new CApplication(CMainWindow::MainWindowProc, kClassName, kWindowName, instance, showCommand,
                                kIconResource, kIconResource, 0, 0, kScreenWidth, kScreenHeight, WS_POPUP, true);
    // The frame goes round the 1024 x 768 client area; the desktop places the window.
    RECT frame{0, 0, kScreenWidth, kScreenHeight};
    AdjustWindowRectEx(&frame, kWindowedStyle, FALSE, 0);
    return new CApplication(CMainWindow::MainWindowProc, kClassName, kWindowName, instance, showCommand,
                            kIconResource, kIconResource, CW_USEDEFAULT, 0, frame.right - frame.left,
                            frame.bottom - frame.top, kWindowedStyle, false);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine, int showCommand)
{
    g_startSwitches = CStartSwitches::Read(commandLine);
    if (const std::optional<int> exitCode = AnswerTextSwitches(g_startSwitches))
        return *exitCode;
    if (!g_singleInstance.Check(kClassName, kInstanceSuffix))
        return 0;

    g_pApplication = CreateApplication(instance, showCommand, g_startSwitches.windowed);
    HWND window = g_pApplication->getHWnd();
    if (window == nullptr) {
        LogMessage("No handle was created.");
        delete g_pApplication;
        g_pApplication = nullptr;
        return 0;
    }
    g_singleInstance.StoreWindow(window);
    CChildLock::SetPointerArea();
    CChildLock::HoldKeyboard(instance);
    LogMessage("hGlobal %i  CApplication->getHWnd() %i",
               static_cast<int>(reinterpret_cast<UINT_PTR>(g_singleInstance.StoredWindow())),
               static_cast<int>(reinterpret_cast<UINT_PTR>(window)));

    // The document and the view know each other; the sprites report to the view.
    g_animView.SetDocument(&g_animDoc);
    g_animDoc.SetMainWindow(window);
    g_animDoc.SetPage(window, ScenePictureName(g_pageCounter.GetPage()), g_pageCorners);
    g_animDoc.LoadPage();

    // Without music the MIDI output is never opened, and activation starts no tune.
    if (g_startSwitches.MusicOn()) {
        MidiManager.InitializedMIDI(g_TuneNames, window);
        MidiManager.SetInitialized();
        LogMessage("MidiManager.InitializedMIDI() ******;");
    }

    LogBanner("------------------Beginning of Message Loop------------------");
    const int exitCode = RunMessageLoop();
    LogBanner("------------------End of Message Loop------------------");
    CChildLock::ReleaseKeyboard();

    // Restores the display mode.
    delete g_pApplication;
    g_pApplication = nullptr;
    return exitCode;
}
