// The resource calls over a script of small files made here: lookup by name, ordinal
// and type with the documented errors, the layout of icon, cursor and bitmap files,
// decoding of cursors and icons, bitmaps as DIB sections, and the pointer counter.
#include "win32.h"

#include "res/icon.h"
#include "res/resource_script.h"
#include "resource_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::res::Icon;
using platform::res::ScriptEntry;
using test_resources::Bytes;
using test_resources::Mono;

// The arrow-like test cursor: black outline, white inside, an inverting dot, the rest
// transparent.
Mono ArrowPixel(int x, int y)
{
    // This test must come first: the dot at (20, 20) lies outside the 16 x 16 square, so the next
    // test would make it transparent.
    if (x == 20 && y == 20)
        return Mono::Invert;
    if (x > 15 || y > 15)
        return Mono::Transparent;
    if (x == 0 || y == 0 || x == 15 || y == 15)
        return Mono::Black;
    return Mono::White;
}

class ResourcesTest : public ::testing::Test {
protected:
    // Builds the files anew before each test and lists them in a script. ArrowCursor comes before
    // HandCursor, so with one picture each they become RT_CURSOR 1 and 2; the layout test relies
    // on number 1 being the arrow.
    void SetUp() override
    {
        m_cursor = test_resources::MonochromeCursorFile(32, 3, 3, ArrowPixel);
        m_hand = test_resources::MonochromeCursorFile(32, 11, 5, ArrowPixel);
        m_icon = test_resources::IconFile({16, 32}, 0x336699);
        // The six pixels are multiples 1 to 6 of 0x010203, so all differ: (0, 0) is 0x010203 and
        // (2, 1), with 1 + 2 + 3, is 0x060C12. No byte overflows into the next.
        m_bitmap = test_resources::BitmapFile(3, 2, [](int x, int y) { return 0x010203u * (1 + x + 3 * y); });
        m_wave = Bytes{'R', 'I', 'F', 'F', 1, 2, 3};
        // The entries hold bare pointers and sizes taken from the members, so the five vectors
        // must be filled before this array is made. An entry has either a name or, with a null
        // name, an ordinal.
        const ScriptEntry entries[] = {
            {nullptr, 100, "ICON", m_icon.data(), m_icon.size()},
            {"ArrowCursor", 0, "CURSOR", m_cursor.data(), m_cursor.size()},
            {"HandCursor", 0, "CURSOR", m_hand.data(), m_hand.size()},
            {"ClearWAVE", 0, "WAVE", m_wave.data(), m_wave.size()},
            {"OKButtonUp", 0, "BITMAP", m_bitmap.data(), m_bitmap.size()},
        };
        platform::res::AddScript(entries);
    }

    // Takes the length from SizeofResource, as the locked pointer carries none, and copies the
    // bytes so that tests can compare them as whole vectors.
    static std::vector<BYTE> BytesOf(HRSRC resource)
    {
        const auto *data = static_cast<const BYTE *>(LockResource(LoadResource(nullptr, resource)));
        return std::vector<BYTE>(data, data + SizeofResource(nullptr, resource));
    }

    // Kept as members because the tests compare resources with the source bytes and make their
    // damaged copies from m_cursor.
    Bytes m_cursor, m_hand, m_icon, m_bitmap, m_wave;
};

TEST_F(ResourcesTest, FindsByNameOrOrdinalAndTypeWithTheDocumentedErrors)
{
    struct Case {
        const char *what;
        LPCSTR name;
        LPCSTR type;
        DWORD error; // 0: found
    };
    // The numbers follow from the script: two cursor files of one picture give RT_CURSOR 1 and 2,
    // hence no 3, while the icon file's two pictures give RT_ICON 1 and 2. ClearWAVE exists, so
    // asking for it as MIDI can only fail on the type, and that has its own error.
    const Case cases[] = {
        {"custom type by name", "ClearWAVE", "WAVE", 0},
        {"names and types ignore case", "clearwave", "wave", 0},
        {"icon group by ordinal", MAKEINTRESOURCE(100), RT_GROUP_ICON, 0},
        {"icon group by #ordinal", "#100", RT_GROUP_ICON, 0},
        {"cursor group by name", "ArrowCursor", RT_GROUP_CURSOR, 0},
        {"cursor pictures are numbered from 1", MAKEINTRESOURCE(2), RT_CURSOR, 0},
        {"icon pictures are numbered apart from cursors", MAKEINTRESOURCE(2), RT_ICON, 0},
        {"bitmap by name", "OKButtonUp", RT_BITMAP, 0},
        {"a named cursor is a group, not a picture", "ArrowCursor", RT_CURSOR, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown name of a known type", "NoSuchWAVE", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type", "ClearWAVE", "MIDI", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"third cursor picture does not exist", MAKEINTRESOURCE(3), RT_CURSOR, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case &c : cases) {
        // Cleared for each row, so that an error left by an earlier row cannot pass for this
        // one's.
        SetLastError(0);
        HRSRC found = FindResourceA(nullptr, c.name, c.type);
        EXPECT_EQ(found != nullptr, c.error == 0) << c.what;
        if (c.error != 0) {
            EXPECT_EQ(GetLastError(), c.error) << c.what;
        }
    }
}

TEST_F(ResourcesTest, LaysOutTheFilesAsTheResourceCompilerDoes)
{
    EXPECT_EQ(BytesOf(FindResourceA(nullptr, "ClearWAVE", "WAVE")), m_wave);
    // A bitmap loses its 14-byte file header.
    EXPECT_EQ(BytesOf(FindResourceA(nullptr, "OKButtonUp", RT_BITMAP)),
              Bytes(m_bitmap.begin() + 14, m_bitmap.end()));
    // A cursor picture starts with its hot spot, then the picture of the file.
    const std::vector<BYTE> picture = BytesOf(FindResourceA(nullptr, MAKEINTRESOURCE(1), RT_CURSOR));
    // The hot spot (3, 3) as two little-endian 16-bit values. In the file it stands in the
    // directory, which is not copied: 6 bytes of header and one 16-byte entry make the 22 bytes
    // skipped below.
    Bytes expected{3, 0, 3, 0};
    expected.insert(expected.end(), m_cursor.begin() + 22, m_cursor.end());
    EXPECT_EQ(picture, expected);
    // The group: header (reserved, type 2, count 1), then width, height of colour and
    // mask, planes, bit count, bytes, ordinal.
    const std::vector<BYTE> group = BytesOf(FindResourceA(nullptr, "ArrowCursor", RT_GROUP_CURSOR));
    // The height is 64 for a 32-pixel cursor because colour and mask are stacked. The byte count
    // includes the four hot spot bytes, since it is taken from the whole expected picture; its
    // upper two bytes are written as 0, which holds for pictures under 64 KB.
    const Bytes expectedGroup{0, 0, 2, 0, 1, 0, 32, 0, 64, 0, 1, 0, 1, 0,
                              static_cast<BYTE>(expected.size()), static_cast<BYTE>(expected.size() >> 8), 0, 0,
                              1, 0};
    EXPECT_EQ(group, expectedGroup);
}

TEST_F(ResourcesTest, ResourceCallsRejectForeignHandles)
{
    // The address of a live variable is a readable pointer that FindResourceA never handed out, so
    // a test for null alone would not reject it.
    int notAResource = 0;
    SetLastError(0);
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(FreeResource(nullptr), FALSE);
}

TEST_F(ResourcesTest, CursorsKeepTheirSizeHotSpotAndPixels)
{
    // The module handle matters: with a null module the name would be looked for among the
    // system's images. Sizes of 0 without LR_DEFAULTSIZE keep the picture's own size.
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), "ArrowCursor", IMAGE_CURSOR, 0, 0,
                                                     LR_DEFAULTCOLOR));
    ASSERT_NE(cursor, nullptr);
    const Icon *icon = Icon::FromHandle(cursor);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->Height(), 32);
    EXPECT_EQ(icon->HotSpot().x, 3);
    EXPECT_EQ(icon->HotSpot().y, 3);
    // Pixels are 32 bits with alpha in the top byte, stored row by row from the top: (0, 5) is
    // index 160. An upside-down decode would be noticed, as rows 5 and 20 would then show rows 26
    // and 11, transparent at the columns tested.
    const auto pixel = [icon](int x, int y) { return icon->Pixels()[static_cast<std::size_t>(y * 32 + x)]; };
    EXPECT_EQ(pixel(0, 5), 0xFF000000u);   // black outline
    EXPECT_EQ(pixel(5, 5), 0xFFFFFFFFu);   // white inside
    EXPECT_EQ(pixel(30, 30) >> 24, 0u);    // transparent
    EXPECT_EQ(pixel(20, 20), 0xFF000000u); // inverting pixels show black

    HCURSOR hand = static_cast<HCURSOR>(LoadImageA(GetModuleHandleA(nullptr), "HandCursor", IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(hand, nullptr);
    // The two coordinates differ here, so swapping them would show, which the arrow's (3, 3)
    // cannot reveal.
    EXPECT_EQ(Icon::FromHandle(hand)->HotSpot().x, 11);
    EXPECT_EQ(Icon::FromHandle(hand)->HotSpot().y, 5);
    // Loaded without LR_SHARED, both belong to the caller.
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_TRUE(DestroyCursor(cursor));
}

TEST_F(ResourcesTest, LoadedImagesAreOwnedAndSharedOnesStay)
{
    HANDLE first = LoadImageA(GetModuleHandleA(nullptr), "ArrowCursor", IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
    HANDLE second = LoadImageA(GetModuleHandleA(nullptr), "ArrowCursor", IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR);
    ASSERT_NE(first, nullptr);
    // Without LR_SHARED each load makes an image of its own, so destroying the first leaves the
    // second usable for SetCursor below. A second destroy of the same handle must fail.
    EXPECT_NE(first, second);
    EXPECT_TRUE(DestroyCursor(static_cast<HCURSOR>(first)));
    SetLastError(0);
    EXPECT_FALSE(DestroyCursor(static_cast<HCURSOR>(first)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));

    HCURSOR shared = LoadCursorA(GetModuleHandleA(nullptr), "ArrowCursor");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), "ArrowCursor"), shared);
    // DestroyCursor reports success for a shared cursor but leaves it alive, so the handle still
    // leads to its Icon.
    EXPECT_TRUE(DestroyCursor(shared));
    EXPECT_NE(Icon::FromHandle(shared), nullptr);

    // Destroying the pointer's current shape leaves the pointer without one.
    SetCursor(static_cast<HCURSOR>(second));
    EXPECT_TRUE(DestroyCursor(static_cast<HCURSOR>(second)));
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(ResourcesTest, IconsPickThePictureOfTheWantedSize)
{
    // LoadIconA asks for the standard icon size, so it passes over the 16-pixel picture that comes
    // first in the group and takes the 32-pixel one.
    HICON large = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(100));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(Icon::FromHandle(large)->Width(), 32);
    EXPECT_EQ(Icon::FromHandle(large)->Pixels()[0], 0xFF336620u);
    // An icon file stores no hot spot; the middle of the picture serves instead, 32 / 2 = 16.
    EXPECT_EQ(Icon::FromHandle(large)->HotSpot().x, 16);

    HICON small = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(100), IMAGE_ICON, 16, 16, 0));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Icon::FromHandle(small)->Width(), 16);
    // Without a size and LR_DEFAULTSIZE the first picture of the group is used.
    HICON first = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(100), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Icon::FromHandle(first)->Width(), 16);
    // Only the two icons from LoadImageA are destroyed; the one from LoadIconA is shared and not
    // the caller's to free.
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_TRUE(DestroyIcon(first));
}

TEST_F(ResourcesTest, DamagedOrMissingImagesFail)
{
    Bytes truncated = m_cursor;
    // The directory still gives the old length, so the picture now ends 10 bytes past the end of
    // the data.
    truncated.resize(truncated.size() - 10);
    Bytes wrongType = m_cursor;
    wrongType[2] = 1; // says icon, listed as a cursor
    Bytes hugeOffset = m_cursor;
    // Byte 18 is the low byte of the picture's offset: 6 bytes of header plus 12 into the entry.
    // The offset goes from 22 to 255, and with its length unchanged the picture runs past the end
    // of the file.
    hugeOffset[18] = 0xFF;
    const ScriptEntry damaged[] = {
        {"Truncated", 0, "CURSOR", truncated.data(), truncated.size()},
        {"WrongType", 0, "CURSOR", wrongType.data(), wrongType.size()},
        {"HugeOffset", 0, "CURSOR", hugeOffset.data(), hugeOffset.size()},
    };
    platform::res::AddScript(damaged);
    for (const char *name : {"Truncated", "WrongType", "HugeOffset", "NoSuchCursor"}) {
        SetLastError(0);
        EXPECT_EQ(LoadImageA(nullptr, name, IMAGE_CURSOR, 0, 0, 0), nullptr) << name;
        EXPECT_NE(GetLastError(), 0u) << name;
    }
    // Module and name are good here, so the unknown image type 7 alone makes the call fail.
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), "ArrowCursor", 7, 0, 0, 0), nullptr);
}

TEST_F(ResourcesTest, BitmapsBecomeDibSectionsOfTheirOwnSize)
{
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "OKButtonUp", IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    // Only a DIB section fills the whole DIBSECTION; for an ordinary bitmap GetObjectA stops after
    // the BITMAP part and returns that smaller size.
    ASSERT_EQ(GetObjectA(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 3);
    EXPECT_EQ(section.dsBm.bmHeight, 2);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 24);
    ASSERT_NE(section.dsBm.bmBits, nullptr);
    // The pixels begin at 54, after the 14-byte file header and the 40-byte info header. A row of
    // 3 pixels takes 9 bytes, padded to 12, so 16 bytes cover one stored row and the start of the
    // next, in the file's row order.
    EXPECT_EQ(std::memcmp(section.dsBm.bmBits, m_bitmap.data() + 54, 16), 0);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), "NoSuchBitmap", IMAGE_BITMAP, 0, 0, 0), nullptr);
    // Without a module the name means one of the system's bitmaps, of which there are none.
    EXPECT_EQ(LoadImageA(nullptr, "OKButtonUp", IMAGE_BITMAP, 0, 0, 0), nullptr);
}

// The counter belongs to the process and starts at 0, so nothing may have called ShowCursor before
// this test. Every hide needs its own show, and the last call shows that the count is not held at
// 0; it stays at 1 afterwards.
TEST(PointerTest, ShowCursorCountsAsObserved)
{
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    const BOOL calls[] = {FALSE, FALSE, TRUE, TRUE};
    const int counts[] = {-1, -2, -1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ShowCursor(calls[i]), counts[i]) << i;
    EXPECT_EQ(ShowCursor(TRUE), 1);
}

// Needs a pointer whose shape nobody has set yet. LoadedImagesAreOwnedAndSharedOnesStay ends with
// no shape at all, so after it in the same process the first GetCursor would not answer the arrow.
TEST(PointerTest, SystemCursorsAreSharedAndSetCursorAnswersThePreviousShape)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR help = LoadCursorA(nullptr, IDC_HELP);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(12345)), nullptr);

    // The pointer starts as the arrow.
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(SetCursor(help), arrow);
    EXPECT_EQ(GetCursor(), help);
    EXPECT_EQ(SetCursor(nullptr), help);
    EXPECT_EQ(GetCursor(), nullptr);
}

} // namespace
