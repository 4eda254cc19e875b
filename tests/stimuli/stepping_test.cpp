/*
 * Checks how stepNext and stepPrev move the position in an AppState and copy the card found there
 * into the display fields, and when lastItemOnDisplay holds. showno counts from 1, with 0 meaning
 * that no step was made yet, so the card is at index showno - 1.
 */
#include "stimuli/stepping.h"

#include <gtest/gtest.h>

using namespace orvanti;

namespace {

// itemno is ten times the position, so a test that mixed up the two would fail.
AppState withItems(int n)
{
    AppState st;
    for (int i = 1; i <= n; ++i)
        st.to_show.append(Card{{"itemno", QString::number(i * 10)},
                               {"picname", QStringLiteral("p%1.png").arg(i)},
                               {"showord", QStringLiteral("w%1").arg(i)}});
    st.total_num = n;
    return st;
}

enum class Dir { Next, Prev };

struct StepCase {
    const char* name;
    int items;
    int startShowno;
    Dir dir;
    bool ok;
    int showno;          // after the step
    const char* itemno;  // after the step ("0": unchanged from the start)
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepTest, MovesAndTakesTheCard)
{
    const StepCase& c = GetParam();
    AppState st = withItems(c.items);
    st.showno = c.startShowno;
    // The message streamed below is evaluated only when the check fails.
    const Status s = c.dir == Dir::Next ? stepNext(st) : stepPrev(st);
    EXPECT_EQ(s.isOk(), c.ok) << s.error().toStdString();
    EXPECT_EQ(st.showno, c.showno);
    EXPECT_EQ(st.itemno.toStdString(), c.itemno);
    if (c.ok) {
        EXPECT_EQ(st.current_card, st.to_show.at(st.showno - 1));
        EXPECT_EQ(st.picnameL.toStdString(), QStringLiteral("p%1.png").arg(st.showno).toStdString());
        EXPECT_EQ(st.caption.toStdString(), QStringLiteral("w%1").arg(st.showno).toStdString());
    } else {
        EXPECT_TRUE(st.current_card.isEmpty());
        EXPECT_TRUE(st.picnameL.isEmpty());
    }
}

// stepNext limits the position to the list: from 9 in a list of 3 it lands on 3. stepPrev only
// subtracts one, with 1 as the lowest value: from 6 it reaches 5, which has no card, so it fails
// but keeps the new position.
const StepCase stepCases[] = {
    {"first next shows item 1", 5, 0, Dir::Next, true, 1, "10"},
    {"next moves on", 5, 2, Dir::Next, true, 3, "30"},
    {"next at the last item stays", 5, 5, Dir::Next, true, 5, "50"},
    {"next beyond a shorter list shows its last", 3, 9, Dir::Next, true, 3, "30"},
    {"prev before any step shows item 1", 5, 0, Dir::Prev, true, 1, "10"},
    {"prev at item 1 stays", 5, 1, Dir::Prev, true, 1, "10"},
    {"prev moves back", 5, 4, Dir::Prev, true, 3, "30"},
    {"prev beyond a shorter list only lowers the position", 3, 6, Dir::Prev, false, 5, "0"},
    {"prev returning into a shorter list", 3, 4, Dir::Prev, true, 3, "30"},
    {"next on an empty list", 0, 0, Dir::Next, false, 0, "0"},
    {"prev on an empty list", 0, 0, Dir::Prev, false, 1, "0"},
};

INSTANTIATE_TEST_SUITE_P(Steps, StepTest, ::testing::ValuesIn(stepCases));

TEST(LastItemOnDisplay, FollowsTheCardOnDisplayNotOnlyThePosition)
{
    AppState st = withItems(3);
    EXPECT_FALSE(lastItemOnDisplay(st));
    st.showno = 2;
    ASSERT_TRUE(stepNext(st).isOk());
    EXPECT_TRUE(lastItemOnDisplay(st));
    // A new list of the same length: the old card is still on display.
    AppState other = withItems(3);
    // The caption is the only difference, so neither length nor position reveals the new list.
    other.to_show.last()["showord"] = QStringLiteral("new");
    st.to_show = other.to_show;
    EXPECT_FALSE(lastItemOnDisplay(st));
    // The position stays at 3, but the step takes the new card, so the display matches the list
    // again.
    ASSERT_TRUE(stepNext(st).isOk());
    EXPECT_TRUE(lastItemOnDisplay(st));
    ASSERT_TRUE(stepPrev(st).isOk());
    EXPECT_FALSE(lastItemOnDisplay(st));
}

} // namespace
