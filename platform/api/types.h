// Basic types, handles and helper macros of the Windows API subset, declared for
// systems that do not have the real headers. Sizes and layouts follow the documented
// 64-bit Windows data model (LLP64: LONG and DWORD stay 32 bits wide).
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using WCHAR = char16_t;
using FLOAT = float;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = LONG;
using ATOM = WORD;
using LANGID = WORD;
using COLORREF = DWORD;

using PVOID = void *;
using LPVOID = void *;
using LPCVOID = const void *;
using LPSTR = char *;
using LPCSTR = const char *;
using LPWSTR = WCHAR *;
using LPCWSTR = const WCHAR *;
using LPBYTE = BYTE *;
using LPDWORD = DWORD *;
using LPWORD = WORD *;
using LPLONG = LONG *;
using LPBOOL = BOOL *;
using PBYTE = BYTE *;

#ifndef TRUE
// BOOL is a plain int, so calls may report true with another non-zero value; test results against
// zero, not for equality with this.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef MAX_PATH
// Counts the terminating null, so a buffer of this size holds at most 259 characters of path.
#define MAX_PATH 260
#endif

// Opaque handle types: each is a pointer to its own incomplete struct so that the
// compiler keeps the kinds apart, as the real headers do in their strict mode.
#define VELLUMORA_DECLARE_HANDLE(name) \
    struct name##__;                   \
    using name = name##__ *
using HANDLE = void *;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
// Passing an HDC where an HWND is expected does not compile. HANDLE and HGDIOBJ are void pointers,
// so each kind converts to them implicitly but needs a cast to come back.
VELLUMORA_DECLARE_HANDLE(HWND);
VELLUMORA_DECLARE_HANDLE(HDC);
using HGDIOBJ = void *;
VELLUMORA_DECLARE_HANDLE(HBITMAP);
VELLUMORA_DECLARE_HANDLE(HBRUSH);
VELLUMORA_DECLARE_HANDLE(HPEN);
VELLUMORA_DECLARE_HANDLE(HFONT);
VELLUMORA_DECLARE_HANDLE(HPALETTE);
VELLUMORA_DECLARE_HANDLE(HRGN);
VELLUMORA_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
VELLUMORA_DECLARE_HANDLE(HICON);
using HCURSOR = HICON;
VELLUMORA_DECLARE_HANDLE(HMENU);
VELLUMORA_DECLARE_HANDLE(HRSRC);
VELLUMORA_DECLARE_HANDLE(HMIDIOUT);
#undef VELLUMORA_DECLARE_HANDLE

// All bits set, hence not null: a null check alone does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Right and bottom lie just outside the area, so the width is right - left: 10 to 30 covers 20
// pixels, 10 through 29.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPRECT = RECT *;
using LPCRECT = const RECT *;

struct POINT {
    LONG x;
    LONG y;
};
using LPPOINT = POINT *;

struct SIZE {
    LONG cx;
    LONG cy;
};

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES *;

// The result is unsigned: a packed coordinate of -5 comes out as 65531 until it is cast to SHORT.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
// The first argument is the low half: MAKELONG(0x1234, 0xABCD) has the bits 0xABCD1234, negative
// as a LONG. Widening b to DWORD before the shift keeps its top bit out of a signed int's sign
// bit.
#define MAKELONG(a, b) \
    (static_cast<LONG>(static_cast<WORD>(static_cast<DWORD_PTR>(a) & 0xffff) | \
                       (static_cast<DWORD>(static_cast<WORD>(static_cast<DWORD_PTR>(b) & 0xffff)) << 16)))
// Going through DWORD zero-extends; a negative LONG widened directly would fill the upper 32 bits
// with ones.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
// The pointer carries a 16-bit number, not an address, and must never be dereferenced; test with
// IS_INTRESOURCE before reading a name as text.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// Null also passes this test.
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
// Red is the lowest byte: RGB(0x12, 0x34, 0x56) gives 0x00563412. Each component is cut to 8 bits,
// so 256 becomes 0.
#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (LOBYTE(c))
#define GetGValue(c) (LOBYTE(static_cast<WORD>(c) >> 8))
#define GetBValue(c) (LOBYTE((c) >> 16))
// Only the sign decides, so positive codes count as success as well as S_OK.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define S_OK (static_cast<HRESULT>(0))
// The cast makes the set top bit the sign, which is what FAILED tests.
#define E_FAIL (static_cast<HRESULT>(0x80004005))
