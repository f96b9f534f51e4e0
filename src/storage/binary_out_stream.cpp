#include "storage/binary_out_stream.h"

#include "diag/log.h"
#include "storage/message_exception.h"

#include <limits>

namespace {

// True when an existing target may not be replaced: a folder, or a file the user may
// not write (the system reports both through its attributes).
bool TargetIsProtected(const std::string &path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
}

} // namespace

CBinaryOutStream::CBinaryOutStream(const std::string &path) : m_path(path), m_temporaryPath(path + ".tmp")
{
    const bool protectedTarget = TargetIsProtected(m_path);
    if (!protectedTarget) {
        // A temporary file left by a crash, or anything planted at its name, is removed
        // first; the new one is made only where no name stands, so no link is followed.
        DeleteFileA(m_temporaryPath.c_str());
        if (!m_file.OpenDiskFile(m_temporaryPath.c_str(), GENERIC_WRITE, 0, CREATE_NEW)) {
            // Opened without cutting it: the old contents stay until Commit.
            m_inPlace = m_file.OpenDiskFile(m_path.c_str(), GENERIC_WRITE, 0, OPEN_ALWAYS);
        }
    }
    LogMessage("%s", path.c_str());
    if (!m_file.IsOpen())
        throw CMessageException("couldn't open file");
}

CBinaryOutStream::~CBinaryOutStream()
{
    if (!m_committed)
        Abandon();
}

void CBinaryOutStream::Abandon()
{
    m_file.Close();
    if (!m_inPlace)
        DeleteFileA(m_temporaryPath.c_str());
}

void CBinaryOutStream::WriteInt(std::int32_t value)
{
    if (m_committed)
        throw CMessageException("file write failed");
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    m_bytes.append(bytes, sizeof bytes);
}

void CBinaryOutStream::WriteString(const std::string &text)
{
    // A length that the integer cannot hold cannot be written truthfully.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw CMessageException("file write failed");
    WriteInt(static_cast<std::int32_t>(text.size()));
    m_bytes += text;
}

bool CBinaryOutStream::WriteAll(HANDLE file) const
{
    std::size_t done = 0;
    while (done < m_bytes.size()) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(m_bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, m_bytes.data() + done, piece, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

void CBinaryOutStream::CommitInPlace()
{
    const HANDLE file = m_file.Get();
    const bool written = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                         WriteAll(file) && SetEndOfFile(file) && FlushFileBuffers(file);
    if (!(m_file.Close() && written))
        throw CMessageException("file write failed");
}

void CBinaryOutStream::Commit()
{
    if (m_committed)
        return;
    m_committed = true;
    if (m_inPlace) {
        CommitInPlace();
        return;
    }
    // The data is on the disk before its name is, and the name before Commit returns.
    const bool written = WriteAll(m_file.Get()) && FlushFileBuffers(m_file.Get());
    if (!(m_file.Close() && written &&
          MoveFileExA(m_temporaryPath.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        Abandon();
        throw CMessageException("file write failed");
    }
}
