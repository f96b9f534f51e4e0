// GetStdHandle: the process's standard streams as file handles. Each is made once, over
// a copy of its descriptor, so that closing the handle leaves the stream to the rest of
// the process (the C library's own writes, for one).
#include "kernel/file_object.h"

#include <array>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>

using namespace platform::kernel;

HANDLE WINAPI GetStdHandle(DWORD nStdHandle)
{
    struct Stream {
        DWORD id;
        int descriptor;
        DWORD access;
    };
    static constexpr std::array<Stream, 3> kStreams{{
        {STD_INPUT_HANDLE, 0, GENERIC_READ},
        {STD_OUTPUT_HANDLE, 1, GENERIC_WRITE},
        {STD_ERROR_HANDLE, 2, GENERIC_WRITE},
    }};
    static std::mutex lock;
    static std::array<HANDLE, kStreams.size()> handles{};

    for (std::size_t i = 0; i < kStreams.size(); ++i) {
        const Stream &stream = kStreams[i];
        if (stream.id != nStdHandle)
            continue;
        std::lock_guard guard(lock);
        if (handles[i] != nullptr)
            return handles[i];
        struct stat info {};
        if (fstat(stream.descriptor, &info) != 0)
            return nullptr;
        const int copy = fcntl(stream.descriptor, F_DUPFD_CLOEXEC, 3);
        if (copy < 0)
            return nullptr;
        handles[i] = InsertHandle(std::make_shared<FileObject>(copy, stream.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                               info.st_dev, info.st_ino));
        return handles[i];
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
}
