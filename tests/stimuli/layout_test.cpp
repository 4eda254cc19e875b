#include "stimuli/layout.h"

#include <gtest/gtest.h>

using namespace orvanti;

namespace {

TEST(Layout, At980By720)
{
    const Layout l = Layout::forScreen(QSize(1000, 720));
    EXPECT_EQ(l.swidth, 980);
    EXPECT_EQ(l.sheight, 720);
    EXPECT_EQ(l.canvas.size(), QSize(735, 440));
    // Content area 880 wide: (880 - 735) / 2 = 72.5, a half rounded upward.
    EXPECT_EQ(l.canvas.topLeft(), QPoint(73, 0));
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
    EXPECT_EQ(l.listen1_button, QRect(790, 470, 120, 90));
    EXPECT_EQ(l.picture, QRect(215, 50, 350, 400));
    // listen1_button overlaps next_button.
    EXPECT_TRUE(l.listen1_button.intersects(l.next_button));
}

struct RoundCase {
    int swidth, sheight;
    int canvasW, picW, picH, picX, card1X;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.swidth << "x" << c.sheight; }

class LayoutRounding : public ::testing::TestWithParam<RoundCase> {};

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

TEST(RoundHalfUp, HalvesGoUpAlsoBelowZero)
{
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(2.49), 2);
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(roundHalfUp(-2.51), -3);
}

} // namespace
