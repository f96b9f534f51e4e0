// The main window's message handling: start-up in WM_CREATE, painting of the current
// screen, drawing of the owner-drawn buttons, keys and commands, the shutdown, and the
// saving of the child's work when the session ends.
#pragma once

#include "win32.h"

// Private messages: create the page window (and the album buttons), create the
// buttons of the current screen.
constexpr UINT UM_CREATE_PAGE = 2024;
constexpr UINT UM_CREATE_BUTTONS = 2025;

enum class AppState : int {
    Title = 0,    // the start screen is shown
    Starting = 1, // Start was chosen and the album screen is being built
    Running = 2,  // the album screen has been painted once
};

class CMainWindow {
public:
    AppState GetAppState() const { return m_appState; }
    // Start moves the state to Starting; the next paint makes it Running.
    void SetAppState(AppState state) { m_appState = state; }

    static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnCreate(HWND window);
    void OnPaint(HWND window);
    void OnClose(HWND window);
    void OnEndSession(BOOL ending);

    AppState m_appState = AppState::Title;
};

extern CMainWindow g_mainWindow;
