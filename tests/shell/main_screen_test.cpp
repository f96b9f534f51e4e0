// How the album's buttons choose their picture: the remembered look of a button picture,
// the latch rule of the tools and tabs, and which palette picture a button shows.
#include "imaging/bitmap_files.h"
#include "shell/app_objects.h"
#include "shell/button_picture.h"
#include "shell/button_rows.h"
#include "shell/main_screen.h"
#include "storage/file_manager.h"
#include "storage/picture_desc.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr COLORREF kFrameColours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};

// A picture of `frames` 4 x 4 frames side by side, each of its own colour.
std::string FramesFile(int frames)
{
    TestPicture picture(4 * frames, 4, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture.At(4 * f + x, y) = kFrameColours[f];
    return Bitmap24File(picture);
}

const PictureFrame kFrames[] = {{0, 0, 4, 4}, {4, 0, 4, 4}, {8, 0, 4, 4}, {12, 0, 4, 4}};

class ButtonPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.WriteFile("data6/two.dat", FramesFile(2));
        m_folder.WriteFile("data6/four.dat", FramesFile(4));
        CFileManager::RecordHomeFolder();
    }

    TempFolder m_folder;
    CCanvas m_canvas{8, 8};
};

TEST_F(ButtonPictureTest, AFourFramePictureShowsEachLookAndKeepsChosenUntilAReset)
{
    const PictureDesc four{4, kFrames, "\\data6\\four.dat"};
    CButtonPicture picture;
    picture.SetDescription(&four);
    picture.LoadPicture(nullptr);
    EXPECT_EQ(picture.GetLook(), Look::Reset);

    struct Step {
        Look requested;
        Look look;
        int frame;
    };
    const Step steps[] = {
        {Look::Normal, Look::Normal, 0}, {Look::Hover, Look::Hover, 1},   {Look::Pressed, Look::Pressed, 2},
        {Look::Chosen, Look::Chosen, 3}, {Look::Hover, Look::Chosen, 3},  {Look::Pressed, Look::Chosen, 3},
        {Look::Normal, Look::Chosen, 3}, {Look::Reset, Look::Normal, 0},  {Look::Hover, Look::Hover, 1},
    };
    for (const Step &step : steps) {
        picture.DrawState(m_canvas.Dc(), step.requested, 0, 0);
        EXPECT_EQ(picture.GetLook(), step.look) << static_cast<int>(step.requested);
        EXPECT_EQ(picture.GetFrame(), step.frame) << static_cast<int>(step.requested);
        EXPECT_EQ(m_canvas.At(1, 1), kFrameColours[step.frame]) << static_cast<int>(step.requested);
    }
}

TEST_F(ButtonPictureTest, ATwoFramePictureShowsNormalAndPressedOnly)
{
    const PictureDesc two{2, kFrames, "\\data6\\two.dat"};
    CButtonPicture picture;
    picture.SetDescription(&two);
    picture.LoadPicture(nullptr);
    struct Step {
        Look requested;
        int frame;
    };
    // Any other look leaves the frame shown last.
    const Step steps[] = {{Look::Pressed, 1}, {Look::Hover, 1}, {Look::Reset, 0}, {Look::Pressed, 1},
                          {Look::Normal, 0},  {Look::Chosen, 0}, {Look::Pressed, 0}};
    for (const Step &step : steps) {
        picture.DrawState(m_canvas.Dc(), step.requested, 2, 2);
        EXPECT_EQ(picture.GetFrame(), step.frame) << static_cast<int>(step.requested);
        EXPECT_EQ(m_canvas.At(3, 3), kFrameColours[step.frame]) << static_cast<int>(step.requested);
    }
}

TEST(LatchedLook, ToolsAndTabsShowTheirLatchAndReactToBeingHeld)
{
    constexpr int kTool = kFlipToolId;
    constexpr int kOther = kRemoveToolId;
    struct Case {
        UINT action;
        UINT state;
        int id;
        int focused;
        int held;
        int current;
        std::optional<Look> look;
        int focusedAfter;
    };
    const Case cases[] = {
        // Gaining the focus on a press: drawn pressed and remembered as focused.
        {ODA_FOCUS, ODS_FOCUS, kTool, kNone, 0, kNone, Look::Pressed, kTool},
        // The focused button follows the held flag.
        {ODA_SELECT, ODS_SELECTED | ODS_FOCUS, kTool, kTool, 1, kNone, Look::Pressed, kTool},
        {ODA_SELECT, ODS_FOCUS, kTool, kTool, 0, kNone, Look::Reset, kTool},
        {ODA_SELECT, ODS_FOCUS, kTool, kTool, 0, kTool, std::nullopt, kTool},
        {ODA_FOCUS, 0, kTool, kTool, 1, kTool, Look::Pressed, kTool},
        // Pushed while not focused: the program's way to draw a button normally.
        {ODA_SELECT, ODS_SELECTED, kOther, kTool, 0, kOther, Look::Reset, kTool},
        {ODA_DRAWENTIRE, ODS_SELECTED, kOther, kNone, 0, kOther, Look::Reset, kNone},
        // A first or later full drawing.
        {ODA_DRAWENTIRE, 0, kOther, kNone, 0, kNone, Look::Reset, kNone},
        {ODA_DRAWENTIRE, 0, kOther, kNone, 0, kOther, Look::Pressed, kNone},
        // Pushed off again: the latched one draws pressed, another nothing.
        {ODA_SELECT, 0, kOther, kNone, 0, kOther, Look::Pressed, kNone},
        {ODA_SELECT, 0, kOther, kNone, 0, kNone, std::nullopt, kNone},
        // The tabs at start: set 1 pressed, the others normal.
        {ODA_DRAWENTIRE, 0, kFirstTabId, kNone, 0, kFirstTabId, Look::Pressed, kNone},
        {ODA_DRAWENTIRE, 0, kFirstTabId + 1, kNone, 0, kFirstTabId, Look::Reset, kNone},
    };
    for (const Case &c : cases) {
        int focused = c.focused;
        EXPECT_EQ(CMainScreen::LatchedLook(c.action, c.state, c.id, focused, c.held, c.current), c.look)
            << "action " << c.action << " state " << c.state << " id " << c.id;
        EXPECT_EQ(focused, c.focusedAfter) << "action " << c.action << " state " << c.state << " id " << c.id;
    }
}

TEST(MainScreen, EachIdIsDrawnByItsOwnRoute)
{
    CCanvas canvas(64, 64);
    DRAWITEMSTRUCT item{};
    item.hDC = canvas.Dc();
    item.itemAction = ODA_SELECT;
    item.itemState = ODS_SELECTED;
    g_mainScreen.currentSet = kFirstTabId + 2;

    // The palette: picture (set - 1) x 28 + slot, reset by the pushed state, else the
    // look its subclass tracks.
    EXPECT_EQ(g_mainScreen.DrawPaletteItem(&item, kFirstSlotId + 5, Look::Hover), 1);
    EXPECT_EQ(g_mainScreen.Palette().Picture(2 * 28 + 5).GetLook(), Look::Normal);
    item.itemAction = ODA_DRAWENTIRE;
    g_mainScreen.DrawPaletteItem(&item, kFirstSlotId + 6, Look::Hover);
    EXPECT_EQ(g_mainScreen.Palette().Picture(2 * 28 + 6).GetLook(), Look::Hover);

    // Ids from 1017 up are not drawn by DrawItem; the plain commands show their press.
    g_mainScreen.DrawItem(&item, kFirstSlotId + 7);
    EXPECT_EQ(g_mainScreen.Palette().Picture(2 * 28 + 7).GetLook(), Look::Reset);
    g_mainScreen.DrawItem(&item, kPrintId);
    EXPECT_EQ(g_mainScreen.Commands().Picture(kPrintId - kQuitId).GetLook(), Look::Pressed);
    item.itemState = 0;
    g_mainScreen.DrawItem(&item, kPrintId);
    EXPECT_EQ(g_mainScreen.Commands().Picture(kPrintId - kQuitId).GetLook(), Look::Normal);
}

} // namespace
