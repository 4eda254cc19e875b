/*
 * Checks the geometry that Layout computes against fixed numbers, then the two helpers
 * textBlockOrigin and roundHalfUp. Layout::forScreen starts from a whole screen, while
 * Layout::forMetrics takes swidth and sheight directly, so the tables list the already reduced
 * width. Each table row becomes a test of its own that computes its result afresh, and no state
 * passes between tests. Buttons and picture are given in content coordinates, whose origin lies
 * windowMargin inside the client area.
 */
#include "stimuli/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace orvanti;

namespace {

TEST(Layout, At980By720)
{
    // forScreen takes 20 off the width and leaves the height alone.
    const Layout l = Layout::forScreen(QSize(1000, 720));
    EXPECT_EQ(l.swidth, 980);
    EXPECT_EQ(l.sheight, 720);
    // The width is three quarters of swidth: 980 - 245 = 735.
    EXPECT_EQ(l.canvas.size(), QSize(735, 440));
    // Content area 880 wide: (880 - 735) / 2 = 72.5, a half rounded upward.
    EXPECT_EQ(l.canvas.topLeft(), QPoint(73, 0));
    // x is 980 / 2 - 120 = 370, and the wrap width is half of swidth, 490.
    EXPECT_EQ(l.card_word1.point, QPoint(370, 200));
    EXPECT_EQ(l.card_word1.wrapWidth, 490);
    EXPECT_EQ(l.card_word.point, QPoint(25, 10));
    EXPECT_EQ(l.card_word.wrapWidth, 0);
    EXPECT_EQ(l.showno_text.point, QPoint(695, 10));
    EXPECT_EQ(l.showno_text.wrapWidth, 50);
    EXPECT_EQ(l.label_text, QPoint(-20, -10));
    EXPECT_EQ(l.myentry, QPoint(46, -10));
    EXPECT_EQ(l.ok_button, QRect(590, 470, 160, 100));
    EXPECT_EQ(l.next_button, QRect(760, 470, 140, 100));
    EXPECT_EQ(l.pre_button, QRect(-20, 470, 100, 80));
    // At (790, 470) it would cover next_button: it stands left of ok_button.
    EXPECT_EQ(l.listen1_button, QRect(450, 470, 120, 90));
    // The width is 980 / 2.8 = 350, and x is 490 - 175 - 100 = 215.
    EXPECT_EQ(l.picture, QRect(215, 50, 350, 400));
}

struct ScreenCase {
    int swidth, sheight;
    int listen1X; // content x of listen1_button
};
// gtest finds PrintTo through the type of its argument, so it must stay in the namespace of
// ScreenCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.swidth << "x" << c.sheight; }

class LayoutScreens : public ::testing::TestWithParam<ScreenCase> {};

// The buttons and the picture overlap nowhere and lie inside the client area;
// listen1_button keeps swidth / 2 + 300 wherever that is clear of next_button.
TEST_P(LayoutScreens, ControlsAreClearOfEachOtherAndInsideTheClientArea)
{
    const ScreenCase& c = GetParam();
    const Layout l = Layout::forMetrics(c.swidth, c.sheight);
    EXPECT_EQ(l.listen1_button.x(), c.listen1X);
    const std::vector<std::pair<const char*, QRect>> controls = {
        {"ok_button", l.ok_button},           {"next_button", l.next_button}, {"pre_button", l.pre_button},
        {"listen1_button", l.listen1_button}, {"picture", l.picture}};
    const QRect client(0, 0, c.swidth, c.sheight);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // The shift is needed before comparing with client: pre_button has x = -20 at 980 x 720
        // and counts as inside only once windowMargin is added.
        const QRect inClient = controls[i].second.translated(windowMargin, windowMargin);
        EXPECT_TRUE(client.contains(inClient)) << controls[i].first << " at " << inClient.x() << ","
                                               << inClient.y() << " " << inClient.width() << "x"
                                               << inClient.height();
        // Starting at i + 1 compares each pair once and never a rectangle with itself, which would
        // count as an overlap.
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << controls[i].first << " overlaps " << controls[j].first;
    }
}

// Worked for 1024 x 768: 512 + 300 = 812 is not clear of next_button, so x becomes 512 + 100 - 20
// - 120 = 472.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutScreens,
                         ::testing::Values(
                             // ok_button at swidth / 2 + 100; 20 px and 120 px to its left
                             ScreenCase{980, 720, 450},
                             ScreenCase{1004, 768, 462},   // a 1024 x 768 screen
                             ScreenCase{1260, 1024, 590},  // 1280 x 1024: 930..1050 would meet 1040
                             ScreenCase{1346, 768, 973},   // 1366 x 768: 973 = 673 + 300, clear
                             ScreenCase{1900, 1080, 1250}, // 1920 x 1080
                             ScreenCase{1024, 768, 472}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and needs them unique, so a size may appear only once in the table.
                             return std::to_string(info.param.swidth) + "x" + std::to_string(info.param.sheight);
                         });

struct BlockCase {
    const char* name;
    QPointF centre;
    QSizeF block;
    QPointF origin;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class TextBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextBlocks, StayCentredWhenTheyFitAndMoveInsideOtherwise)
{
    const BlockCase& c = GetParam();
    // The last argument is the canvas size that a 980 x 720 layout gives.
    const QPointF got = textBlockOrigin(c.centre, c.block, QSizeF(735, 440));
    EXPECT_DOUBLE_EQ(got.x(), c.origin.x()) << c.name;
    EXPECT_DOUBLE_EQ(got.y(), c.origin.y()) << c.name;
}

// The origin is the centre minus half the block: 25 - 16 = 9 and 10 - 9 = 1 for the short caption.
// The long one would start at 25 - 60 = -35, so x becomes textMargin; each axis is corrected
// separately. The last case runs to 690 + 60 = 750, past the canvas width of 735, and still is not
// moved.
INSTANTIATE_TEST_SUITE_P(
    Captions, TextBlocks,
    ::testing::Values(
        BlockCase{"short_caption_stays_centred", {25, 10}, {32, 18}, {9, 1}},
        BlockCase{"long_caption_moves_right", {25, 10}, {120, 18}, {textMargin, 1}},
        BlockCase{"two_lines_move_down", {25, 10}, {40, 36}, {5, textMargin}},
        BlockCase{"wide_and_tall_move_both", {25, 10}, {200, 60}, {textMargin, textMargin}},
        BlockCase{"instruction_in_the_middle_stays", {370, 200}, {480, 120}, {130, 140}},
        BlockCase{"past_the_right_edge_stays", {720, 10}, {60, 18}, {690, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
    int swidth, sheight;
    int canvasW, picW, picH, picX, card1X;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.swidth << "x" << c.sheight; }

class LayoutRounding : public ::testing::TestWithParam<RoundCase> {};

// The picture is centred by its truncated width. At 1003 the untruncated 358.2 would give 501.5 -
// 179.1 - 100 = 222.4 and round to 222, not the expected 223.
TEST_P(LayoutRounding, HalvesRoundUpAndPictureSizesTruncate)
{
    const RoundCase& c = GetParam();
    const Layout l = Layout::forMetrics(c.swidth, c.sheight);
    EXPECT_EQ(l.canvas.width(), c.canvasW);
    EXPECT_EQ(l.picture.width(), c.picW);
    EXPECT_EQ(l.picture.height(), c.picH);
    EXPECT_EQ(l.picture.x(), c.picX);
    EXPECT_EQ(l.card_word1.point.x(), c.card1X);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutRounding,
                         ::testing::Values(
                             // 1003 - 250.75 = 752.25 -> 752; 1003/2.8 = 358.2 -> 358;
                             // 501.5 - 179 - 100 = 222.5 -> 223; 501.5 - 120 = 381.5 -> 382
                             RoundCase{1003, 700, 752, 358, 388, 223, 382},
                             // 1001 - 250.25 = 750.75 -> 751; 1001/2.8 = 357.5 -> 357;
                             // 500.5 - 178.5 - 100 = 222; 380.5 -> 381
                             RoundCase{1001, 1080, 751, 357, 600, 222, 381},
                             // 1900 - 475 = 1425; 678.57 -> 678; 950 - 339 - 100 = 511
                             RoundCase{1900, 1080, 1425, 678, 600, 511, 830}));

// A half goes towards positive infinity, unlike std::round, which turns -2.5 into -3. Canvas and
// text positions can be negative, so the sign matters.
TEST(RoundHalfUp, HalvesGoUpAlsoBelowZero)
{
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(2.49), 2);
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(roundHalfUp(-2.51), -3);
}

} // namespace
