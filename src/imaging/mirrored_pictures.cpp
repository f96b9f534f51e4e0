#include "imaging/mirrored_pictures.h"

#include "storage/catalogue.h"

namespace {

// One row per set, one character per slot 0..27; '1' marks a mirrored picture.
constexpr const char *kMirroredBySet[kStickerSets] = {
    "0111111001110101111000000110", "1111111101111101111110001110",
    "0111111001110101111000000111", "0000000000000000000000100000",
    "0111111001110101111000000110", "1111111001110111111000000111",
    "0111111001110101111000000110", "0000000000000000000000000000",
};

} // namespace

bool HasMirroredPicture(int stickerIndex)
{
    if (stickerIndex < 0 || stickerIndex >= kStickerCount)
        return false;
    return kMirroredBySet[stickerIndex / kSlotsPerSet][stickerIndex % kSlotsPerSet] == '1';
}
