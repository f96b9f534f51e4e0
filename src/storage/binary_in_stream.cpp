#include "storage/binary_in_stream.h"

#include "storage/message_exception.h"
#include "storage/system_path.h"

#include <filesystem>
#include <system_error>

CBinaryInStream::CBinaryInStream(const std::string &path)
{
    const auto systemPath = SystemPath(path);
    std::error_code error;
    if (std::filesystem::is_regular_file(systemPath, error))
        m_stream.open(systemPath, std::ios::binary | std::ios::in);
    if (!m_stream.is_open())
        throw CMessageException("couldn't open file");
    m_stream.seekg(0, std::ios::end);
    const auto end = m_stream.tellg();
    m_stream.seekg(0, std::ios::beg);
    if (!m_stream || end < 0)
        throw CMessageException("file read failed");
    m_size = static_cast<std::uint64_t>(end);
}

std::uint64_t CBinaryInStream::BytesLeft()
{
    const auto position = m_stream.tellg();
    if (position < 0 || static_cast<std::uint64_t>(position) > m_size)
        return 0;
    return m_size - static_cast<std::uint64_t>(position);
}

std::int32_t CBinaryInStream::ReadInt()
{
    if (m_stream.peek() == std::ifstream::traits_type::eof()) {
        if (m_stream.bad())
            throw CMessageException("file read failed");
        throw CMessageException("unexpected end of file");
    }
    unsigned char bytes[4] = {};
    m_stream.read(reinterpret_cast<char *>(bytes), sizeof bytes);
    if (m_stream.bad())
        throw CMessageException("file read failed");
    if (m_stream.gcount() < static_cast<std::streamsize>(sizeof bytes))
        throw CMessageException("unexpected end of file");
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
    if (static_cast<std::uint64_t>(length) > BytesLeft()) {
        m_stream.seekg(0, std::ios::end);
        throw CMessageException("unexpected end of file");
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    m_stream.read(text.data(), length);
    if (m_stream.bad())
        throw CMessageException("file read failed");
    if (m_stream.gcount() < length)
        throw CMessageException("unexpected end of file");
    return text;
}
