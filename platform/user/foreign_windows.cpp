#include "user/foreign_windows.h"

#include "kernel/runtime_folder.h"
#include "sdl/event_pump.h"
#include "user/window_tree.h"
#include "win32.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform::user {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kMagic = 0x56574E44; // identifies the layer's requests
constexpr int kAskTimeoutSeconds = 3;
// A peer has this long after connecting to send its request; the listener never waits
// on one peer, and a peer that says nothing loses its place.
constexpr auto kRequestTimeout = std::chrono::seconds(1);
// Connections open at once, waiting or being answered; beyond it the one waiting
// longest for its request makes room for the newcomer.
constexpr std::size_t kMostConnections = 16;

struct WireRequest {
    std::uint32_t magic;
    std::uint32_t request;
    std::uint32_t window; // handles are 32-bit values
    std::uint32_t reserved;
    std::int64_t argument;
};
struct WireAnswer {
    std::int64_t result;
    std::uint32_t error;
    std::uint32_t reserved;
};

std::string SocketPath(long process)
{
    std::string folder;
    if (!kernel::FindRuntimeFolder(folder))
        return {};
    return folder + "/vellumora-windows-" + std::to_string(process);
}

bool FillAddress(const std::string &path, sockaddr_un &address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    path.copy(address.sun_path, path.size());
    return true;
}

void SetTimeouts(int socket)
{
    const timeval timeout{kAskTimeoutSeconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

// Only a process of the same user may ask; the private folder already keeps others
// out, this also holds where the socket is reached some other way.
bool IsSameUser(int connection)
{
    ucred peer{};
    socklen_t length = sizeof(peer);
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

// What a second copy asks of the first: the questions, and to restore it.
bool IsAllowed(ForeignWindows::Request request, LONG_PTR argument)
{
    using Request = ForeignWindows::Request;
    switch (request) {
    case Request::IsWindow:
    case Request::IsIconic:
    case Request::IsVisible:
    case Request::IsEnabled:
    case Request::SetForeground:
        return true;
    case Request::Show:
        return argument == SW_RESTORE;
    case Request::Enable:
        return false;
    }
    return false;
}

bool IsQuestion(ForeignWindows::Request request)
{
    using Request = ForeignWindows::Request;
    return request == Request::IsWindow || request == Request::IsIconic || request == Request::IsVisible ||
           request == Request::IsEnabled;
}

// Restoring and raising reach only the process's own unowned top-level windows, the
// kind of window a second copy finds in the shared cell.
bool IsMainWindow(HWND window)
{
    auto &tree = WindowTree::Instance();
    const Window *w = tree.Find(window);
    return w != nullptr && tree.IsTopLevel(w) && w->owner == nullptr;
}

LONG_PTR Run(ForeignWindows::Request request, HWND window, LONG_PTR argument)
{
    using Request = ForeignWindows::Request;
    if (!IsQuestion(request) && IsWindow(window) && !IsMainWindow(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    switch (request) {
    case Request::IsWindow:
        return IsWindow(window);
    case Request::IsIconic:
        return IsIconic(window);
    case Request::IsVisible:
        return IsWindowVisible(window);
    case Request::IsEnabled:
        return IsWindowEnabled(window);
    case Request::Show:
        return ShowWindow(window, static_cast<int>(argument));
    case Request::SetForeground:
        return SetForegroundWindow(window);
    case Request::Enable:
        break;
    }
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
}

// A peer connected and not yet heard: its socket and when it must have asked by.
struct Waiting {
    int connection;
    Clock::time_point deadline;
};

} // namespace

ForeignWindows::Pending::Pending(int connection, Request request, HWND window, LONG_PTR argument)
    : connection(connection), request(request), window(window), argument(argument)
{
}

ForeignWindows::Pending::~Pending()
{
    close(connection);
}

void ForeignWindows::Pending::Reply(const Answer &answer) const
{
    // One small packet into a socket nothing else was written to: it never has to wait,
    // and a peer gone meanwhile only loses its answer.
    const WireAnswer wire{static_cast<std::int64_t>(answer.result), answer.error, 0};
    send(connection, &wire, sizeof(wire), MSG_NOSIGNAL | MSG_DONTWAIT);
}

ForeignWindows &ForeignWindows::Instance()
{
    static ForeignWindows windows;
    return windows;
}

ForeignWindows::~ForeignWindows()
{
    if (m_listener < 0)
        return;
    const std::uint64_t one = 1;
    if (write(m_stop, &one, sizeof(one)) != sizeof(one))
        std::fprintf(stderr, "Vellumora: the listener for other copies could not be stopped\n");
    if (m_thread.joinable())
        m_thread.join();
    // Whoever still waits gets no answer: its connection closes.
    m_pending.clear();
    close(m_stop);
    close(m_listener);
    unlink(m_path.c_str());
}

void ForeignWindows::Listen()
{
    if (m_listener >= 0)
        return;
    m_path = SocketPath(static_cast<long>(getpid()));
    sockaddr_un address{};
    if (!FillAddress(m_path, address))
        return;
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    // A socket left by an ended process that had the same id.
    unlink(m_path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        std::fprintf(stderr, "Vellumora: other copies cannot reach this one: %s\n", std::strerror(errno));
        close(listener);
        return;
    }
    chmod(m_path.c_str(), 0600);
    m_stop = eventfd(0, EFD_CLOEXEC);
    if (m_stop < 0) {
        close(listener);
        unlink(m_path.c_str());
        return;
    }
    m_listener = listener;
    m_thread = std::thread([this] { AnswerConnections(); });
}

void ForeignWindows::Hand(std::unique_ptr<Pending> pending)
{
    {
        std::lock_guard lock(m_lock);
        m_pending.push_back(std::move(pending));
        m_arrived.store(true);
    }
    sdl::EventPump::Instance().Wake();
}

// Reads the request a connection has sent, if it has, and hands it on or refuses it.
// Returns false while nothing has arrived yet; otherwise the connection is dealt with.
bool ForeignWindows::TakeRequest(int connection)
{
    WireRequest wire{};
    const ssize_t got = recv(connection, &wire, sizeof(wire), MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return false;
    if (got != static_cast<ssize_t>(sizeof(wire)) || wire.magic != kMagic) {
        close(connection);
        return true;
    }
    auto pending = std::make_unique<Pending>(connection, static_cast<Request>(wire.request),
                                             reinterpret_cast<HWND>(static_cast<std::uintptr_t>(wire.window)),
                                             static_cast<LONG_PTR>(wire.argument));
    if (IsAllowed(pending->request, pending->argument))
        Hand(std::move(pending));
    else
        pending->Reply(Answer{0, ERROR_ACCESS_DENIED});
    return true;
}

void ForeignWindows::AnswerConnections()
{
    std::vector<Waiting> waiting;
    const auto drop = [&](std::size_t index) {
        close(waiting[index].connection);
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
    };
    for (;;) {
        std::vector<pollfd> watched{{m_stop, POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Waiting &peer : waiting)
            watched.push_back({peer.connection, POLLIN, 0});
        int timeout = -1;
        if (!waiting.empty()) {
            const auto left = waiting.front().deadline - Clock::now();
            timeout = static_cast<int>(
                std::max<long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        }
        if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR)
            break;
        if (watched[0].revents != 0)
            break;

        // From the back, so that the indices still to visit stay where they were.
        for (std::size_t index = waiting.size(); index-- > 0;) {
            if (watched[index + 2].revents != 0 && TakeRequest(waiting[index].connection))
                waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(index));
        }
        const auto now = Clock::now();
        while (!waiting.empty() && waiting.front().deadline <= now)
            drop(0);

        if (watched[1].revents == 0)
            continue;
        for (;;) {
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0)
                break;
            if (!IsSameUser(connection)) {
                close(connection);
                continue;
            }
            // A second copy sends its request as soon as it is connected: usually it is
            // there already, and is taken before any peer that says nothing can crowd it.
            if (TakeRequest(connection))
                continue;
            std::size_t open = waiting.size();
            {
                std::lock_guard lock(m_lock);
                open += m_pending.size();
            }
            if (open >= kMostConnections && waiting.empty()) {
                close(connection);
                continue;
            }
            if (open >= kMostConnections)
                drop(0);
            waiting.push_back({connection, Clock::now() + kRequestTimeout});
        }
    }
    for (const Waiting &peer : waiting)
        close(peer.connection);
}

void ForeignWindows::Serve()
{
    if (!m_arrived.load())
        return;
    std::deque<std::unique_ptr<Pending>> arrived;
    {
        std::lock_guard lock(m_lock);
        arrived.swap(m_pending);
        m_arrived.store(false);
    }
    for (const auto &pending : arrived) {
        SetLastError(0);
        const LONG_PTR result = Run(pending->request, pending->window, pending->argument);
        pending->Reply(Answer{result, GetLastError()});
    }
}

std::optional<ForeignWindows::Answer> ForeignWindows::Ask(HWND window, Request request, LONG_PTR argument)
{
    sockaddr_un address{};
    if (!FillAddress(SocketPath(WindowTree::ProcessOf(window)), address))
        return std::nullopt;
    const int connection = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return std::nullopt;
    SetTimeouts(connection);
    std::optional<Answer> answer;
    const WireRequest wire{kMagic, static_cast<std::uint32_t>(request),
                           static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)), 0,
                           static_cast<std::int64_t>(argument)};
    WireAnswer reply{};
    if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
        send(connection, &wire, sizeof(wire), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(wire)) &&
        recv(connection, &reply, sizeof(reply), 0) == static_cast<ssize_t>(sizeof(reply)))
        answer = Answer{static_cast<LONG_PTR>(reply.result), reply.error};
    close(connection);
    return answer;
}

} // namespace platform::user
