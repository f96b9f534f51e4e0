// Which stickers have a flipped look of their own: a mirrored picture file used in
// place of mirroring the normal picture while drawing.
#pragma once

// False for indices outside 0..223.
bool HasMirroredPicture(int stickerIndex);
