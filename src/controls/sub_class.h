// Subclassed owner-drawn buttons: each button's window procedure is replaced by the
// procedure of its kind, which does its own work on a few messages and passes every
// message it does not swallow on to the procedure it replaced.
#pragma once

#include "shell/look.h"
#include "win32.h"

#include <map>

// Kind is the concrete kind (CRTP): each kind has its own map from window to object.
template <class Kind>
class CSubClass {
public:
    // Touching the map here makes it outlive every object of the kind.
    CSubClass() { Windows(); }
    CSubClass(const CSubClass &) = delete;
    CSubClass &operator=(const CSubClass &) = delete;

    virtual LRESULT CallOldWndProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual ~CSubClass() { Remove(); }
    // With a window: install the kind's procedure on it. With null: put the old
    // procedure back. True in both cases.
    virtual BOOL Subclass(HWND window) = 0;

    HWND GetWindow() const { return m_hWnd; }
    // The object that subclassed a window of this kind, or null.
    static Kind *FromWindow(HWND window);

protected:
    BOOL Install(HWND window, WNDPROC procedure);
    BOOL Remove();
    // Hands a message to the procedure the window's object replaced.
    static LRESULT PassOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int m_look = static_cast<int>(Look::Normal); // palette kind only
    int m_tracking = 0;                          // palette kind only: a leave notice is requested
    HWND m_hWnd = nullptr;
    WNDPROC m_pOldWndProc = nullptr;

private:
    static std::map<HWND, Kind *> &Windows()
    {
        static std::map<HWND, Kind *> windows;
        return windows;
    }
};

// The Start button of the start screen.
class CStartButton : public CSubClass<CStartButton> {
public:
    BOOL Subclass(HWND window) override;

private:
    static LRESULT CALLBACK StartButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The command and tool buttons; they keep the album screen's toolHeld up to date.
class CCommandButton : public CSubClass<CCommandButton> {
public:
    BOOL Subclass(HWND window) override;

private:
    static LRESULT CALLBACK CommandButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The sticker-set tabs; they keep the album screen's tabHeld up to date.
class CTabButton : public CSubClass<CTabButton> {
public:
    BOOL Subclass(HWND window) override;

private:
    static LRESULT CALLBACK TabButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// The palette buttons; each tracks the look it shows (Normal, Hover, Pressed, Chosen).
class CPaletteButton : public CSubClass<CPaletteButton> {
public:
    BOOL Subclass(HWND window) override;
    Look GetLook() const { return static_cast<Look>(m_look); }

private:
    static LRESULT CALLBACK PaletteButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
