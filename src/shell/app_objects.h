// The application-wide objects: created before the entry point runs and destroyed after
// it returns, all on the user-interface thread.
#pragma once

class CAnimDoc;
class CAnimView;
class CTitleScreen;
class CMainScreen;
class CScreen;
class CCursorSet;
class CApplication;
class CPageWindow;

extern CAnimDoc g_animDoc;
extern CAnimView g_animView;
extern CTitleScreen g_titleScreen;
extern CMainScreen g_mainScreen;
extern CCursorSet g_cursorSet;
// The screen the main window shows; empty until the main window is created.
extern CScreen *g_pCurrentScreen;
// Empty until the entry point has created the application, and again after it is gone.
extern CApplication *g_pApplication;
// The page window; made when the album screen is entered.
extern CPageWindow *g_pPageWindow;
// Mirrors the last WM_ACTIVATEAPP; the loop flushes and sleeps only while it is set.
extern int g_active;
