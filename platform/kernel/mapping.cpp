// File mappings: sections over a file, unnamed page-file-backed sections (a memfd)
// and named ones (the name's file in the runtime folder), and their views. A view
// keeps its section, and a section its file, alive after their handles are closed.
#include "kernel/file_object.h"
#include "kernel/named_object.h"
#include "kernel/system_error.h"

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// A view's offset must be a multiple of this: 65536 is accepted, while 4096 fails in MapViewOfFile
// even though mmap itself would take it with 4 KiB pages.
constexpr std::uint64_t kAllocationGranularity = 65536;

// Each constructor sets one of three backings (a file, a memfd or a name's hold) and leaves the
// other two empty; Descriptor relies on that. Size and access are fixed at construction.
class SectionObject : public NamedObject {
public:
    // Over a file: the file stays open as long as the section.
    SectionObject(std::shared_ptr<FileObject> file, std::uint64_t size, bool writable)
        : NamedObject(NameKind::Section, nullptr), m_file(std::move(file)), m_size(size), m_writable(writable)
    {
    }
    // Page-file-backed: memory of its own, or the name's file.
    SectionObject(int memory, std::uint64_t size, bool writable)
        : NamedObject(NameKind::Section, nullptr), m_memory(memory), m_size(size), m_writable(writable)
    {
    }
    SectionObject(std::unique_ptr<NameHold> hold, std::uint64_t size, bool writable)
        : NamedObject(NameKind::Section, std::move(hold)), m_size(size), m_writable(writable)
    {
    }
    ~SectionObject() override
    {
        // Only the memfd is closed here. The other descriptors belong to m_file and to the hold in
        // the base class.
        if (m_memory >= 0)
            close(m_memory);
    }
    // A copy would close the same memfd a second time.
    SectionObject(const SectionObject &) = delete;
    SectionObject &operator=(const SectionObject &) = delete;

    // The descriptor is borrowed: the caller must keep the section alive while using it and must
    // not close it.
    int Descriptor() const
    {
        if (m_file)
            return m_file->Descriptor();
        return m_memory >= 0 ? m_memory : Hold()->Descriptor();
    }
    std::uint64_t Size() const { return m_size; }
    bool Writable() const { return m_writable; }

private:
    std::shared_ptr<FileObject> m_file;
    // -1 means no memfd, since 0 is a valid descriptor.
    int m_memory = -1;
    std::uint64_t m_size;
    bool m_writable;
};

struct Views {
    std::mutex lock;
    // Keyed by the start of the view. The length is kept because munmap needs it, and the pointer
    // is what keeps the section alive once its handle is closed.
    std::map<const void *, std::pair<std::shared_ptr<SectionObject>, std::size_t>> byAddress;
};

Views &MappedViews()
{
    static auto *views = new Views;
    return *views;
}

std::uint64_t Combine(DWORD high, DWORD low)
{
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined. High 1 and low
    // 0x10 give 0x100000010.
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

bool Resize(int descriptor, std::uint64_t size)
{
    // Shrinking drops the bytes past the new size and growing adds zeros. MapNamed uses both:
    // cutting to 0 and then growing wipes old contents that a single resize would keep.
    if (ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

std::uint64_t FileSize(int descriptor)
{
    struct stat status {};
    fstat(descriptor, &status);
    return static_cast<std::uint64_t>(status.st_size);
}

HANDLE MapFile(HANDLE hFile, bool writable, std::uint64_t size)
{
    const auto file = FindHandleOf<FileObject>(hFile);
    if (!file)
        return nullptr;
    // Reading is required even for a writable section, since every view is mapped with PROT_READ.
    if (!file->CanRead() || (writable && !file->CanWrite())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::uint64_t fileSize = FileSize(file->Descriptor());
    if (size == 0) {
        if (fileSize == 0) {
            SetLastError(ERROR_FILE_INVALID);
            return nullptr;
        }
        // Size 0 asks for the whole file as it is now; the section keeps this size if the file
        // grows later.
        size = fileSize;
    } else if (size > fileSize) {
        // A writable section grows its file; a read-only one cannot.
        if (!writable) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (!Resize(file->Descriptor(), size))
            return nullptr;
    }
    const HANDLE handle = InsertHandle(std::make_shared<SectionObject>(file, size, writable));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

HANDLE MapMemory(bool writable, std::uint64_t size)
{
    // The memfd has no path, so it vanishes with its last descriptor or mapping.
    const int memory = memfd_create("vellumora-section", MFD_CLOEXEC);
    if (memory < 0) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    if (!Resize(memory, size)) {
        // No section owns the descriptor yet, so it has to be closed by hand.
        close(memory);
        return nullptr;
    }
    const HANDLE handle = InsertHandle(std::make_shared<SectionObject>(memory, size, writable));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

// A named section: created at the asked size, or joined at the size it has.
HANDLE MapNamed(const char *name, bool mayCreate, bool writable, std::uint64_t size)
{
    bool existed = false;
    // AcquireName runs the first callback before the second, and both share size by reference, so
    // the section is built with the size the first one settled. When this process already has the
    // object, neither runs, and that object keeps its own size and access.
    const auto object = AcquireName(
        NameKind::Section, name, mayCreate, existed,
        [&](int descriptor, bool created) {
            // A new section starts zero-filled, whatever a process that ended left in the file.
            if (created)
                return Resize(descriptor, 0) && Resize(descriptor, size);
            // Joining ignores the size asked for and takes the one the creator gave the file.
            size = FileSize(descriptor);
            return true;
        },
        [&](std::unique_ptr<NameHold> hold, bool) {
            return std::make_shared<SectionObject>(std::move(hold), size, writable);
        });
    if (!object)
        return nullptr;
    const HANDLE handle = InsertHandle(object);
    // Set last, so that a successful call still tells the caller whether it created the section or
    // joined one.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

} // namespace
} // namespace platform::kernel

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                                 DWORD dwMaximumSizeLow, LPCSTR lpName)
{
    using namespace platform::kernel;
    if (flProtect != PAGE_READONLY && flProtect != PAGE_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writable = flProtect == PAGE_READWRITE;
    const std::uint64_t size = Combine(dwMaximumSizeHigh, dwMaximumSizeLow);
    const bool named = lpName != nullptr && *lpName != '\0';
    if (hFile != INVALID_HANDLE_VALUE) {
        // Names are kept for page-file-backed sections only.
        if (named) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return MapFile(hFile, writable, size);
    }
    // Without a file there is nothing to take a default size from.
    if (size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return named ? MapNamed(lpName, true, writable, size) : MapMemory(writable, size);
}

HANDLE WINAPI OpenFileMappingA(DWORD dwDesiredAccess, BOOL, LPCSTR lpName)
{
    using namespace platform::kernel;
    if (lpName == nullptr || *lpName == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writable = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    // The size 0 is never applied: without mayCreate, AcquireName fails before preparing a name
    // nobody holds, and a joined section takes its size from the file.
    const HANDLE handle = MapNamed(lpName, false, writable, 0);
    // Opening reports nothing about whether the object existed: it always did.
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap)
{
    using namespace platform::kernel;
    const auto section = FindHandleOf<SectionObject>(hFileMappingObject);
    if (!section)
        return nullptr;
    // Only this exact value gives a private view. Its writes never reach the section, so a
    // read-only section allows it too.
    const bool copy = dwDesiredAccess == FILE_MAP_COPY;
    const bool write = !copy && (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    if (write && !section->Writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::uint64_t offset = Combine(dwFileOffsetHigh, dwFileOffsetLow);
    if (offset % kAllocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    // The offset is checked first so that the subtraction cannot wrap, and comparing with the
    // remainder avoids overflow in offset plus length. In a section of 100000 bytes, offset 65536
    // leaves 34464: a request for 34464 passes, 34465 is refused, and 0 maps all 34464.
    if (offset >= section->Size() ||
        (dwNumberOfBytesToMap != 0 && dwNumberOfBytesToMap > section->Size() - offset)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const std::size_t length = dwNumberOfBytesToMap != 0 ? dwNumberOfBytesToMap
                                                         : static_cast<std::size_t>(section->Size() - offset);
    const int protection = (write || copy) ? PROT_READ | PROT_WRITE : PROT_READ;
    void *view = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, section->Descriptor(),
                      static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    auto &views = MappedViews();
    const std::lock_guard guard(views.lock);
    views.byAddress[view] = {section, length};
    return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress)
{
    using namespace platform::kernel;
    // Declared outside the block so that a last reference is dropped after the views lock is
    // released; destroying a named section waits for the lock shared between processes.
    std::shared_ptr<SectionObject> released;
    {
        auto &views = MappedViews();
        const std::lock_guard guard(views.lock);
        // Only the address MapViewOfFile returned matches, not one inside the view.
        const auto found = views.byAddress.find(lpBaseAddress);
        if (found == views.byAddress.end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        // Unmapping and erasing happen under one lock. The system may give the freed address to
        // another thread's mmap at once, and that thread's entry must not be added until the old
        // one is gone.
        munmap(const_cast<void *>(lpBaseAddress), found->second.second);
        released = std::move(found->second.first);
        views.byAddress.erase(found);
    }
    return TRUE;
}
