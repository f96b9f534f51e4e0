/*
 * Decodes icon and cursor pictures into top-down ARGB pixels and makes SDL cursors and surfaces
 * from them. Both factories enter the finished object in a set of live icons and the destructor
 * takes it out, which is how FromHandle tells a valid handle from a stray value. Decode checks the
 * whole layout before it reads a pixel, and for monochrome pictures also keeps the two masks.
 * SdlCursor later picks the system shape, the masks or the pixels as its source, and the icon owns
 * the cursor it makes.
 */
#include "res/icon.h"

#include "res/byte_order.h"

#include <SDL.h>

#include <unordered_set>

namespace platform::res {

namespace {

constexpr DWORD kBiRgb = 0;
constexpr int kLargestPicture = 256;

// Holds addresses only and owns nothing; whoever holds the unique_ptr or the released handle
// decides the lifetime.
std::unordered_set<const Icon *> &LiveIcons()
{
    static std::unordered_set<const Icon *> icons;
    return icons;
}

// The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
bool Bit(std::span<const BYTE> row, int x)
{
    return (row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

SDL_SystemCursor SdlShape(Icon::System shape)
{
    switch (shape) {
    case Icon::System::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case Icon::System::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Icon::System::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case Icon::System::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case Icon::System::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case Icon::System::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case Icon::System::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case Icon::System::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case Icon::System::No: return SDL_SYSTEM_CURSOR_NO;
    case Icon::System::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case Icon::System::WaitArrow: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

// A cursor resource begins with two words, the hot spot's x and y, and the DIB follows at byte 4.
// An icon has no such prefix and gets its centre instead, 16,16 for a 32 by 32 picture.
std::unique_ptr<Icon> Icon::FromImageResource(std::span<const BYTE> bytes, bool cursor)
{
    std::unique_ptr<Icon> icon(new Icon);
    std::span<const BYTE> dib = bytes;
    if (cursor) {
        if (bytes.size() < 4)
            return nullptr;
        icon->m_hotSpot = {ReadWord(bytes, 0), ReadWord(bytes, 2)};
        dib = bytes.subspan(4);
    }
    if (!icon->Decode(dib))
        return nullptr;
    if (!cursor)
        icon->m_hotSpot = {icon->m_width / 2, icon->m_height / 2};
    // Registered only after decoding succeeded, so a refused picture never becomes a valid handle.
    LiveIcons().insert(icon.get());
    return icon;
}

// Such an icon has a nominal size of 32 by 32 but no pixels, so CreateSurface gives null for it.
std::unique_ptr<Icon> Icon::FromSystem(System shape)
{
    std::unique_ptr<Icon> icon(new Icon);
    icon->m_system = shape;
    icon->m_width = icon->m_height = 32;
    LiveIcons().insert(icon.get());
    return icon;
}

Icon::~Icon()
{
    LiveIcons().erase(this);
    if (m_sdlCursor)
        SDL_FreeCursor(m_sdlCursor);
}

// The handle is only compared with the known addresses and not dereferenced, so any value may be
// passed in.
Icon *Icon::FromHandle(HICON handle)
{
    auto *icon = reinterpret_cast<Icon *>(handle);
    return LiveIcons().count(icon) ? icon : nullptr;
}

// A picture of an icon resource: a BITMAPINFOHEADER whose height counts the colour
// picture and the mask, the palette, the colour rows and the AND mask rows, bottom-up.
bool Icon::Decode(std::span<const BYTE> dib)
{
    // Fields past the end read as 0, so an empty or very short picture fails the header size check
    // below.
    const DWORD headerSize = ReadDword(dib, 0);
    const auto width = static_cast<int>(ReadDword(dib, 4));
    const auto heightBoth = static_cast<int>(ReadDword(dib, 8));
    const WORD bitCount = ReadWord(dib, 14);
    const DWORD compression = ReadDword(dib, 16);
    const DWORD colorsUsed = ReadDword(dib, 32);
    if (headerSize < 40 || headerSize > dib.size() || width <= 0 || width > kLargestPicture ||
        heightBoth <= 0 || heightBoth % 2 != 0 || heightBoth / 2 > kLargestPicture ||
        compression != kBiRgb)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    const int height = heightBoth / 2;
    // As in any DIB, zero colours used means the full table: 256 entries at 8 bits. Deeper
    // pictures are taken to have no palette.
    const std::size_t paletteSize = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : 0;
    if (paletteSize > 256)
        return false;
    // Colour and mask rows are each padded to 4 bytes: at 48 pixels wide, a 4-bit colour row takes
    // 24 bytes and a mask row 8.
    const std::size_t colorStride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    const std::size_t paletteAt = headerSize;
    const std::size_t colorAt = paletteAt + paletteSize * 4;
    const std::size_t maskAt = colorAt + colorStride * static_cast<std::size_t>(height);
    // This one check covers palette, colour rows and mask rows, and the indexing below relies on
    // it. The limits on width, height and palette size keep the sums small.
    if (maskAt + maskStride * static_cast<std::size_t>(height) > dib.size())
        return false;

    // Gives 0xRRGGBB from an entry stored blue, green, red. An index beyond a shortened palette
    // gives black instead of reading into the colour rows.
    auto paletteColour = [&](std::size_t index) -> std::uint32_t {
        if (index >= paletteSize)
            return 0;
        const std::size_t at = paletteAt + index * 4;
        return static_cast<std::uint32_t>(dib[at]) | static_cast<std::uint32_t>(dib[at + 1]) << 8 |
               static_cast<std::uint32_t>(dib[at + 2]) << 16;
    };

    // A 32-bit picture may leave its fourth byte unused. One nonzero value makes it count as alpha
    // for the whole picture; if all are zero, the AND mask decides, as otherwise the picture would
    // be wholly transparent.
    bool alphaChannel = false;
    if (bitCount == 32)
        for (int y = 0; y < height && !alphaChannel; ++y)
            for (int x = 0; x < width && !alphaChannel; ++x)
                alphaChannel = dib[colorAt + colorStride * static_cast<std::size_t>(y) +
                                   static_cast<std::size_t>(x) * 4 + 3] != 0;

    m_width = width;
    m_height = height;
    m_monochrome = bitCount == 1;
    // The kept masks are packed to whole bytes, as SDL_CreateCursor expects, not to 4 as in the
    // resource: 40 pixels take 5 bytes here and 8 there.
    const std::size_t monoStride = static_cast<std::size_t>(width + 7) / 8;
    if (m_monochrome) {
        m_andMask.assign(monoStride * static_cast<std::size_t>(height), 0);
        m_xorWhite.assign(monoStride * static_cast<std::size_t>(height), 0);
    }
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // The source is stored bottom-up: with 32 rows, output row 0 comes from source row 31.
        const std::size_t sourceRow = static_cast<std::size_t>(height - 1 - y);
        const auto colorRow = dib.subspan(colorAt + colorStride * sourceRow, colorStride);
        const auto maskRow = dib.subspan(maskAt + maskStride * sourceRow, maskStride);
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            std::uint32_t colour = 0;
            std::uint32_t alpha = Bit(maskRow, x) ? 0 : 0xFF;
            switch (bitCount) {
            case 1: colour = paletteColour(Bit(colorRow, x)); break;
            // The left pixel of each pair is in the high half of the byte.
            case 4: colour = paletteColour((colorRow[ux / 2] >> (ux % 2 ? 0 : 4)) & 0xF); break;
            case 8: colour = paletteColour(colorRow[ux]); break;
            case 24:
                colour = colorRow[ux * 3] | colorRow[ux * 3 + 1] << 8 | colorRow[ux * 3 + 2] << 16;
                break;
            case 32:
                colour = colorRow[ux * 4] | colorRow[ux * 4 + 1] << 8 | colorRow[ux * 4 + 2] << 16;
                if (alphaChannel)
                    alpha = colorRow[ux * 4 + 3];
                break;
            }
            if (m_monochrome) {
                // White means an average component above 127, since a monochrome palette may hold
                // any two colours.
                const bool white = (colour & 0xFF) + (colour >> 8 & 0xFF) + (colour >> 16 & 0xFF) > 3 * 127;
                const std::size_t at = static_cast<std::size_t>(y) * monoStride + ux / 8;
                const BYTE bit = static_cast<BYTE>(0x80 >> (ux % 8));
                if (Bit(maskRow, x))
                    m_andMask[at] |= bit;
                if (white)
                    m_xorWhite[at] |= bit;
                if (Bit(maskRow, x) && white) { // inverts the screen: shown black
                    colour = 0;
                    alpha = 0xFF;
                }
            }
            m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] =
                alpha << 24 | (colour & 0xFFFFFF);
        }
    }
    return true;
}

// The result is kept and freed by the destructor, so callers must not free it. Before video is
// running the call returns null without using up the single attempt; after that a failure is
// remembered and not tried again.
SDL_Cursor *Icon::SdlCursor()
{
    // Cursors exist only once the video subsystem runs; try again until it does.
    if (m_sdlCursorTried || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return m_sdlCursor;
    m_sdlCursorTried = true;
    if (m_system != System::None) {
        m_sdlCursor = SDL_CreateSystemCursor(SdlShape(m_system));
    } else if (m_monochrome && m_width % 8 == 0) {
        // SDL: data 1 + mask 1 black, 0 + 1 white, 0 + 0 transparent, 1 + 0 inverted.
        std::vector<Uint8> data(m_andMask.size());
        std::vector<Uint8> mask(m_andMask.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Per pixel, AND 0 with XOR 0 gives data 1, mask 1; 0 with 1 gives 0, 1; 1 with 0
            // gives 0, 0; and 1 with 1 gives 1, 0, the inverted case.
            mask[i] = static_cast<Uint8>(~m_andMask[i]);
            data[i] = static_cast<Uint8>(~(m_andMask[i] ^ m_xorWhite[i]));
        }
        m_sdlCursor = SDL_CreateCursor(data.data(), mask.data(), m_width, m_height,
                                       static_cast<int>(m_hotSpot.x), static_cast<int>(m_hotSpot.y));
    } else if (SDL_Surface *surface = CreateSurface()) {
        m_sdlCursor = SDL_CreateColorCursor(surface, static_cast<int>(m_hotSpot.x),
                                            static_cast<int>(m_hotSpot.y));
        // SDL keeps its own copy of the picture, so the surface can go whether or not the cursor
        // was made.
        SDL_FreeSurface(surface);
    }
    return m_sdlCursor;
}

SDL_Surface *Icon::CreateSurface() const
{
    if (m_pixels.empty())
        return nullptr;
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    // Copied row by row because SDL may pad a surface's pitch beyond width times 4, while m_pixels
    // has no padding.
    for (int y = 0; y < m_height; ++y)
        SDL_memcpy(static_cast<Uint8 *>(surface->pixels) + y * surface->pitch,
                   m_pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width),
                   static_cast<std::size_t>(m_width) * 4);
    return surface;
}

} // namespace platform::res
