/*
 * Joins the sources of messages into one retrieval order and implements the Windows message
 * functions on top of it. The usual path is GetMessageA, which tries Retrieve and sleeps in Wait
 * when nothing passes the filter, then TranslateMessage, which may post a character, then
 * DispatchMessageA, which calls the window procedure. Posted messages and the quit request are
 * shared between threads under m_lock, and m_waiting tells a posting thread whether a wake-up is
 * needed.
 */
#include "user/message_queue.h"

#include "sdl/event_pump.h"
#include "sdl/screen.h"
#include "user/foreign_windows.h"
#include "user/input_queue.h"
#include "user/keyboard.h"
#include "user/painting.h"
#include "user/pointer.h"
#include "user/window_tree.h"
#include "win32.h"

#include <ctime>

namespace platform::user {

MessageQueue &MessageQueue::Instance()
{
    static MessageQueue queue;
    return queue;
}

// The count is cut to 32 bits, so it starts again from 0 after about 49.7 days; compare times by
// unsigned subtraction.
DWORD MessageQueue::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

void MessageQueue::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard lock(m_lock);
        // The time is that of posting, while the pointer position is a placeholder that TakePosted
        // fills in on retrieval.
        m_posted.push_back(MSG{window, message, wParam, lParam, Now(), POINT{0, 0}});
    }
    // Read only after the message is in the queue. Wait sets the flag before it looks, so either
    // its look finds the message or this load sees the flag; the other order could leave a message
    // lying there while the thread sleeps.
    if (m_waiting.load())
        sdl::EventPump::Instance().Wake();
}

void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard lock(m_lock);
        // Quit is a flag and not a queued message, so messages posted after it are still retrieved
        // first, and a second call merely replaces the exit code.
        m_quit = true;
        m_exitCode = exitCode;
    }
    if (m_waiting.load())
        sdl::EventPump::Instance().Wake();
}

void MessageQueue::Purge(HWND window)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_posted, [window](const MSG &m) { return m.hwnd == window; });
}

bool MessageQueue::TakePosted(MSG &out, const MessageFilter &filter, bool remove)
{
    auto &tree = WindowTree::Instance();
    std::lock_guard lock(m_lock);
    for (auto it = m_posted.begin(); it != m_posted.end();) {
        // Posted from another thread after its window was destroyed.
        if (it->hwnd != nullptr && tree.Find(it->hwnd) == nullptr) {
            it = m_posted.erase(it);
            continue;
        }
        if (!filter.Accepts(*it)) {
            ++it;
            continue;
        }
        out = *it;
        out.pt = Pointer::Instance().Position();
        if (remove)
            m_posted.erase(it);
        return true;
    }
    // Only the number range is checked, so a loop that filters for one window still learns of the
    // quit request. It is reached only when no posted message passes the filter.
    if (m_quit && filter.AcceptsNumber(WM_QUIT)) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_exitCode), 0, Now(), Pointer::Instance().Position()};
        if (remove)
            m_quit = false;
        return true;
    }
    return false;
}

bool MessageQueue::Retrieve(MSG &out, const MessageFilter &filter, bool remove)
{
    // Requests of other copies are served after the events are drained: a request
    // arrives before the wake-up that announces it, so none waits for the next event.
    sdl::EventPump::Instance().Pump();
    ForeignWindows::Instance().Serve();
    // Looking through the input may post messages (WM_MOUSELEAVE), which come first.
    const bool found = TakePosted(out, filter, remove) || InputQueue::Instance().Retrieve(out, filter, remove) ||
                       TakePosted(out, filter, remove) || TakePaint(out, filter);
    if (found)
        m_last = out;
    return found;
}

// Needs no remove flag because it takes nothing out: the message is made anew on each call for as
// long as a window needs painting.
bool MessageQueue::TakePaint(MSG &out, const MessageFilter &filter)
{
    if (!filter.AcceptsNumber(WM_PAINT))
        return false;
    auto &tree = WindowTree::Instance();
    const Window *within = nullptr;
    if (filter.window != nullptr) {
        within = tree.Find(filter.window);
        // A null window means no restriction to FindWindowToPaint, so an unknown filter window has
        // to end the search here instead of being passed on.
        if (within == nullptr)
            return false;
    }
    Window *w = Painting::Instance().FindWindowToPaint(within);
    if (w == nullptr)
        return false;
    out = MSG{w->handle, WM_PAINT, 0, 0, Now(), Pointer::Instance().Position()};
    return true;
}

void MessageQueue::Wait(const MessageFilter &filter)
{
    for (;;) {
        MSG probe{};
        // Set again in each round, and before the probe, so that a message posted between the
        // probe and the sleep still causes a wake-up.
        m_waiting.store(true);
        if (Retrieve(probe, filter, false)) {
            m_waiting.store(false);
            return;
        }
        // Drawing done so far is shown before the thread sleeps, as nothing else would show it
        // until the next event.
        sdl::Screen::Instance().PresentIfChanged();
        sdl::EventPump::Instance().Wait();
        m_waiting.store(false);
    }
}

} // namespace platform::user

using platform::user::Keyboard;
using platform::user::MessageFilter;
using platform::user::MessageQueue;
using platform::user::WindowTree;

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto &tree = WindowTree::Instance();
    // Off the user-interface thread a handle cannot be checked safely; a message for a
    // window that is gone by the time it is retrieved is dropped then.
    const bool invalid = window != nullptr && (WindowTree::IsForeign(window) ||
                                               (tree.OnOwnerThread() && tree.Find(window) == nullptr));
    if (invalid) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MessageQueue::Instance().Post(window, message, wParam, lParam);
    return TRUE;
}

// Calls the window procedure directly on the calling thread, past the queue, and returns its
// result. A procedure may therefore be entered again while it is still handling another message.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *w = WindowTree::Instance().Find(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Copied first, since the procedure may destroy the window and with it the object that w
    // points to.
    WNDPROC procedure = w->procedure;
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const MessageFilter filter{window, filterMin, filterMax};
    if (MessageQueue::Instance().Retrieve(*message, filter, (remove & PM_REMOVE) != 0))
        return TRUE;
    // Nothing waits: the queue is idle, so the screen catches up.
    platform::sdl::Screen::Instance().PresentIfChanged();
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window != nullptr && window != reinterpret_cast<HWND>(-1) && WindowTree::Instance().Find(window) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    auto &queue = MessageQueue::Instance();
    const MessageFilter filter{window, filterMin, filterMax};
    // A loop is needed because Wait only peeks: a mouse press it found may be swallowed when
    // Retrieve removes it, for instance after MA_ACTIVATEANDEAT, and then there is nothing to
    // return yet.
    while (!queue.Retrieve(*message, filter, true))
        queue.Wait(filter);
    // The result has three values: -1 for a bad argument, 0 for WM_QUIT and 1 for other messages,
    // so a loop that tests only for nonzero also runs on after an error.
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI TranslateMessage(const MSG *message)
{
    if (message == nullptr)
        return FALSE;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // The character is posted, and posted messages come before input, so it is retrieved
        // before the next waiting key event. Keys without a character post nothing but still
        // answer TRUE.
        if (const auto character = Keyboard::Instance().CharacterOf(static_cast<UINT>(message->wParam)))
            MessageQueue::Instance().Post(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                                          static_cast<BYTE>(*character), message->lParam);
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT WINAPI DispatchMessageA(const MSG *message)
{
    // A message without a window, such as WM_QUIT, has no procedure to go to.
    if (message == nullptr || message->hwnd == nullptr)
        return 0;
    return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WINAPI WaitMessage()
{
    MessageQueue::Instance().Wait(MessageFilter{});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode)
{
    MessageQueue::Instance().PostQuit(exitCode);
}

LONG WINAPI GetMessageTime()
{
    return static_cast<LONG>(MessageQueue::Instance().Last().time);
}

DWORD WINAPI GetMessagePos()
{
    const POINT pt = MessageQueue::Instance().Last().pt;
    // The low 16 bits hold x and the high 16 bits y: (300, 200) becomes 0x00C8012C. Both halves
    // have to be read as signed for negative coordinates.
    return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}
