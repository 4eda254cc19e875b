/*
 * Checks that shuffleCards keeps the cards it is given, favours no order, and gives different
 * orders with separately made generators. The cards come from numbered and differ only in itemno,
 * which is enough to tell them apart and to write an order as one string.
 */
#include "stimuli/stimuluslist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace orvanti;

namespace {

QList<Card> numbered(int n)
{
    QList<Card> cards;
    for (int i = 1; i <= n; ++i)
        cards.append(Card{{"itemno", QString::number(i)}});
    return cards;
}

QString order(const QList<Card>& cards)
{
    QString s;
    for (const Card& c : cards)
        s += c.value("itemno") + ",";
    return s;
}

TEST(Shuffle, KeepsEveryCard)
{
    for (int n : {0, 1, 2, 20}) {
        auto rng = freshGenerator();
        QList<Card> cards = numbered(n);
        shuffleCards(cards, rng);
        QStringList seen;
        for (const Card& c : cards)
            seen << c.value("itemno");
        // Compared as numbers, since as text "10" would sort before "2".
        std::sort(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.toInt() < b.toInt(); });
        QStringList expected;
        for (const Card& c : numbered(n))
            expected << c.value("itemno");
        EXPECT_EQ(seen, expected) << "n=" << n;
    }
}

TEST(Shuffle, EveryOrderOfThreeIsEquallyLikely)
{
    // The fixed seed makes the outcome repeatable; a fresh one would exceed the 0.1% limit now and
    // then even with a fair shuffle.
    std::mt19937_64 rng(20261215);
    const int runs = 60000;
    std::map<QString, int> counts;
    for (int i = 0; i < runs; ++i) {
        QList<Card> cards = numbered(3);
        shuffleCards(cards, rng);
        ++counts[order(cards)];
    }
    // Checked first because an order that never came up has no entry and would add nothing to
    // chi2.
    ASSERT_EQ(counts.size(), 6u);
    const double expected = runs / 6.0;
    double chi2 = 0;
    for (const auto& [key, count] : counts)
        chi2 += (count - expected) * (count - expected) / expected;
    // 5 degrees of freedom: the 0.1% critical value is 20.52.
    EXPECT_LT(chi2, 20.52);
}

TEST(Shuffle, FreshGeneratorsGiveDifferentOrders)
{
    QList<Card> a = numbered(20);
    QList<Card> b = numbered(20);
    auto g1 = freshGenerator();
    auto g2 = freshGenerator();
    shuffleCards(a, g1);
    shuffleCards(b, g2);
    // Two equal orders of 20 items by chance: 1 in 20! (about 2.4e18).
    EXPECT_NE(order(a).toStdString(), order(b).toStdString());
}

} // namespace
