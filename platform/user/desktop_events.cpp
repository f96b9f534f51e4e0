/*
 * Turns the desktop's reports into queued input events and window messages. Movements, buttons and
 * keys first update the shared Pointer or Keyboard state and then append a time-stamped event to
 * the InputQueue, so the order of those steps decides what the event says. Focus changes go
 * straight to Activation, close requests are posted to one chosen window, and the end of the
 * session is sent to the top-level windows directly. SetCursorPos feeds the same pointer path from
 * the program's side.
 */
#include "user/desktop_events.h"

#include "sdl/screen.h"
#include "user/activation.h"
#include "user/input_queue.h"
#include "user/keyboard.h"
#include "user/keyboard_hooks.h"
#include "user/message_queue.h"
#include "user/pointer.h"
#include "user/window_tree.h"
#include "win32.h"

#include <vector>

namespace platform::user {

namespace {

// Takes position, buttons and modifier keys from the current state, so callers must update Pointer
// before calling it.
void AppendPointerEvent(InputEvent::Kind kind, WORD button)
{
    auto &pointer = Pointer::Instance();
    auto &keyboard = Keyboard::Instance();
    InputEvent event;
    event.kind = kind;
    event.button = button;
    event.position = pointer.Position();
    // The modifiers come from the asynchronous key state, which is that of this moment and not of
    // the last message handled.
    event.keys = static_cast<WORD>(pointer.Buttons() | (keyboard.AsyncDown(VK_SHIFT) ? MK_SHIFT : 0) |
                                   (keyboard.AsyncDown(VK_CONTROL) ? MK_CONTROL : 0));
    event.time = MessageQueue::Now();
    InputQueue::Instance().Append(event);
}

} // namespace

namespace desktop {

void PointerMoved(POINT screen)
{
    if (Pointer::Instance().MoveTo(screen))
        AppendPointerEvent(InputEvent::Kind::Move, 0);
}

void PointerButton(WORD button, bool down, POINT screen)
{
    auto &pointer = Pointer::Instance();
    // A button report may bring a new position; the movement is queued first so that the press or
    // release follows it at the same place.
    if (pointer.MoveTo(screen))
        AppendPointerEvent(InputEvent::Kind::Move, 0);
    // Set before the event is built: a press therefore lists its own button among the held ones,
    // and a release no longer does.
    pointer.SetButton(button, down);
    AppendPointerEvent(down ? InputEvent::Kind::Press : InputEvent::Kind::Release, button);
}

void PointerLeft()
{
    InputEvent event;
    event.kind = InputEvent::Kind::Leave;
    event.time = MessageQueue::Now();
    InputQueue::Instance().Append(event);
}

void KeyChanged(UINT virtualKey, bool down, bool repeat)
{
    auto &keyboard = Keyboard::Instance();
    // A key a low-level hook keeps reaches nobody, not even the key state.
    const bool alt = keyboard.AsyncDown(VK_MENU) && virtualKey != VK_MENU;
    if (KeyboardHooks::Instance().Swallows(virtualKey, down, alt, MessageQueue::Now()))
        return;
    // Has to precede the reading of event.alt below, so that the press of Alt itself already
    // counts as Alt held.
    keyboard.SetAsync(virtualKey, down);
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.virtualKey = virtualKey;
    event.repeat = repeat;
    // Alt itself, and every key while it is held, is a system key.
    event.alt = keyboard.AsyncDown(VK_MENU);
    event.position = Pointer::Instance().Position();
    event.time = MessageQueue::Now();
    InputQueue::Instance().Append(event);
}

void FocusChanged(bool hasFocus)
{
    Activation::Instance().DesktopFocusChanged(hasFocus);
}

void SetOwnDesktopWindowOpen(bool open)
{
    // Each call with true needs a later one with false, since both receivers are only told of the
    // change here.
    Activation::Instance().SetOwnDesktopWindowOpen(open);
    platform::sdl::Screen::Instance().SuspendHolds(open);
}

namespace {

void PostToClosingWindow(UINT message, WPARAM wParam)
{
    auto &tree = WindowTree::Instance();
    auto &activation = Activation::Instance();
    Window *active = tree.Find(activation.Active());
    if (active == nullptr) {
        // With no active window, the first visible top-level window stands in for it; if there is
        // none either, the request is dropped.
        for (Window *top : tree.TopLevelWindows())
            if (top->Visible()) {
                active = top;
                break;
            }
    }
    if (active == nullptr)
        return;
    Window *main = active;
    // Climbs the whole owner chain, so a dialog opened from another dialog still leads to the main
    // window.
    while (main->owner != nullptr)
        main = main->owner;
    // If message box B is active and its owner M is disabled, the message goes to B; if M is
    // enabled, it goes to M.
    PostMessageA(main->Enabled() ? main->handle : active->handle, message, wParam, 0);
}

} // namespace

void CloseRequested()
{
    PostToClosingWindow(WM_CLOSE, 0);
}

void WindowCloseRequested()
{
    PostToClosingWindow(WM_SYSCOMMAND, SC_CLOSE);
}

void SessionEnding()
{
    // Back to front, so an owner hears it before the windows it owns, as Windows does.
    auto &tree = WindowTree::Instance();
    // Handles are collected, not Window pointers, because a handler may destroy windows while the
    // messages go out; each handle is looked up again before use. Inserting at the front reverses
    // the order: A, B, C becomes C, B, A.
    std::vector<HWND> tops;
    for (Window *top : tree.TopLevelWindows())
        tops.insert(tops.begin(), top->handle);
    for (HWND top : tops)
        if (tree.Find(top) != nullptr)
            SendMessageA(top, WM_QUERYENDSESSION, 0, 0);
    // A second pass, so that every window has been asked before the first one is told that the
    // session ends.
    for (HWND top : tops)
        if (tree.Find(top) != nullptr)
            SendMessageA(top, WM_ENDSESSION, TRUE, 0);
}

} // namespace desktop

} // namespace platform::user

using namespace platform::user;

BOOL WINAPI SetCursorPos(int x, int y)
{
    auto &pointer = Pointer::Instance();
    // No change of position means no warp and no event, yet the call still succeeds.
    if (!pointer.MoveTo(POINT{x, y}))
        return TRUE;
    // Warps to the position the pointer really took, which can differ from (x, y) because it is
    // kept on the screen and inside the clip.
    platform::sdl::Screen::Instance().WarpPointer(pointer.Position());
    // Reported like a movement of the desktop's, whether or not the desktop reports the
    // warp itself (a report of the same position is dropped as no movement).
    AppendPointerEvent(InputEvent::Kind::Move, 0);
    return TRUE;
}
