// A page to work on in the shell's tests: a home folder with a small scene, the four
// corners and a few stickers, the main window at (0, 0) with 1024 x 768 and a page
// window at (90, 90) with 844 x 588 inside it.
#pragma once

#include "page/anim_doc_base.h"
#include "support/temp_folder.h"
#include "win32.h"

#include <gtest/gtest.h>

// Sticker 0: 40 x 40 with a 10 x 10 see-through hole in the middle, no mirrored picture.
// Sticker 1 (s0102, which has a mirrored picture): 30 x 20, left half kLeftColour, right
// half kRightColour; its mirrored picture has the halves the other way round.
// Sticker 56 (s0301) and 83 (s0328): 20 x 20, opaque.
constexpr COLORREF kLeftColour = RGB(200, 0, 0);
constexpr COLORREF kRightColour = RGB(0, 0, 200);

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the data files the page needs into the home folder.
    void WriteDataFiles();

    // The page window's point in screen coordinates.
    POINT OnScreen(int x, int y) const;

    TempFolder m_folder;
    HWND m_main = nullptr;
    HWND m_page = nullptr;
};

// Colour of a sprite's own picture at (x, y) from its top-left corner.
COLORREF PictureColour(const CBitmap24 &picture, int x, int y);
