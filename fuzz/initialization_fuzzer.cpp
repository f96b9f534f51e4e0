// Loading the options file from any bytes: whatever it held, afterwards the file holds
// a whole options record that loads again to the same flags.
#include "fuzz_home.h"
#include "storage/initialization.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string kStart = std::string("\x08\0\0\0STKROPTN\0\x06\0\0", 16);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string home = fuzz::Home().string();
    fuzz::WriteFile("options6.dta", data, size);
    CInitialization first(home);
    const OptionsRecord loaded = g_options;

    const std::string file = fuzz::ReadFile("options6.dta");
    if (file.size() < 32 || file.compare(0, kStart.size(), kStart) != 0)
        std::abort(); // a damaged file must have been rewritten

    CInitialization again(home);
    if (g_options.showFlipHint != loaded.showFlipHint || g_options.showRemoveHint != loaded.showRemoveHint ||
        g_options.showNewStickerHint != loaded.showNewStickerHint || g_options.showMoveHint != loaded.showMoveHint)
        std::abort();
    return 0;
}
