/*
 * Turns waiting pointer and key events into messages at the moment the message loop asks for them.
 * Retrieve scans from the oldest event, Translate works out the message without changing any
 * state, the filter judges it, and only a removal goes on to Deliver, which updates the key state
 * and sends the messages that come before a mouse message. Those sends run window procedures that
 * may destroy windows, so handles are kept across them and looked up again afterwards, rather than
 * Window pointers.
 */
#include "user/input_queue.h"

#include "user/activation.h"
#include "user/keyboard.h"
#include "user/pointer.h"
#include "user/window_class.h"
#include "user/window_tree.h"
#include "win32.h"

namespace platform::user {

namespace {

struct ButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
    UINT virtualKey;
};

// Whatever is not the right or middle button counts as the left one. That includes the default 0
// of a Move, for which Translate also calls this before it looks at the kind.
ButtonMessages MessagesOf(WORD button)
{
    switch (button) {
    case MK_RBUTTON:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, VK_RBUTTON};
    case MK_MBUTTON:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, VK_MBUTTON};
    default:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, VK_LBUTTON};
    }
}

bool IsPointerEvent(const InputEvent &event)
{
    using Kind = InputEvent::Kind;
    return event.kind == Kind::Move || event.kind == Kind::Press || event.kind == Kind::Release;
}

// Ignores the capture, so the leave tracking follows the window that is really under the pointer
// even while another one receives the messages. Null when the point hits no window.
HWND HoveredWindow(POINT screen)
{
    const Hit hit = WindowTree::Instance().HitTest(screen);
    return hit.window != nullptr ? hit.window->handle : nullptr;
}

} // namespace

bool MessageFilter::Accepts(const MSG &message) const
{
    if (!AcceptsNumber(message.message))
        return false;
    if (window == nullptr)
        return true;
    // This value is a marker and not a handle, so it has to be handled before IsChild could be
    // given it.
    if (window == reinterpret_cast<HWND>(-1))
        return message.hwnd == nullptr;
    return message.hwnd == window || IsChild(window, message.hwnd);
}

InputQueue &InputQueue::Instance()
{
    static InputQueue queue;
    return queue;
}

void InputQueue::Append(const InputEvent &event)
{
    // Only the newest event is compared, so a movement never merges across a press or a key: Move,
    // Press, Move, Move is kept as Move, Press, Move.
    if (event.kind == InputEvent::Kind::Move && !m_events.empty() && m_events.back().kind == InputEvent::Kind::Move) {
        m_events.back() = event;
        return;
    }
    m_events.push_back(event);
}

// Must stay free of side effects, because a peek or a filter that refuses the message leaves the
// event in place to be translated again later, perhaps for another window.
std::optional<InputQueue::Translation> InputQueue::Translate(const InputEvent &event) const
{
    auto &tree = WindowTree::Instance();
    Translation t;
    t.message.time = event.time;
    t.message.pt = event.position;
    if (IsPointerEvent(event)) {
        Window *target = tree.Find(Pointer::Instance().Capture());
        if (target != nullptr) {
            t.captured = true;
        } else {
            const Hit hit = tree.HitTest(event.position);
            target = hit.window;
            t.hitCode = hit.code;
        }
        // With no window to receive it the event yields nothing, and Retrieve discards it, even
        // when it was only asked to peek.
        if (target == nullptr)
            return std::nullopt;
        const ButtonMessages messages = MessagesOf(event.button);
        switch (event.kind) {
        case InputEvent::Kind::Press:
            // Only classes with CS_DBLCLKS get double clicks; for others the second press is an
            // ordinary one. The click itself is recorded in Deliver, since the same press may be
            // translated several times.
            t.doubleClick = (target->windowClass->style & CS_DBLCLKS) != 0 &&
                            Pointer::Instance().IsDoubleClick(target->handle, messages.down, event.position,
                                                              event.time);
            t.message.message = t.doubleClick ? messages.doubleClick : messages.down;
            break;
        case InputEvent::Kind::Release:
            t.message.message = messages.up;
            break;
        default:
            t.message.message = WM_MOUSEMOVE;
            break;
        }
        // Mouse messages carry client coordinates: a pointer at (130, 90) over a client area that
        // starts at (100, 50) gives (30, 40). With a capture the result can be negative.
        const POINT origin = tree.ClientOrigin(target);
        t.message.hwnd = target->handle;
        t.message.wParam = event.keys;
        t.message.lParam = MAKELPARAM(event.position.x - origin.x, event.position.y - origin.y);
        return t;
    }
    // Keys go to the focus window, or as system keys to the active window when no
    // window has the focus. Alt (its release too) and F10 are system keys themselves.
    const bool down = event.kind == InputEvent::Kind::KeyDown;
    Window *target = tree.Find(Activation::Instance().Focus());
    const bool system = event.alt || event.virtualKey == VK_MENU || event.virtualKey == VK_F10 || target == nullptr;
    if (target == nullptr)
        target = tree.Find(Activation::Instance().Active());
    if (target == nullptr)
        return std::nullopt;
    t.message.hwnd = target->handle;
    t.message.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    t.message.wParam = event.virtualKey;
    // Examples: a first press without Alt gives 0x00000001, its auto-repeat 0x40000001, its
    // release 0xC0000001, and a first press with Alt 0x20000001.
    DWORD bits = 1; // repeat count
    if (event.alt)
        bits |= 1u << 29;
    if (!down || event.repeat)
        bits |= 1u << 30; // the key was down before
    if (!down)
        bits |= 1u << 31;
    t.message.lParam = static_cast<LPARAM>(bits);
    return t;
}

bool InputQueue::Retrieve(MSG &out, const MessageFilter &filter, bool remove)
{
    for (std::size_t i = 0; i < m_events.size();) {
        if (m_events[i].kind == InputEvent::Kind::Leave) {
            // The pointer left the desktop window: only the leave tracking cares.
            if (i == 0) {
                // A Leave is handled only once it is the oldest event, so that events the filter
                // has held back before it keep their place. It makes no message and is consumed by
                // a peek too.
                m_events.pop_front();
                Pointer::Instance().CheckLeave(nullptr);
            } else {
                ++i;
            }
            continue;
        }
        const auto translation = Translate(m_events[i]);
        if (!translation) {
            m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!filter.Accepts(translation->message)) {
            ++i;
            continue;
        }
        // A peek stops here, before Deliver: no key state changes and nothing is sent, so the
        // message can still be swallowed when it is removed later.
        if (!remove) {
            out = translation->message;
            return true;
        }
        // Taken out before anything is sent, since a window procedure may retrieve
        // messages itself.
        const InputEvent event = m_events[i];
        m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(i));
        if (Deliver(event, *translation)) {
            out = translation->message;
            return true;
        }
        // The messages sent by Deliver may have added or removed events, so the index means
        // nothing any more and the scan starts over from the oldest event.
        i = 0;
    }
    return false;
}

// Brings the state up to date and sends the retrieval messages for an event already taken out.
// False means its message was swallowed or its window is gone; the event is then lost and Retrieve
// moves on.
bool InputQueue::Deliver(const InputEvent &event, const Translation &t)
{
    auto &tree = WindowTree::Instance();
    auto &keyboard = Keyboard::Instance();
    if (!IsPointerEvent(event)) {
        keyboard.SetSync(event.virtualKey, event.kind == InputEvent::Kind::KeyDown);
        return true;
    }
    auto &pointer = Pointer::Instance();
    const HWND target = t.message.hwnd;
    const UINT message = t.message.message;
    pointer.CheckLeave(HoveredWindow(event.position));
    if (event.kind != InputEvent::Kind::Move) {
        const bool down = event.kind == InputEvent::Kind::Press;
        // Button state changes even if the message is swallowed further down, so GetKeyState stays
        // in step with the presses and releases taken out.
        keyboard.SetSync(MessagesOf(event.button).virtualKey, down);
        if (down)
            pointer.NoteClick(target, MessagesOf(event.button).down, event.position, event.time, t.doubleClick);
    }
    if (t.captured)
        return true;

    // The window is asked only when the tree's own hit test says client area; any other code is
    // used as it is. WM_NCHITTEST takes screen coordinates, unlike the mouse message.
    LRESULT code = t.hitCode;
    if (code == HTCLIENT)
        code = SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(event.position.x, event.position.y));
    if (tree.Find(target) == nullptr)
        return false;
    if (code == HTERROR || code == HTNOWHERE || code == HTTRANSPARENT) {
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(code, message));
        return false;
    }
    bool eaten = false;
    if (event.kind == InputEvent::Kind::Press) {
        Window *top = tree.TopLevelOf(tree.Find(target));
        // The handle is copied because WM_MOUSEACTIVATE may destroy the top-level window and leave
        // the pointer dangling.
        const HWND topHandle = top->handle;
        if (topHandle != Activation::Instance().Active()) {
            const LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topHandle),
                                                MAKELPARAM(code, message));
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && tree.Find(topHandle) != nullptr)
                Activation::Instance().Activate(topHandle, WA_CLICKACTIVE);
            // Eating the click is separate from activating: MA_NOACTIVATEANDEAT drops the press
            // without activating, MA_NOACTIVATE does neither. WM_SETCURSOR is still sent for an
            // eaten press.
            eaten = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    if (tree.Find(target) == nullptr)
        return false;
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(code, message));
    return !eaten && tree.Find(target) != nullptr;
}

} // namespace platform::user
