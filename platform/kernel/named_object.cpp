#include "kernel/named_object.h"

#include "kernel/runtime_folder.h"
#include "kernel/system_error.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::kernel {
namespace {

// The objects of this process by name, so that every handle of one name in this
// process reaches one object. The lock also serialises this process's own takers.
struct Names {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<NamedObject>> objects;
};

Names &ProcessNames()
{
    static auto *names = new Names;
    return *names;
}

int LockFile(int descriptor, int operation)
{
    int result;
    do
        result = flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// A file of the runtime folder, created when asked; never through a link, and only a
// regular file, so that nothing planted under the name is truncated, sized or locked.
int OpenNameFile(const std::string &path, bool mayCreate)
{
    const int descriptor =
        open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (mayCreate ? O_CREAT : 0), 0600);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        errno = EACCES;
        return -1;
    }
    return descriptor;
}

// The exclusive lock that serialises taking and dropping names between processes.
// Opened afresh each time, so that a forked child never shares it with its parent.
class NamespaceGuard {
public:
    explicit NamespaceGuard(const std::string &folder)
        : m_descriptor(OpenNameFile(folder + "/vellumora-names.lock", true))
    {
        if (m_descriptor >= 0 && LockFile(m_descriptor, LOCK_EX) != 0) {
            close(m_descriptor);
            m_descriptor = -1;
        }
        if (m_descriptor < 0)
            SetLastErrorFromErrno(errno);
    }
    ~NamespaceGuard()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    NamespaceGuard(const NamespaceGuard &) = delete;
    NamespaceGuard &operator=(const NamespaceGuard &) = delete;

    bool Held() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

const char *KindTag(NameKind kind)
{
    return kind == NameKind::Mutex ? "mutex" : "section";
}

// The file name for an object name: letters, digits, '-', '_' and '.' as they are,
// every other byte as %XX.
std::string EncodeName(const std::string &name)
{
    std::string encoded;
    for (const unsigned char character : name) {
        if (std::isalnum(character) || character == '-' || character == '_' || character == '.') {
            encoded += static_cast<char>(character);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", character);
            encoded += escape;
        }
    }
    return encoded;
}

// True when some process holds the name's file (its shared lock stops an exclusive one).
bool IsHeld(const std::string &path)
{
    const int descriptor = OpenNameFile(path, false);
    if (descriptor < 0)
        return false;
    const bool held = LockFile(descriptor, LOCK_EX | LOCK_NB) != 0;
    close(descriptor);
    return held;
}

} // namespace

NameHold::NameHold(std::string folder, std::string path, int descriptor)
    : m_folder(std::move(folder)), m_path(std::move(path)), m_descriptor(descriptor)
{
}

NameHold::~NameHold()
{
    const NamespaceGuard guard(m_folder);
    // Nobody else can take the name while the guard is held, so when the exclusive lock
    // is granted this was the last holder and the file can go.
    if (guard.Held() && LockFile(m_descriptor, LOCK_EX | LOCK_NB) == 0)
        unlink(m_path.c_str());
    close(m_descriptor);
}

std::shared_ptr<NamedObject> AcquireName(NameKind kind, const char *name, bool mayCreate, bool &existed,
                                         const PrepareName &prepare, const MakeNamed &make)
{
    // "Global\" and "Local\" name the one namespace there is here.
    std::string key(name);
    for (const char *prefix : {"Global\\", "Local\\"}) {
        if (key.starts_with(prefix)) {
            key.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    }
    if (key.find('\\') != std::string::npos) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }

    auto &names = ProcessNames();
    const std::lock_guard processGuard(names.lock);
    if (const auto found = names.objects.find(key); found != names.objects.end())
        if (auto known = found->second.lock()) {
            if (known->Kind() != kind) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            existed = true;
            return known;
        }

    std::string folder;
    if (!FindRuntimeFolder(folder))
        return nullptr;
    const auto encoded = EncodeName(key);
    if (encoded.size() > 200) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    const auto pathOf = [&](NameKind which) {
        return folder + "/vellumora-" + KindTag(which) + "-" + encoded;
    };
    const auto path = pathOf(kind);

    // Declared before the guard so that a hold given up on failure is dropped after
    // the guard is released (dropping one takes the guard).
    std::unique_ptr<NameHold> hold;
    bool created = false;
    {
        const NamespaceGuard guard(folder);
        if (!guard.Held())
            return nullptr;
        if (IsHeld(pathOf(kind == NameKind::Mutex ? NameKind::Section : NameKind::Mutex))) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        const int descriptor = OpenNameFile(path, mayCreate);
        if (descriptor < 0) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
        hold = std::make_unique<NameHold>(folder, path, descriptor);
        // An exclusive lock granted means nobody holds the name: the file is new or
        // left behind by a process that ended.
        created = LockFile(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (created && !mayCreate) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return nullptr; // the hold removes the stale file
        }
        if (LockFile(descriptor, LOCK_SH) != 0) {
            SetLastErrorFromErrno(errno);
            return nullptr;
        }
        if (prepare && !prepare(descriptor, created))
            return nullptr;
    }

    auto object = make(std::move(hold), created);
    names.objects[key] = object;
    std::erase_if(names.objects, [](const auto &entry) { return entry.second.expired(); });
    existed = !created;
    return object;
}

} // namespace platform::kernel
