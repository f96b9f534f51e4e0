// The album's own resources as the build embeds them from resources/vellumora.rc: each
// is found under its name and type, the cursors keep their sizes and hot spots, the
// dialog pictures their sizes.
#include "win32.h"

#include "res/icon.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null name gives the module of the running program, which is where the build embeds the
// resources.
HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

TEST(AlbumResourcesTest, CursorsHaveTheirSizeAndHotSpot)
{
    struct Case {
        const char *name;
        LONG hotX, hotY;
    };
    const Case cases[] = {
        {"ArrowCursor", 3, 3},   {"HandCursor", 11, 5},    {"HandCursor2", 17, 17},
        {"HourCursor", 15, 15},  {"RemoveCursor", 15, 15}, {"FlipCursor", 15, 15},
    };
    for (const Case &c : cases) {
        // Width and height 0 without LR_DEFAULTSIZE ask for the resource's own size. A default
        // size would hide a picture of the wrong one.
        auto cursor = static_cast<HCURSOR>(LoadImageA(Module(), c.name, IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
        // The handle is turned into the platform's own icon object, which gives the size and hot
        // spot directly. They are read before DestroyCursor ends the handle's life.
        const platform::res::Icon *icon = platform::res::Icon::FromHandle(cursor);
        ASSERT_NE(icon, nullptr) << c.name;
        EXPECT_EQ(icon->Width(), 32) << c.name;
        EXPECT_EQ(icon->Height(), 32) << c.name;
        EXPECT_EQ(icon->HotSpot().x, c.hotX) << c.name;
        EXPECT_EQ(icon->HotSpot().y, c.hotY) << c.name;
        // Each cursor is released in its own pass, so a case never depends on the one before it.
        EXPECT_TRUE(DestroyCursor(cursor));
    }
}

TEST(AlbumResourcesTest, PicturesHaveTheirSize)
{
    struct Case {
        const char *name;
        LONG width, height;
    };
    const Case cases[] = {
        {"OKButtonUp", 128, 50},         {"OKButtonDown", 128, 50},        {"NewStkrDialogBkg", 360, 360},
        {"MoveStkrDialogBkg", 360, 360}, {"FlipStkrDialogBkg", 360, 360},  {"RemoveStkrDialogBkg", 360, 360},
        {"NoMoreDialogBkg", 360, 360},   {"AboutDialogBkg", 360, 360},
    };
    for (const Case &c : cases) {
        auto bitmap = static_cast<HBITMAP>(LoadImageA(Module(), c.name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        ASSERT_NE(bitmap, nullptr) << c.name;
        BITMAP size{};
        // GetObjectA returns the number of bytes it wrote, and 0 on failure, in which case `size`
        // would still be all zeros.
        ASSERT_NE(GetObjectA(bitmap, sizeof(size), &size), 0) << c.name;
        EXPECT_EQ(size.bmWidth, c.width) << c.name;
        EXPECT_EQ(size.bmHeight, c.height) << c.name;
        DeleteObject(bitmap);
    }
}

TEST(AlbumResourcesTest, SoundsAndTheIconAreThere)
{
    for (const char *name : {"ClearWAVE", "FlipWAVE", "PeelWAVE", "RemoveWAVE", "StickWAVE", "SelectWAVE"}) {
        HRSRC sound = FindResourceA(Module(), name, "WAVE");
        ASSERT_NE(sound, nullptr) << name;
        const auto *bytes = static_cast<const char *>(LockResource(LoadResource(Module(), sound)));
        // A plain WAV header takes 44 bytes, so a larger resource has samples too. The check comes
        // first so that the 4 bytes read next are known to exist.
        ASSERT_GT(SizeofResource(Module(), sound), 44u) << name;
        // Resource data has no terminator, so the length is given.
        EXPECT_EQ(std::string(bytes, 4), "RIFF") << name;
    }
    // The icon has a number and no name; MAKEINTRESOURCE passes it in place of the string.
    EXPECT_NE(LoadIconA(Module(), MAKEINTRESOURCE(100)), nullptr);
}

} // namespace
