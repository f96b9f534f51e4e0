// The desktop's events: SDL's event queue read on the user-interface thread and
// handed to the user area (user/desktop_events.h) as pointer, key, focus and close
// events. A thread that posts a message to a waiting queue wakes it through here.
#pragma once

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace platform::sdl {

class EventPump {
public:
    static EventPump &Instance();

    // Hands every waiting event on; nothing before SDL has started.
    void Pump();
    // Blocks until the desktop has an event or Wake is called, then pumps.
    void Wait();
    // Any thread.
    void Wake();

private:
    EventPump() = default;
    bool Start();
    void Dispatch(const SDL_Event &event);

    std::atomic<std::uint32_t> m_wakeEvent{0};
    std::atomic<bool> m_wakePending{false};
    // The desktop's focus went to a window of this process other than the screen's.
    bool m_focusWithOwnWindow = false;
};

} // namespace platform::sdl
