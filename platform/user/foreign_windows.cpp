#include "user/foreign_windows.h"

#include "sdl/event_pump.h"
#include "user/window_tree.h"
#include "win32.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform::user {

namespace {

constexpr std::uint32_t kMagic = 0x56574E44; // identifies the layer's requests
constexpr auto kAnswerTimeout = std::chrono::seconds(2);
constexpr int kSocketTimeoutSeconds = 3;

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

// The user's own runtime folder, or a private folder of the user's under /tmp.
std::string RuntimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info{};
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
        return runtime;
    const std::string folder = "/tmp/vellumora-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    return folder;
}

std::string SocketPath(long process)
{
    const std::string folder = RuntimeFolder();
    if (folder.empty())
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
    const timeval timeout{kSocketTimeoutSeconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

LONG_PTR Run(ForeignWindows::Request request, HWND window, LONG_PTR argument)
{
    using Request = ForeignWindows::Request;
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
        return EnableWindow(window, static_cast<BOOL>(argument));
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

} // namespace

ForeignWindows &ForeignWindows::Instance()
{
    static ForeignWindows windows;
    return windows;
}

ForeignWindows::~ForeignWindows()
{
    if (m_listener < 0)
        return;
    m_stopping.store(true);
    shutdown(m_listener, SHUT_RDWR);
    {
        // Whoever still waits gets no answer.
        std::lock_guard lock(m_lock);
        for (auto &pending : m_pending)
            pending->answer.set_value(Answer{0, ERROR_INVALID_WINDOW_HANDLE});
        m_pending.clear();
    }
    if (m_thread.joinable())
        m_thread.join();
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
    const int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    // A socket left by an ended process that had the same id.
    unlink(m_path.c_str());
    if (bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        listen(listener, 4) != 0) {
        std::fprintf(stderr, "Vellumora: other copies cannot reach this one: %s\n", std::strerror(errno));
        close(listener);
        return;
    }
    chmod(m_path.c_str(), 0600);
    m_listener = listener;
    m_thread = std::thread([this] { AnswerConnections(); });
}

void ForeignWindows::AnswerConnections()
{
    while (!m_stopping.load()) {
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // the listener was shut down
        }
        SetTimeouts(connection);
        WireRequest request{};
        if (recv(connection, &request, sizeof(request), 0) == static_cast<ssize_t>(sizeof(request)) &&
            request.magic == kMagic) {
            auto pending = std::make_shared<Pending>();
            pending->request = static_cast<Request>(request.request);
            pending->window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.window));
            pending->argument = static_cast<LONG_PTR>(request.argument);
            auto answer = pending->answer.get_future();
            {
                std::lock_guard lock(m_lock);
                if (m_stopping.load()) {
                    close(connection);
                    return;
                }
                m_pending.push_back(pending);
            }
            sdl::EventPump::Instance().Wake();
            if (answer.wait_for(kAnswerTimeout) == std::future_status::ready) {
                const Answer got = answer.get();
                const WireAnswer wire{static_cast<std::int64_t>(got.result), got.error, 0};
                send(connection, &wire, sizeof(wire), MSG_NOSIGNAL);
            }
        }
        close(connection);
    }
}

void ForeignWindows::Serve()
{
    std::unique_lock lock(m_lock);
    // Called on every pass of the message loop: nothing is made while nothing waits.
    if (m_pending.empty())
        return;
    std::deque<std::shared_ptr<Pending>> arrived;
    arrived.swap(m_pending);
    lock.unlock();
    for (auto &pending : arrived) {
        SetLastError(0);
        const LONG_PTR result = Run(pending->request, pending->window, pending->argument);
        pending->answer.set_value(Answer{result, GetLastError()});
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
