// CDIBSection::ReadSection on any bytes; a picture it accepts is drawn whole and in
// parts into a memory device context.
#include "imaging/bitmap_files.h"
#include "imaging/dib_section.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CMemoryFile file(std::string(reinterpret_cast<const char *>(data), size));
    CDIBSection section;
    if (!section.ReadSection(file, nullptr)) {
        if (section.GetSection() != nullptr || section.GetInfo() != nullptr)
            std::abort(); // a refused file must leave the section empty
        return 0;
    }
    static CCanvas canvas(64, 48);
    const RECT parts[] = {{0, 0, section.GetWidth(), section.GetHeight()}, {-5, -5, 3, 3},
                          {2, 1, section.GetWidth() + 9, section.GetHeight() + 9}};
    section.Draw(canvas.Dc(), 0, 0);
    for (const RECT &part : parts)
        section.Draw(canvas.Dc(), 10, -4, &part);
    return 0;
}
