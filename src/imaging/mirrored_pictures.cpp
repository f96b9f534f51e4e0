#include "imaging/mirrored_pictures.h"

namespace {

// One row per set, one character per slot 0..27; '1' marks a mirrored picture.
constexpr const char *kMirroredBySet[8] = {
    "0111111001110101111000000110", "1111111101111101111110001110",
    "0111111001110101111000000111", "0000000000000000000000100000",
    "0111111001110101111000000110", "1111111001110111111000000111",
    "0111111001110101111000000110", "0000000000000000000000000000",
};

} // namespace

bool HasMirroredPicture(int stickerIndex)
{
    if (stickerIndex < 0 || stickerIndex >= 8 * 28)
        return false;
    return kMirroredBySet[stickerIndex / 28][stickerIndex % 28] == '1';
}
