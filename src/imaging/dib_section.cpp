/*
 * Loads an uncompressed bitmap into a GDI DIB section and blits areas of it to a device context.
 * Loading keeps the file's header and colour table in m_header, works out the pixel byte count
 * from them, has GDI make the section from that same block and reads the pixels straight into the
 * section's memory. An empty m_header means there is no picture, and the size getters then give 0.
 */
#include "imaging/dib_section.h"

#include "diag/log.h"
#include "storage/file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr WORD kBitmapSignature = 0x4D42; // "BM"
// Room for a full 256-entry colour table after the header, so that a section is never
// made from a table shorter than its bit count calls for.
constexpr std::size_t kLargestHeaderBlock = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

// A short read counts as a failure, so callers go on only with a completely filled buffer.
bool ReadAll(CFile &file, void *buffer, std::uint32_t count)
{
    std::uint32_t got = 0;
    return file.Read(buffer, count, &got) && got == count;
}

} // namespace

CDIBSection::CDIBSection() = default;

CDIBSection::~CDIBSection()
{
    Free();
}

const BITMAPINFO *CDIBSection::GetInfo() const
{
    return m_header.empty() ? nullptr : reinterpret_cast<const BITMAPINFO *>(m_header.data());
}

int CDIBSection::GetWidth() const
{
    const BITMAPINFO *info = GetInfo();
    return info ? info->bmiHeader.biWidth : 0;
}

int CDIBSection::GetHeight() const
{
    const BITMAPINFO *info = GetInfo();
    // A negative biHeight marks top-down rows. The absolute value fits, because ComputeMetrics
    // refuses a height of -2147483648.
    return info ? std::abs(info->bmiHeader.biHeight) : 0;
}

void CDIBSection::Free()
{
    // The pixels at m_pBits belong to the section and go with it, so only the handle is deleted.
    // Resetting the members makes a repeated call harmless.
    if (m_hSection != nullptr)
        DeleteObject(m_hSection);
    m_hSection = nullptr;
    m_pBits = nullptr;
    m_header.clear();
    m_imageSize = 0;
}

bool CDIBSection::ComputeMetrics()
{
    auto &header = reinterpret_cast<BITMAPINFOHEADER &>(*m_header.data());
    if (header.biSize != sizeof(BITMAPINFOHEADER)) {
        LogMessage("CDIBSection::ComputeMetrics: Not a valid Windows bitmap -- probably an OS/2 bitmap\n");
        return false;
    }
    const std::int64_t bits = header.biBitCount;
    const std::int64_t height = std::abs(std::int64_t(header.biHeight));
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words or 16 bytes, and 10 such rows make 160 bytes.
    const std::int64_t words = (bits * header.biWidth + 31) / 32;
    constexpr std::int64_t kLargest = 0x7FFFFFFF;
    // Testing words first keeps the product with the height within 64 bits.
    if (header.biWidth <= 0 || height == 0 || bits == 0 || words > kLargest / 4 ||
        4 * words * height > kLargest) {
        LogMessage("CDIBSection::ComputeMetrics: Unusable picture size");
        return false;
    }
    m_imageSize = static_cast<DWORD>(4 * words * height);
    return true;
}

bool CDIBSection::ReadSection(CFile &file, HWND window)
{
    // The old picture goes first, so the early returns leave the section empty as well.
    Free();
    BITMAPFILEHEADER fileHeader;
    if (!ReadAll(file, &fileHeader, sizeof fileHeader)) {
        LogMessage("CDIBSection::ReadSection: Bad file read.");
        return false;
    }
    if (fileHeader.bfType != kBitmapSignature) {
        LogMessage("CDIBSection::ReadSection: Not the correct file type.");
        return false;
    }
    // The header block runs from here to the pixels; it must hold a whole header, and
    // the file must hold the block.
    if (fileHeader.bfOffBits < sizeof fileHeader + sizeof(BITMAPINFOHEADER)) {
        LogMessage("CDIBSection::ReadSection: BITMAPINFOHEADER size problem.");
        return false;
    }
    const std::int64_t blockSize = std::int64_t(fileHeader.bfOffBits) - std::int64_t(sizeof fileHeader);
    if (blockSize > std::int64_t(file.GetSize()) - file.GetPosition()) {
        LogMessage("CDIBSection::ReadSection: Bad file read.");
        return false;
    }
    // Zeros stand in for colour entries the file leaves out: a 16-colour file with a block of 40 +
    // 64 = 104 bytes still gets a 1064-byte buffer.
    m_header.assign(std::max<std::size_t>(static_cast<std::size_t>(blockSize), kLargestHeaderBlock), 0);
    if (!ReadAll(file, m_header.data(), static_cast<std::uint32_t>(blockSize))) {
        LogMessage("CDIBSection::ReadSection: Bad file read.");
        Free();
        return false;
    }
    auto &header = reinterpret_cast<BITMAPINFOHEADER &>(*m_header.data());
    header.biXPelsPerMeter = 0;
    header.biYPelsPerMeter = 0;
    // With zero here GDI takes the full table for the bit count, 256 entries at 8 bits, which the
    // padded block can hold whatever number the file gave.
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    if (header.biCompression != BI_RGB) {
        LogMessage("CDIBSection::ReadSection: Not an uncompressed format.");
        Free();
        return false;
    }
    if (!ComputeMetrics()) {
        LogMessage("CDIBSection::ReadSection: BITMAPINFOHEADER size problem.");
        Free();
        return false;
    }
    // A file too short for its pixels is refused before the section is made.
    if (std::int64_t(m_imageSize) > std::int64_t(file.GetSize()) - file.GetPosition()) {
        LogMessage("CDIBSection::ReadSection: Bad bitmap image read.");
        Free();
        return false;
    }
    HDC dc = GetDC(window);
    m_hSection = CreateDIBSection(dc, GetInfo(), DIB_RGB_COLORS, &m_pBits, nullptr, 0);
    if (dc != nullptr)
        ReleaseDC(window, dc);
    if (m_hSection == nullptr || m_pBits == nullptr) {
        LogMessage("CDIBSection::ReadSection: CreateDIBSection failed.");
        Free();
        return false;
    }
    // The header reads ended at bfOffBits, where the pixels start.
    if (!ReadAll(file, m_pBits, m_imageSize)) {
        LogMessage("CDIBSection::ReadSection: Bad bitmap image read.");
        Free();
        return false;
    }
    return true;
}

bool CDIBSection::Draw(HDC dc, int x, int y, const RECT *source) const
{
    if (m_header.empty() || m_hSection == nullptr) {
        LogMessage("CDIBSection::Draw: No image to draw.");
        return false;
    }
    const RECT area = source ? *source : RECT{0, 0, GetWidth(), GetHeight()};
    SetStretchBltMode(dc, COLORONCOLOR);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, m_hSection);
    BitBlt(dc, x, y, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
           SRCCOPY);
    // The section has to leave the memory context, because DeleteObject in Free fails on a bitmap
    // that is still selected.
    SelectObject(memory, previous);
    DeleteDC(memory);
    return true;
}
