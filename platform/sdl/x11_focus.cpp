#include "sdl/x11_focus.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace platform::sdl {

namespace {

// The focus window may go while it is looked at: its errors are no fault here.
int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

// The process that made a window, from the _NET_WM_PID its toolkit sets on top-level
// windows; 0 when it has none.
unsigned long ProcessOf(Display *display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<unsigned long *>(data);
        XFree(data);
    }
    return pid;
}

FocusHolder HolderOf(Display *display, Window screen)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return FocusHolder::Other;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    // The focus may sit on an inner window of a top-level one (GTK's focus window) or,
    // under a window manager, the screen's window inside its frame.
    for (Window window = focus;;) {
        if (window == screen)
            return FocusHolder::Screen;
        if (const unsigned long pid = ProcessOf(display, window, pidAtom))
            return pid == static_cast<unsigned long>(getpid()) ? FocusHolder::OwnWindow : FocusHolder::Other;
        Window root = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned int childCount = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &childCount) == 0)
            return FocusHolder::Other;
        if (children != nullptr)
            XFree(children);
        if (parent == None || parent == root)
            return FocusHolder::Other;
        window = parent;
    }
}

} // namespace

FocusHolder XFocusHolder(SDL_Window *screen)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (screen == nullptr || SDL_GetWindowWMInfo(screen, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return FocusHolder::Screen;
    Display *display = info.info.x11.display;
    XSync(display, False);
    auto *previous = XSetErrorHandler(IgnoreError);
    const FocusHolder holder = HolderOf(display, info.info.x11.window);
    XSync(display, False);
    XSetErrorHandler(previous);
    return holder;
}

} // namespace platform::sdl
