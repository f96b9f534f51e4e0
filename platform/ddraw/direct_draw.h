// The DirectDraw object of the primary display: its cooperative level and the one
// display mode this layer offers, 1024 x 768 at 32 bits (the screen's own size).
#pragma once

#include "win32.h"

namespace platform::ddraw {

class DirectDraw final : public IDirectDraw7 {
public:
    HRESULT WINAPI QueryInterface(REFIID iid, void **object) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI RestoreDisplayMode() override;
    HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT WINAPI SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                  DWORD flags) override;

private:
    ~DirectDraw();
    // Gives up exclusive mode if this object holds it.
    void LeaveExclusive();

    ULONG m_references = 1;
    bool m_levelSet = false;
    bool m_modeSet = false;
};

} // namespace platform::ddraw
