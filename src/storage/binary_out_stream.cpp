#include "storage/binary_out_stream.h"

#include "diag/log.h"
#include "storage/message_exception.h"
#include "storage/system_path.h"

#include <filesystem>
#include <limits>
#include <system_error>

namespace {

// True when an existing target could not be replaced by the renamed temporary file.
bool TargetIsProtected(const std::filesystem::path &path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return false;
    return !std::filesystem::is_regular_file(status) ||
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

} // namespace

CBinaryOutStream::CBinaryOutStream(const std::string &path)
    : m_path(SystemPath(path)), m_temporaryPath(SystemPath(path + ".tmp"))
{
    if (!TargetIsProtected(m_path))
        m_stream.open(m_temporaryPath, std::ios::binary | std::ios::out | std::ios::trunc);
    LogMessage("%s", path.c_str());
    if (!m_stream.is_open())
        throw CMessageException("couldn't open file");
}

CBinaryOutStream::~CBinaryOutStream()
{
    if (!m_committed)
        Abandon();
}

void CBinaryOutStream::Abandon()
{
    if (m_stream.is_open())
        m_stream.close();
    std::error_code ignored;
    std::filesystem::remove(m_temporaryPath, ignored);
}

void CBinaryOutStream::WriteInt(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
    if (m_committed || !m_stream.write(bytes, sizeof bytes))
        throw CMessageException("file write failed");
}

void CBinaryOutStream::WriteString(const std::string &text)
{
    // A length that the integer cannot hold cannot be written truthfully.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw CMessageException("file write failed");
    WriteInt(static_cast<std::int32_t>(text.size()));
    if (!m_stream.write(text.data(), static_cast<std::streamsize>(text.size())))
        throw CMessageException("file write failed");
}

void CBinaryOutStream::Commit()
{
    if (m_committed)
        return;
    m_stream.flush();
    const bool written = static_cast<bool>(m_stream);
    m_stream.close();
    std::error_code error;
    if (!written || !m_stream || (std::filesystem::rename(m_temporaryPath, m_path, error), error)) {
        Abandon();
        throw CMessageException("file write failed");
    }
    m_committed = true;
}
