// Declarations of the DirectDraw calls of the Windows API subset (see win32.h): the
// DirectDraw object of the primary display, its cooperative level and display mode.
// The COM interface is declared so that calls read as they do against the real header
// (pDD->SetCooperativeLevel(hwnd, flags)); it has the methods the album uses.
#pragma once

#include "api/types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID &;
using LPGUID = GUID *;

struct IUnknown {
    virtual HRESULT WINAPI QueryInterface(REFIID iid, void **object) = 0;
    virtual ULONG WINAPI AddRef() = 0;
    virtual ULONG WINAPI Release() = 0;
};
using LPUNKNOWN = IUnknown *;

struct IDirectDraw7 : IUnknown {
    virtual HRESULT WINAPI RestoreDisplayMode() = 0;
    virtual HRESULT WINAPI SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT WINAPI SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                          DWORD flags) = 0;
};
using LPDIRECTDRAW7 = IDirectDraw7 *;

extern const IID IID_IUnknown;
extern const IID IID_IDirectDraw7;

// Cooperative levels.
#define DDSCL_FULLSCREEN 0x00000001L
#define DDSCL_ALLOWREBOOT 0x00000002L
#define DDSCL_NOWINDOWCHANGES 0x00000004L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L
#define DDSCL_ALLOWMODEX 0x00000040L

#define DD_OK S_OK
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS (static_cast<HRESULT>(0x80070057))
#define DDERR_OUTOFMEMORY (static_cast<HRESULT>(0x8007000E))
#define DDERR_INVALIDMODE (static_cast<HRESULT>(0x88760078))
#define DDERR_INVALIDOBJECT (static_cast<HRESULT>(0x88760082))
#define DDERR_NOCOOPERATIVELEVELSET (static_cast<HRESULT>(0x887600D4))
#define DDERR_NOEXCLUSIVEMODE (static_cast<HRESULT>(0x887600E1))
#define DDERR_EXCLUSIVEMODEALREADYSET (static_cast<HRESULT>(0x88760245))
#define DDERR_HWNDALREADYSET (static_cast<HRESULT>(0x88760246))
#define DDERR_INVALIDDIRECTDRAWGUID (static_cast<HRESULT>(0x88760231))
#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002))

// Creates the DirectDraw object of the primary display (driver null); iid must be
// IID_IDirectDraw7 and outer null.
HRESULT WINAPI DirectDrawCreateEx(LPGUID driver, LPVOID *directDraw, REFIID iid, IUnknown *outer);
