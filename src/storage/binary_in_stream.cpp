/*
 * Reads integers and length-prefixed strings from a file through a buffer. The constructor opens
 * the file and notes its size, which bounds every later read. ReadInt and ReadString both draw
 * their bytes from Take, which refills the buffer when it runs out and may return fewer bytes than
 * asked; the two readers turn such a shortfall into an exception.
 */
#include "storage/binary_in_stream.h"

#include "storage/message_exception.h"

#include <algorithm>
#include <cstring>

namespace {

// Page files are read in pieces of this size: one system read serves many records.
constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

CBinaryInStream::CBinaryInStream(const std::string &path)
{
    if (!m_file.OpenDiskFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING))
        throw CMessageException("couldn't open file");
    DWORD high = 0;
    // A low half of 0xFFFFFFFF can be part of a real size, so only the last error tells failure
    // apart; it is cleared first so that an old error is not mistaken for a new one.
    SetLastError(NO_ERROR);
    const DWORD low = GetFileSize(m_file.Get(), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        throw CMessageException("file read failed");
    m_size = (static_cast<std::uint64_t>(high) << 32) | low;
}

std::uint64_t CBinaryInStream::BytesLeft() const
{
    return m_position < m_size ? m_size - m_position : 0;
}

std::size_t CBinaryInStream::Take(char *destination, std::size_t count)
{
    // The file is read up to the size it had when opened.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, BytesLeft()));
    std::size_t taken = 0;
    while (taken < count) {
        if (m_next == m_buffered) {
            m_buffer.resize(kBufferSize);
            DWORD got = 0;
            if (!ReadFile(m_file.Get(), m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &got, nullptr))
                throw CMessageException("file read failed");
            m_buffered = got;
            m_next = 0;
            // The file can end before its noted size if it has shrunk since; Take then returns
            // what it has.
            if (got == 0)
                break;
        }
        const std::size_t piece = std::min(count - taken, m_buffered - m_next);
        std::memcpy(destination + taken, m_buffer.data() + m_next, piece);
        m_next += piece;
        taken += piece;
    }
    m_position += taken;
    return taken;
}

std::int32_t CBinaryInStream::ReadInt()
{
    unsigned char bytes[4] = {};
    if (Take(reinterpret_cast<char *>(bytes), sizeof bytes) < sizeof bytes)
        throw CMessageException("unexpected end of file");
    // The lowest byte comes first, whatever the machine's own order: 2C 01 00 00 gives 44 + 256 =
    // 300.
    const std::uint32_t bits = bytes[0] | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                               (static_cast<std::uint32_t>(bytes[2]) << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

std::string CBinaryInStream::ReadString()
{
    const std::int32_t length = ReadInt();
    if (length < 0)
        throw CMessageException("file read failed");
    // Checking the length against the bytes left before allocating keeps a damaged length from
    // asking for up to 2 GB of memory.
    if (static_cast<std::uint64_t>(length) > BytesLeft()) {
        // Stand at the end, so that the next item reports the end too.
        m_position = m_size;
        throw CMessageException("unexpected end of file");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (Take(text.data(), text.size()) < text.size())
        throw CMessageException("unexpected end of file");
    return text;
}
