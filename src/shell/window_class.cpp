/*
 * Fills a window class record with defaults that a derived class can change before it calls
 * Register and then Create.
 */
#include "shell/window_class.h"

CWindowClass::CWindowClass(WNDPROC procedure, const char *className, const char *windowName, HINSTANCE instance)
    : m_className(className), m_windowName(windowName), m_hInstance(instance)
{
    m_windowClass.cbSize = sizeof(m_windowClass);
    m_windowClass.style = CS_HREDRAW | CS_VREDRAW;
    m_windowClass.lpfnWndProc = procedure;
    m_windowClass.hInstance = instance;
    m_windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // Only the pointers are kept, so the name strings must outlive their use in Register and
    // Create.
    m_windowClass.lpszClassName = className;
}

ATOM CWindowClass::Register()
{
    return RegisterClassExA(&m_windowClass);
}

HWND CWindowClass::Create()
{
    // Messages sent during creation arrive before m_hWnd is set.
    m_hWnd = CreateWindowExA(m_exStyle, m_className, m_windowName, m_style, m_x, m_y, m_width, m_height, m_hParent,
                             m_hMenu, m_hInstance, m_pParam);
    return m_hWnd;
}
