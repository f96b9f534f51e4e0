/*
 * Turns SDL events into calls on the desktop functions, with pointer positions mapped through
 * Screen. Pump drains the queue without blocking and Wait sleeps for one event first; both hand
 * events to Dispatch. Wake may run on another thread and only pushes a registered user event, so
 * it shares just two atomics with the reading side. Start must have registered that event before a
 * wake can be sent, and Pump and Wait call it themselves. Pump also keeps checking the focus while
 * one of the program's own windows holds it.
 */
#include "sdl/event_pump.h"

#include "sdl/screen.h"
#include "sdl/session_end.h"
#include "sdl/x11_focus.h"
#include "user/desktop_events.h"
#include "win32.h"

#include <SDL.h>

namespace platform::sdl {

namespace {

namespace desktop = platform::user::desktop;

// The virtual-key code of a key, after the keyboard layout; 0 for keys the layer
// does not report.
UINT VirtualKeyOf(SDL_Keycode key)
{
    // SDL's letter keycodes are lower-case ASCII while virtual-key codes are the capitals, so
    // SDLK_c (99) becomes 'C' (67).
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    // Both numberings run unbroken from F1 to F12, so F5 becomes VK_F1 + 4. SDL's F13 does not
    // follow its F12, so the range must end here.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    // Left and right modifiers share one code, so the receiver cannot tell which side was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_APPLICATION:
        return VK_APPS;
    default:
        return 0;
    }
}

// Returns 0 for buttons other than these three, which Dispatch takes as a sign to drop the event.
WORD ButtonOf(std::uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return MK_MBUTTON;
    default:
        return 0;
    }
}

// SDL gives pointer positions in the desktop window's pixels; the screen maps them
// through its scaling.
POINT ScreenPoint(int x, int y)
{
    return Screen::Instance().ScreenPointAt(x, y);
}

} // namespace

EventPump &EventPump::Instance()
{
    static EventPump pump;
    return pump;
}

bool EventPump::Start()
{
    // A non-zero id doubles as the "started" flag. It is stored only once every step has
    // succeeded, so a failed start is tried again on the next call.
    if (m_wakeEvent.load() != 0)
        return true;
    // Without a display the events still work, for the queue's own wake-ups.
    if (!Screen::Instance().StartVideo() && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return false;
    const std::uint32_t wake = SDL_RegisterEvents(1);
    // SDL returns this value when no user event ids are left. Valid ids start at SDL_USEREVENT, so
    // they never clash with the 0 that means not started.
    if (wake == static_cast<std::uint32_t>(-1))
        return false;
    m_wakeEvent.store(wake);
    return true;
}

void EventPump::Pump()
{
    // These steps come before the SDL check so that they run even when SDL has not been started.
    auto &sessionEnd = SessionEnd::Instance();
    sessionEnd.EndIfRequested();
    sessionEnd.WatchDisplay();
    // SDL_WasInit is asked first because Start would otherwise bring SDL up from a mere pump.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || !Start())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        Dispatch(event);
    // The screen's window hears nothing when the focus moves on from the program's own
    // dialog to another program.
    if (!m_focusWithOwnWindow)
        return;
    const FocusHolder holder = XFocusHolder(Screen::Instance().NativeWindow());
    // Watching goes on only while the focus stays with an own window. Clearing the flag here makes
    // the loss reported once, not on every later pump.
    m_focusWithOwnWindow = holder == FocusHolder::OwnWindow;
    if (holder == FocusHolder::Other)
        desktop::FocusChanged(false);
}

void EventPump::Wait()
{
    if (!Start()) {
        // Without events there is nothing to block on; the short sleep keeps a caller that loops
        // on Wait from spinning.
        SDL_Delay(10);
        return;
    }
    SDL_Event event;
    // SDL_WaitEvent takes the event off the queue, so it must be dispatched here; Pump then
    // handles whatever else is waiting.
    if (SDL_WaitEvent(&event) == 1)
        Dispatch(event);
    Pump();
}

void EventPump::Wake()
{
    const std::uint32_t wake = m_wakeEvent.load();
    // The id is tested first so that a wake before Start leaves m_wakePending false; otherwise it
    // would be set with no event queued to clear it. After that, the exchange lets one wake
    // through: three calls before the next dispatch queue one event.
    if (wake == 0 || m_wakePending.exchange(true))
        return;
    SDL_Event event{};
    event.type = wake;
    SDL_PushEvent(&event);
}

void EventPump::Dispatch(const SDL_Event &event)
{
    // The id is known only at run time, so it cannot be a case label. Clearing the flag here lets
    // a later Wake queue a new event.
    if (event.type == m_wakeEvent.load()) {
        m_wakePending.store(false);
        return;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        desktop::PointerMoved(ScreenPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (const WORD button = ButtonOf(event.button.button))
            desktop::PointerButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                   ScreenPoint(event.button.x, event.button.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const UINT key = VirtualKeyOf(event.key.keysym.sym))
            desktop::KeyChanged(key, event.type == SDL_KEYDOWN, event.key.repeat != 0);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focusWithOwnWindow = false;
            desktop::FocusChanged(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A dialog of the program's own (the print dialog) keeps it active.
            m_focusWithOwnWindow = XFocusHolder(Screen::Instance().NativeWindow()) == FocusHolder::OwnWindow;
            // When an own window has the focus, no loss is reported yet; the flag makes Pump watch
            // for the focus moving on.
            if (!m_focusWithOwnWindow)
                desktop::FocusChanged(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            desktop::WindowCloseRequested();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            desktop::PointerLeft();
            break;
        // The window's contents may be gone or its size new. Marking the full rectangle is also
        // what makes Present redraw the black bars; nothing is drawn here.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            Screen::Instance().MarkChanged(RECT{0, 0, Screen::kWidth, Screen::kHeight});
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace platform::sdl
