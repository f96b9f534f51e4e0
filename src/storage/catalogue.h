// The content catalogue: the fixed tables that name every data file and save file and
// give the frames cut from the pictures. Names are relative to the home folder.
#pragma once

#include "storage/picture_desc.h"

inline constexpr int kStickerSets = 8;
inline constexpr int kSlotsPerSet = 28;
inline constexpr int kStickerCount = kStickerSets * kSlotsPerSet; // sticker index (set − 1) × 28 + slot
inline constexpr int kPageCount = 3;
inline constexpr int kTabCount = 8;     // tab index = control id − 1009 = set − 1
inline constexpr int kCommandCount = 8; // command index = control id − 1001

// Look-ups by index. An index outside its table names no file: the empty name.
const char *StickerPictureName(int sticker);
const char *MirroredPictureName(int sticker);
const char *PalettePictureName(int sticker);
const char *TabPictureName(int tab);
const char *CommandPictureName(int command);
const char *ScenePictureName(int page);
const char *SaveFileName(int page);

inline constexpr const char *kStartButtonPictureName = "\\data6\\b0013.dat";
inline constexpr const char *kCornerPictureName = "\\data6\\m0002.dat"; // 1 row × 4 columns of corners
inline constexpr const char *kHorizontalBarsPictureName = "\\data6\\m0006.dat";
inline constexpr const char *kVerticalBarsPictureName = "\\data6\\m0003.dat";
inline constexpr const char *kTitlePictureName = "\\data6\\m0005.dat";
inline constexpr const char *kBackdropPictureName = "\\data6\\m0001.dat";
inline constexpr const char *kPageNumberLabelPictureName = "\\data6\\b0017.dat";

// Whole tables in index order, for the start-up check (kStickerCount, kPageCount,
// kCommandCount and kTabCount entries).
const char *const *StickerPictureTable();
const char *const *PalettePictureTable();
const char *const *ScenePictureTable();
const char *const *CommandPictureTable();
const char *const *TabPictureTable();

// The button faces: two frames stacked (command, tab, Start) or four side by side
// (palette). An index outside its table gives a description of no frames.
const PictureDesc &CommandPictureDesc(int command);
const PictureDesc &TabPictureDesc(int tab);
const PictureDesc &StartButtonPictureDesc();
const PictureDesc &PalettePictureDesc(int sticker);

// The screens' furniture.
extern const PictureDesc g_titlePictureDesc;       // m0005, 1 frame
extern const PictureDesc g_backdropPictureDesc;    // m0001, 1 frame, tiled
extern const PictureDesc g_horizontalBarsDesc;     // m0006: top bar, bottom bar
extern const PictureDesc g_verticalBarsDesc;       // m0003: left bar, right bar
extern const PictureDesc g_pageNumberLabelDesc;    // b0017: frame n labels page n, 26 frames
