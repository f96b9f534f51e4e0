// Icons and cursors: one kind of object on Windows (HCURSOR is HICON), decoded from
// the image resources of a group. The handle is the object's address.
#pragma once

#include "api/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct SDL_Cursor;
struct SDL_Surface;

namespace platform::res {

class Icon {
public:
    enum class System { None, Arrow, IBeam, Wait, Cross, SizeNWSE, SizeNESW, SizeWE, SizeNS,
                        SizeAll, No, Hand, WaitArrow };

    // From an RT_ICON or RT_CURSOR resource (a cursor's starts with its hot spot).
    // Uncompressed DIB pictures of 1, 4, 8, 24 or 32 bits; anything else gives none.
    static std::unique_ptr<Icon> FromImageResource(std::span<const BYTE> bytes, bool cursor);
    // One of the system's cursors, drawn by the desktop.
    static std::unique_ptr<Icon> FromSystem(System shape);
    ~Icon();
    Icon(const Icon &) = delete;
    Icon &operator=(const Icon &) = delete;

    HICON Handle() { return reinterpret_cast<HICON>(this); }
    static Icon *FromHandle(HICON handle); // null unless the handle is a live icon

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    POINT HotSpot() const { return m_hotSpot; }
    bool IsShared() const { return m_shared; }
    void MarkShared() { m_shared = true; }

    // Top-down 0xAARRGGBB pixels; inverting pixels of a monochrome picture are opaque black.
    const std::vector<std::uint32_t> &Pixels() const { return m_pixels; }
    // The desktop's cursor for this picture, made on first use; null where the video
    // driver has no pointer (headless) or for a picture it refuses.
    SDL_Cursor *SdlCursor();
    // A new 32-bit surface of the pixels, for the window icon; the caller frees it.
    SDL_Surface *CreateSurface() const;

private:
    Icon() = default;
    bool Decode(std::span<const BYTE> dib);

    int m_width = 0;
    int m_height = 0;
    POINT m_hotSpot{0, 0};
    bool m_shared = false;
    System m_system = System::None;
    std::vector<std::uint32_t> m_pixels;
    // A monochrome picture keeps its AND and XOR masks (top-down rows, white where the
    // XOR bit selects white) so that the desktop cursor reproduces it exactly.
    bool m_monochrome = false;
    std::vector<BYTE> m_andMask;
    std::vector<BYTE> m_xorWhite;
    SDL_Cursor *m_sdlCursor = nullptr;
    bool m_sdlCursorTried = false;
};

} // namespace platform::res
