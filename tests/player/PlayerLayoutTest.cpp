// Where the player puts its rows, its picture and its buttons for several
// sizes and looks. The bar's buttons are 26 x 24, the full-screen button
// 18 x 16, the seek bar 11 and the button bar 33 pixels high.
#include "DSGPlayerLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using Gdiplus::Rect;

namespace Gdiplus {
// Lets the failure messages below print a rectangle, as "(14,19 291x218)". It has to stand in the
// namespace of Rect, because that is where argument-dependent lookup searches for it.
inline std::ostream& operator<<(std::ostream& out, const Rect& rect)
{
    return out << "(" << rect.X << "," << rect.Y << " " << rect.Width << "x" << rect.Height << ")";
}
}  // namespace Gdiplus

namespace {

const int HIDDEN = -1;
// No test expects this value. A button that is neither hidden nor placed therefore shows up as a
// mismatch.
const int UNPLACED = -2;

// The collection of the default bar: Play, Stop, Pause, PreviousFrame,
// NextFrame, VolumeOn, VolumeOff, Snapshot, FullScreen.
DSGPlayerLayout LayOut(const DSGPlayerAppearance& look, Rect client, Gdiplus::Size aspect = Gdiplus::Size(4, 3))
{
    DSGPlayerLayoutInput input;
    input.client = client;
    // The input holds a pointer, not a copy, so the look must live until DSGComputePlayerLayout
    // returns. A temporary passed to LayOut does, as it lasts to the end of the full expression.
    input.appearance = &look;
    input.seekHeight = 11;
    input.barHeight = 33;
    // The sizes go by index and must follow the order of the button collection: 0 to 7 are the
    // bar's buttons, 8 is the smaller full-screen button. The checks below rely on these indexes.
    input.buttonSizes.assign(8, Gdiplus::Size(26, 24));
    input.buttonSizes.emplace_back(18, 16);
    input.aspect = aspect;
    return DSGComputePlayerLayout(input);
}

// One row of the table: a change to the default look, a client area and a picture shape go in, and
// the remaining fields are the layout expected from them.
struct LayoutCase
{
    const char* what;
    std::function<void(DSGPlayerAppearance&)> change;
    Rect client;
    Gdiplus::Size aspect;
    Rect title, video, picture, status, seek, bar;
    // -1 when the layout does not ask for another window height. Without video it is the sum of
    // the rows left: 18 + 18 + 11 + 33 = 80.
    int windowHeight;
    // The x of each button (HIDDEN, UNPLACED), and where the full-screen button went.
    std::vector<int> buttonX;
    // Left empty when the button has no place; its position is then not compared.
    Rect fullScreen;
};

}  // namespace

// Rows are stacked from the bottom and the video area takes what is left. For 320 x 300 the bar is
// at 300 - 33 = 267, the seek bar at 256, the status row at 238, and below the title of 18 remain
// 220 pixels. The picture keeps one pixel free on each side, so 318 x 218 is available: 4:3 gives
// a width of 290.7, rounded to 291, centred at 1 + 27 / 2 = 14. In the wide picture the width is
// the limit instead, and the 39 spare pixels of height put it at 19 + 19 = 38.
TEST(PlayerLayout, RowsPictureAndButtonsFollowTheSizeAndTheLook)
{
    // For rows that vary just the window or the picture's shape and leave the look as it is.
    auto keep = [](DSGPlayerAppearance&) {};
    // A default Rect is all zeros, and Equals compares all four numbers, so a row that is switched
    // off must come back zeroed and not merely with a height of 0.
    const Rect none;
    // In the default bar x starts at 10 and grows by 26 per button, with a gap of 10 between
    // groups: 62 + 26 + 10 = 98 for the first frame step. The two volume buttons share 160, as one
    // replaces the other. The full-screen button sits in the status row at x 2, or in the bar at
    // 320 - 10 - 18 = 292; a status row of 12 cannot hold its 16 pixels, so it is hidden. In the
    // window of 60 pixels the lower rows keep their heights and the status row ends up at -2,
    // while the video height stops at 0.
    const LayoutCase cases[] = {
        {"default look",
         keep,
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 220),
         Rect(14, 19, 291, 218),
         Rect(0, 238, 320, 18),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, 239, 18, 16)},
        {"wide window",
         keep,
         Rect(0, 0, 400, 200),
         {4, 3},
         Rect(0, 0, 400, 18),
         Rect(0, 18, 400, 120),
         Rect(121, 19, 157, 118),
         Rect(0, 138, 400, 18),
         Rect(0, 156, 400, 11),
         Rect(0, 167, 400, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, 139, 18, 16)},
        {"wide picture",
         keep,
         Rect(0, 0, 320, 300),
         {16, 9},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 220),
         Rect(1, 38, 318, 179),
         Rect(0, 238, 320, 18),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, 239, 18, 16)},
        {"no video: rows stacked, window shrunk",
         [](DSGPlayerAppearance& a) { a.showVideo = false; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         none,
         none,
         Rect(0, 18, 320, 18),
         Rect(0, 36, 320, 11),
         Rect(0, 47, 320, 33),
         80,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, 19, 18, 16)},
        {"no title, no seek bar",
         [](DSGPlayerAppearance& a) { a.showTitle = a.showSeekBar = false; },
         Rect(0, 0, 320, 300),
         {4, 3},
         none,
         Rect(0, 0, 320, 249),
         Rect(1, 5, 318, 239),
         Rect(0, 249, 320, 18),
         none,
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, 250, 18, 16)},
        {"no frame steps: their group closes up",
         [](DSGPlayerAppearance& a) { a.showFrameStep = false; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 220),
         Rect(14, 19, 291, 218),
         Rect(0, 238, 320, 18),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, HIDDEN, HIDDEN, 98, 98, HIDDEN, 2},
         Rect(2, 239, 18, 16)},
        {"snapshot shown",
         [](DSGPlayerAppearance& a) { a.showSnapshot = true; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 220),
         Rect(14, 19, 291, 218),
         Rect(0, 238, 320, 18),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, 196, 2},
         Rect(2, 239, 18, 16)},
        {"full screen at the right",
         [](DSGPlayerAppearance& a) { a.fullScreenAtRight = true; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 220),
         Rect(14, 19, 291, 218),
         Rect(0, 238, 320, 18),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 292},
         Rect(292, 271, 18, 16)},
        {"status row lower than the button",
         [](DSGPlayerAppearance& a) { a.statusHeight = 12; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 226),
         Rect(10, 19, 299, 224),
         Rect(0, 244, 320, 12),
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, HIDDEN},
         none},
        {"no status row: the full-screen button has no place",
         [](DSGPlayerAppearance& a) { a.showStatus = false; },
         Rect(0, 0, 320, 300),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 238),
         Rect(2, 19, 315, 236),
         none,
         Rect(0, 256, 320, 11),
         Rect(0, 267, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, HIDDEN},
         none},
        {"window lower than its rows",
         keep,
         Rect(0, 0, 320, 60),
         {4, 3},
         Rect(0, 0, 320, 18),
         Rect(0, 18, 320, 0),
         Rect(1, 19, 0, 0),
         Rect(0, -2, 320, 18),
         Rect(0, 16, 320, 11),
         Rect(0, 27, 320, 33),
         -1,
         {10, 36, 62, 98, 124, 160, 160, HIDDEN, 2},
         Rect(2, -1, 18, 16)},
    };
    for (const LayoutCase& c : cases) {
        // A new look for each case, so that one case's change does not carry over into the next.
        DSGPlayerAppearance look;
        c.change(look);
        const DSGPlayerLayout layout = LayOut(look, c.client, c.aspect);
        EXPECT_TRUE(layout.title.Equals(c.title)) << c.what << ": title " << layout.title;
        EXPECT_TRUE(layout.video.Equals(c.video)) << c.what << ": video " << layout.video;
        EXPECT_TRUE(layout.picture.Equals(c.picture)) << c.what << ": picture " << layout.picture;
        EXPECT_TRUE(layout.status.Equals(c.status)) << c.what << ": status " << layout.status;
        EXPECT_TRUE(layout.seek.Equals(c.seek)) << c.what << ": seek " << layout.seek;
        EXPECT_TRUE(layout.bar.Equals(c.bar)) << c.what << ": bar " << layout.bar;
        EXPECT_EQ(c.windowHeight, layout.windowHeight) << c.what;
        // Must be an ASSERT: the loop below indexes the layout's buttons by the length of the
        // expected list and would read past the end of a shorter one.
        ASSERT_EQ(c.buttonX.size(), layout.buttons.size()) << c.what;
        for (size_t i = 0; i < c.buttonX.size(); ++i) {
            const DSGButtonPlace& place = layout.buttons[i];
            // Hidden is tested first, so a rectangle left in a hidden button is not taken for its
            // place.
            const int x = place.hidden ? HIDDEN : place.placed ? place.rect.X : UNPLACED;
            EXPECT_EQ(c.buttonX[i], x) << c.what << ": button " << i;
            // A bar button of 24 pixels in a bar of 33 leaves 9, of which 4 go above it. Button 8
            // is left out because it may lie in the status row; its whole rectangle is compared
            // below.
            if (place.placed && i < 8) {
                EXPECT_EQ(c.bar.Y + 4, place.rect.Y) << c.what << ": button " << i;
            }
        }
        // Cases with an empty rectangle are covered already by HIDDEN in the list of x values.
        if (c.fullScreen.Width > 0) {
            EXPECT_TRUE(layout.buttons[8].rect.Equals(c.fullScreen))
                << c.what << ": full screen " << layout.buttons[8].rect;
        }
    }
}

TEST(PlayerLayout, EachPlacedButtonWithATextGivesItsToolItsRectangle)
{
    const DSGPlayerLayout layout = LayOut(DSGPlayerAppearance(), Rect(0, 0, 320, 300));
    // Pairs of tool id and x, so that a single comparison covers the number of tools, their order
    // and their places. Nine buttons give eight tools, and both volume tools lie at 160.
    std::vector<std::pair<UINT, int>> tools;
    for (const DSGToolPlace& tool : layout.tools)
        tools.emplace_back(tool.toolId, tool.rect.X);
    // The snapshot button is not shown, so its tool gets no place.
    const std::vector<std::pair<UINT, int>> expected = {
        {IDS_PLAYER_TIP_PLAY, 10},           {IDS_PLAYER_TIP_STOP, 36},        {IDS_PLAYER_TIP_PAUSE, 62},
        {IDS_PLAYER_TIP_PREVIOUS_FRAME, 98}, {IDS_PLAYER_TIP_NEXT_FRAME, 124}, {IDS_PLAYER_TIP_VOLUME_ON, 160},
        {IDS_PLAYER_TIP_VOLUME_OFF, 160},    {IDS_PLAYER_TIP_FULLSCREEN, 2}};
    EXPECT_EQ(expected, tools);
}

TEST(PlayerLayout, AnOwnBarListPlacesItsButtonsByKind)
{
    // The owner's own order: a volume pair first, no gaps.
    using K = PlayerButtonKind;
    DSGPlayerAppearance look;
    look.showFrameStep = false;
    // The kinds, the tool tip ids and the button sizes run in parallel, one entry per button. A
    // list of another length for one of them would no longer match the others.
    look.buttonKinds = {K::VolumeOn, K::VolumeOff, K::Snapshot, K::PreviousFrame, K::Play, K::Stop};
    look.toolTipIds = {0, 0, 0, 0, 0, 0};
    DSGPlayerLayoutInput input;
    input.client = Rect(0, 0, 200, 150);
    input.appearance = &look;
    input.seekHeight = 11;
    input.barHeight = 33;
    input.buttonSizes.assign(6, Gdiplus::Size(26, 24));
    const DSGPlayerLayout layout = DSGComputePlayerLayout(input);
    // The volume pair shares x 0 and takes up the width of one button, so the next place would be
    // 26. The hidden frame step takes back 5, which puts Play at 21 and Stop at 21 + 26 = 47.
    // Snapshot is hidden by the default look and moves nothing.
    std::vector<int> xs;
    for (const DSGButtonPlace& place : layout.buttons)
        xs.push_back(place.hidden ? HIDDEN : place.placed ? place.rect.X : UNPLACED);
    // The frame step steps back half a gap; the hidden kinds are found by kind, not by position.
    EXPECT_EQ((std::vector<int>{0, 0, HIDDEN, HIDDEN, 21, 47}), xs);
}
