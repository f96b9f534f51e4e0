// Little-endian fields of the resource and bitmap formats. Reads past the end give 0,
// so a damaged header fails its own checks instead of reading out of bounds.
#pragma once

#include "api/types.h"

#include <span>
#include <vector>

namespace platform::res {

inline WORD ReadWord(std::span<const BYTE> bytes, std::size_t at)
{
    if (at + 2 > bytes.size())
        return 0;
    return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

inline DWORD ReadDword(std::span<const BYTE> bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return 0;
    return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
           static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

inline void AppendWord(std::vector<BYTE> &out, WORD value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

inline void AppendDword(std::vector<BYTE> &out, DWORD value)
{
    AppendWord(out, static_cast<WORD>(value));
    AppendWord(out, static_cast<WORD>(value >> 16));
}

} // namespace platform::res
