// CreateFileA, ReadFile, WriteFile, SetFilePointer, GetFileSize, GetFileType,
// SetEndOfFile and FlushFileBuffers over POSIX descriptors. Sharing modes are checked
// among the files this process has open.
#include "kernel/file_access.h"
#include "kernel/file_object.h"
#include "kernel/system_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::kernel {
namespace {

// Carries the Win32 file calls over to POSIX descriptors and keeps a process-wide list of open
// files to judge sharing modes. CreateFileA opens a descriptor, checks it, truncates if asked, and
// only then hands it to a FileObject, which enters itself in the list and later leaves it and
// closes the descriptor. ReadFile and WriteFile pass through TransferFile, which finds the handle,
// checks its access and runs ReadAll or WriteAll. The descriptor's own offset serves as the file
// pointer, so no position is stored here. The lock covers the list only, not reads, writes or
// seeks.
struct OpenFiles {
    std::mutex lock;
    // Pointers without ownership: the constructor of FileObject adds each one and its destructor
    // erases it, so an entry may be followed only while the lock is held.
    std::vector<const FileObject *> files;
};

OpenFiles &Registry()
{
    // Allocated once and never deleted, so a FileObject destroyed during process exit still finds
    // a valid list and lock.
    static auto *registry = new OpenFiles;
    return *registry;
}

// Looks only at the two generic access bits. GENERIC_WRITE alone gives O_WRONLY, while no data
// access with OPEN_EXISTING gives O_PATH.
int OpenFlags(DWORD access, DWORD disposition)
{
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    if (read && write)
        return O_RDWR;
    if (write)
        return O_WRONLY;
    // Without data access only the size and attributes are asked for; a file that may
    // have to be created needs a real open.
    if (read || disposition != OPEN_EXISTING)
        return O_RDONLY;
    // An O_PATH descriptor needs no permission on the file itself and still answers fstat, which
    // is enough for size and type queries.
    return O_PATH;
}

// Opens the path as the disposition asks. Returns the descriptor, or -1 with errno;
// existed tells whether the file was there before.
int OpenByDisposition(const std::string &path, int flags, DWORD disposition, mode_t mode,
                      bool &existed)
{
    // Never wait in open(): a FIFO or a device at the name must not hang the caller.
    // Regular files are made blocking again once opened (CreateFileA).
    flags |= O_CLOEXEC | O_NONBLOCK;
    // A second turn happens only when the exclusive create reports an existing name and the plain
    // open then reports none.
    for (;;) {
        switch (disposition) {
        case CREATE_NEW:
            // A name that exists in any form, a dangling link included, is refused.
            existed = false;
            return open(path.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        case OPEN_EXISTING:
        case TRUNCATE_EXISTING:
            existed = true;
            return open(path.c_str(), flags);
        case CREATE_ALWAYS:
        case OPEN_ALWAYS: {
            // O_EXCL is what reveals whether this call made the file; O_CREAT alone would succeed
            // either way and leave existed unknown.
            const int created = open(path.c_str(), flags | O_CREAT | O_EXCL, mode);
            if (created >= 0 || errno != EEXIST) {
                existed = false;
                return created;
            }
            // O_TRUNC is left out on purpose: CreateFileA may still refuse the open, and the old
            // contents must survive that.
            const int opened = open(path.c_str(), flags);
            if (opened >= 0 || errno != ENOENT) {
                existed = true;
                return opened;
            }
            break; // removed in between: try again
        }
        default:
            // Sets errno so that the caller can handle an unknown disposition like a failed
            // open().
            errno = EINVAL;
            return -1;
        }
    }
}

// Repeats short reads until count is reached or the file ends. With 60 bytes left and 100 asked
// for, the first read brings 60, the next returns 0, and the result is true with done at 60. A
// null offset reads at the descriptor's position and advances it; pread leaves that position
// alone.
bool ReadAll(int descriptor, BYTE *buffer, DWORD count, DWORD &done, const std::int64_t *offset)
{
    done = 0;
    while (done < count) {
        const ssize_t got = offset ? pread(descriptor, buffer + done, count - done, *offset + done)
                                   : read(descriptor, buffer + done, count - done);
        // A signal arrived before anything was moved, so the same request is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        // End of file is a success; the caller learns of it from the short count.
        if (got == 0)
            break;
        done += static_cast<DWORD>(got);
    }
    return true;
}

// Continues after a partial write: if 60 of 100 bytes are accepted, the next turn writes 40 from
// buffer + 60, and with an offset of 4096 it writes them at 4156.
bool WriteAll(int descriptor, const BYTE *buffer, DWORD count, DWORD &done, const std::int64_t *offset)
{
    done = 0;
    while (done < count) {
        const ssize_t put = offset ? pwrite(descriptor, buffer + done, count - done, *offset + done)
                                   : write(descriptor, buffer + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        done += static_cast<DWORD>(put);
    }
    return true;
}

std::int64_t OverlappedOffset(const OVERLAPPED &overlapped)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // OffsetHigh 1 with Offset 16 gives 4294967312.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(overlapped.OffsetHigh) << 32) |
                                     overlapped.Offset);
}

// The open file behind the handle if it was opened for the access `allowed` asks;
// otherwise null, with ERROR_ACCESS_DENIED for a file opened without that access.
std::shared_ptr<FileObject> FindFileAllowing(HANDLE handle, bool (FileObject::*allowed)() const)
{
    auto file = FindHandleOf<FileObject>(handle);
    if (file && !((*file).*allowed)()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// The frame ReadFile and WriteFile share: the handle and its access, the count reported
// (0 on every failure), and an overlapped transfer at its own offset, which leaves the
// file pointer just after what it moved.
template <typename Byte>
BOOL TransferFile(HANDLE handle, bool (FileObject::*allowed)() const,
                  bool (*transfer)(int, Byte *, DWORD, DWORD &, const std::int64_t *), Byte *buffer,
                  DWORD count, LPDWORD transferred, LPOVERLAPPED overlapped)
{
    // Cleared before the handle is looked up, so the early return below also reports zero bytes.
    if (transferred)
        *transferred = 0;
    // The shared pointer keeps the descriptor open until the transfer ends, even if the handle is
    // closed on another thread meanwhile.
    const auto file = FindFileAllowing(handle, allowed);
    if (!file)
        return FALSE;
    const std::int64_t offset = overlapped ? OverlappedOffset(*overlapped) : 0;
    DWORD done = 0;
    const bool ok = transfer(file->Descriptor(), buffer, count, done, overlapped ? &offset : nullptr);
    // pread and pwrite do not move the file pointer, so it is set by hand: 100 bytes moved at
    // offset 4096 leave it at 4196.
    if (overlapped)
        lseek(file->Descriptor(), offset + done, SEEK_SET);
    if (transferred)
        *transferred = done;
    return ok ? TRUE : FALSE;
}

} // namespace

FileObject::FileObject(int descriptor, DWORD access, DWORD share, dev_t device, ino_t inode)
    : m_descriptor(descriptor), m_access(access), m_share(share), m_device(device), m_inode(inode)
{
    auto &registry = Registry();
    const std::lock_guard guard(registry.lock);
    // The members are already initialised here, so another thread that takes the lock next sees
    // complete access and sharing values.
    registry.files.push_back(this);
}

// Leaves the list before closing. Once the descriptor is closed, the system may give a deleted
// file's inode number to a new file, which would then match a stale entry. The inner block
// releases the lock before close() runs.
FileObject::~FileObject()
{
    {
        auto &registry = Registry();
        const std::lock_guard guard(registry.lock);
        std::erase(registry.files, this);
    }
    close(m_descriptor);
}

bool FileObject::ConflictsWithOpenFiles(dev_t device, ino_t inode, DWORD access, DWORD share)
{
    auto &registry = Registry();
    const std::lock_guard guard(registry.lock);
    return std::any_of(registry.files.begin(), registry.files.end(), [&](const FileObject *file) {
        // Files are matched by device and inode, so hard links and different spellings of a path
        // count as the same file.
        if (file->m_device != device || file->m_inode != inode)
            return false;
        // Each side must share what the other side uses.
        const bool refusedByOld = ((access & GENERIC_READ) && !(file->m_share & FILE_SHARE_READ)) ||
                                  ((access & GENERIC_WRITE) && !(file->m_share & FILE_SHARE_WRITE));
        // The same test in the other direction: an open that shares nothing is refused while an
        // earlier one reads or writes. Asking for no data access does not exempt the new open from
        // this half.
        const bool refusedByNew = ((file->m_access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
                                  ((file->m_access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE));
        return refusedByOld || refusedByNew;
    });
}

} // namespace platform::kernel

// Checks the arguments before touching the disk, then opens, then checks the opened file. The
// security attributes and the template handle are ignored. Until InsertHandle is reached, every
// failure after the open must close the descriptor itself.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE)
{
    using namespace platform::kernel;
    if (lpFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (*lpFileName == '\0') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const bool wantsWrite = (dwDesiredAccess & GENERIC_WRITE) != 0;
    if (dwCreationDisposition == TRUNCATE_EXISTING && !wantsWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const auto path = ToPosixPath(lpFileName);
    // Applies only to a file this call creates, less the umask. Even with 0444 the creating
    // descriptor can write, because POSIX checks permissions at open time.
    const mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    bool existed = false;
    int descriptor = OpenByDisposition(path, OpenFlags(dwDesiredAccess, dwCreationDisposition), dwCreationDisposition,
                                       mode, existed);
    if (descriptor < 0) {
        // Copied at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else
            SetLastErrorFromPathErrno(error, path);
        return INVALID_HANDLE_VALUE;
    }

    struct stat status {};
    fstat(descriptor, &status);
    // The first reason that matches wins: folder, read-only, then sharing. The read-only test
    // needs existed, otherwise a file just created with FILE_ATTRIBUTE_READONLY and write access
    // would be refused to its own creator.
    DWORD refusal = ERROR_SUCCESS;
    if (S_ISDIR(status.st_mode))
        refusal = ERROR_ACCESS_DENIED; // a folder is not opened as a file
    else if (existed && S_ISREG(status.st_mode) && IsReadOnly(path, status) &&
             (wantsWrite || dwCreationDisposition == CREATE_ALWAYS))
        refusal = ERROR_ACCESS_DENIED;
    else if (FileObject::ConflictsWithOpenFiles(status.st_dev, status.st_ino, dwDesiredAccess, dwShareMode))
        refusal = ERROR_SHARING_VIOLATION;
    if (refusal != ERROR_SUCCESS) {
        close(descriptor);
        SetLastError(refusal);
        return INVALID_HANDLE_VALUE;
    }

    if (S_ISREG(status.st_mode))
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);

    // Truncate only now that the open is certain to succeed; CREATE_ALWAYS replaces the
    // contents whatever access was asked for.
    if (existed && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING) &&
        (wantsWrite ? ftruncate(descriptor, 0) : truncate(path.c_str(), 0)) != 0) {
        const int error = errno;
        close(descriptor);
        SetLastErrorFromErrno(error);
        return INVALID_HANDLE_VALUE;
    }

    // From here the FileObject owns the descriptor and closes it when the last reference goes.
    const HANDLE handle = InsertHandle(std::make_shared<FileObject>(descriptor, dwDesiredAccess, dwShareMode,
                                                                    status.st_dev, status.st_ino));
    // The call has succeeded either way; the code tells the caller whether the file was opened or
    // newly made.
    if (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped)
{
    using namespace platform::kernel;
    // The transfer is finished when the call returns; lpOverlapped supplies only the offset.
    return TransferFile(hFile, &FileObject::CanRead, ReadAll, static_cast<BYTE *>(lpBuffer),
                        nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped);
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    using namespace platform::kernel;
    return TransferFile(hFile, &FileObject::CanWrite, WriteAll, static_cast<const BYTE *>(lpBuffer),
                        nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped);
}

// Works out an absolute 64-bit target first and moves only after the range checks, so a refused
// call leaves the pointer where it was. With a high part, both halves form one signed value: high
// -1 and low 0xFFFFFFF0 mean -16.
DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod)
{
    using namespace platform::kernel;
    const auto file = FindHandleOf<FileObject>(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    // Without the high part the distance is a signed 32-bit value.
    const std::int64_t distance =
        lpDistanceToMoveHigh
            ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                        static_cast<DWORD>(lDistanceToMove))
            : lDistanceToMove;
    const int descriptor = file->Descriptor();
    std::int64_t base = 0;
    switch (dwMoveMethod) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = lseek(descriptor, 0, SEEK_CUR);
        break;
    // The size comes from fstat, not from a seek to the end, which would move the pointer before
    // the target is checked.
    case FILE_END: {
        struct stat status {};
        fstat(descriptor, &status);
        base = status.st_size;
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const std::int64_t target = base + distance;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high part the caller could not receive the upper half. Position 0xFFFFFFFF still
    // passes; 0x100000000 is refused.
    if (!lpDistanceToMoveHigh && target > std::numeric_limits<DWORD>::max()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A target past the end is accepted for a regular file, which grows only when something is
    // written there or SetEndOfFile is called.
    if (lseek(descriptor, target, SEEK_SET) < 0) {
        SetLastErrorFromErrno(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<std::uint64_t>(target) >> 32);
    // A position whose low part is 0xFFFFFFFF is told from a failure by the cleared code.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(target);
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    using namespace platform::kernel;
    const auto file = FindHandleOf<FileObject>(hFile);
    if (!file)
        return INVALID_FILE_SIZE;
    struct stat status {};
    if (fstat(file->Descriptor(), &status) != 0) {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    // Split into halves for the caller: 5368709120 bytes is 0x140000000, so the high part is 1 and
    // the result 0x40000000.
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    // A size whose low half equals INVALID_FILE_SIZE can be told from a failure only by this
    // cleared code.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

DWORD WINAPI GetFileType(HANDLE hFile)
{
    using namespace platform::kernel;
    const auto file = FindHandleOf<FileObject>(hFile);
    if (!file)
        return FILE_TYPE_UNKNOWN;
    struct stat status {};
    if (fstat(file->Descriptor(), &status) != 0) {
        SetLastErrorFromErrno(errno);
        return FILE_TYPE_UNKNOWN;
    }
    SetLastError(NO_ERROR);
    if (S_ISCHR(status.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return FILE_TYPE_PIPE;
    // Whatever is left counts as disk, block devices and folders included.
    return FILE_TYPE_DISK;
}

// Cuts or extends the file to the current pointer, which itself stays put. With the pointer at
// 100, a 60-byte file gains 40 zero bytes.
BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    using namespace platform::kernel;
    const auto file = FindFileAllowing(hFile, &FileObject::CanWrite);
    if (!file)
        return FALSE;
    // A seek by zero from the current position only reports it.
    const off_t end = lseek(file->Descriptor(), 0, SEEK_CUR);
    if (end < 0 || ftruncate(file->Descriptor(), end) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    using namespace platform::kernel;
    const auto file = FindFileAllowing(hFile, &FileObject::CanWrite);
    if (!file)
        return FALSE;
    // WriteFile keeps no buffer of its own, so only the system's cached data has to reach the
    // device, and fsync waits for that.
    if (fsync(file->Descriptor()) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}
