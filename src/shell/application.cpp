/*
 * Fills in the window class, registers it, creates and shows the window, then takes over the
 * display through DirectDraw if asked. The class fields must be set before Register reads them,
 * and the cooperative level needs the handle that Create yields. The DirectDraw pointer carries
 * the state on to the destructor, which leaves the display alone while it is null.
 */
#include "shell/application.h"

#include "diag/log.h"

namespace {
constexpr DWORD kDisplayWidth = 1024;
constexpr DWORD kDisplayHeight = 768;
constexpr DWORD kDisplayBits = 32;
} // namespace

CApplication::CApplication(WNDPROC procedure, const char *className, const char *windowName, HINSTANCE instance,
                           int showCommand, int largeIcon, int smallIcon, int x, int y, int width, int height,
                           DWORD style, bool switchDisplay)
    : CWindowClass(procedure, className, windowName, instance), m_hApplicationInstance(instance)
{
    m_windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(largeIcon));
    m_windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(smallIcon));
    // With a class cursor, Windows would put it back on mouse moves over the window, undoing a
    // cursor set by code.
    m_windowClass.hCursor = nullptr;
    m_windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    m_style = style;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;

    Register();
    if (Create() != nullptr)
        ShowWindow(m_hWnd, showCommand);
    if (switchDisplay)
        SwitchDisplay();
}

void CApplication::SwitchDisplay()
{
    // Every failure is logged and the program runs on in the current display mode.
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void **>(&m_pDirectDraw), IID_IDirectDraw7, nullptr))) {
        m_pDirectDraw = nullptr;
        LogMessage("DirectDrawCreateEx Failed");
        return;
    }
    // DirectDraw wants the exclusive level before the mode change. A failure here keeps the
    // object, so the destructor still restores and releases.
    if (FAILED(m_pDirectDraw->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) {
        LogMessage("SetCooperativeLevel Failed");
        return;
    }
    if (FAILED(m_pDirectDraw->SetDisplayMode(kDisplayWidth, kDisplayHeight, kDisplayBits, 0, 0)))
        LogMessage("SetDisplayMode Failed");
}

CApplication::~CApplication()
{
    if (m_pDirectDraw == nullptr)
        return;
    if (FAILED(m_pDirectDraw->RestoreDisplayMode())) {
        LogMessage("RestoreDisplayMode Failed");
        return;
    }
    // Release answers the references left; this object held the only one, and its own
    // reference is gone either way.
    if (m_pDirectDraw->Release() != 0)
        LogMessage("Release Failed");
    m_pDirectDraw = nullptr;
}
