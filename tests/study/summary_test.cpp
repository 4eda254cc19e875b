// The summaries and the two examiners' agreement on small sets whose
// figures are worked out by hand, the degenerate ones included, and which
// labels count as correct.
#include "study/agreement.h"
#include "study/summary.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace orvanti {
namespace {

// An optional figure as text, to 3 decimals; "-" for none.
std::string fig(const std::optional<double>& v) { return v ? QString::number(*v, 'f', 3).toStdString() : "-"; }

const QString right = QStringLiteral(u"正確"), wrong = QStringLiteral(u"錯誤"), selfCorrected = QStringLiteral(u"自我更正"),
              none = QStringLiteral(u"無反應");

Response take(const QString& participant, const QString& item, const QString& score, std::optional<double> latency,
              const QString& answer = {}, const QString& site = QStringLiteral("A"))
{
    return Response{site, participant, {}, item, QStringLiteral(u"詞") + item, score, score == right, latency, answer};
}

// ------------------------------------------------------------ participants

struct ParticipantCase {
    const char* name;
    QList<Response> rows;
    int scored, correct;
    std::string accuracy, mean, sd, median;
    QString counts; // "label=n;..." in the labels' order
};
void PrintTo(const ParticipantCase& c, std::ostream* os) { *os << c.name; }
class Participants : public ::testing::TestWithParam<ParticipantCase> {};

TEST_P(Participants, GiveAccuracyAndTheLatencyOfCorrectAnswers)
{
    const ParticipantCase& c = GetParam();
    const auto out = summariseParticipants(c.rows, {none, right, wrong, selfCorrected});
    ASSERT_EQ(out.size(), 1);
    const ParticipantSummary& s = out.front();
    EXPECT_EQ(s.takes, c.rows.size());
    EXPECT_EQ(s.scored, c.scored);
    EXPECT_EQ(s.correct, c.correct);
    EXPECT_EQ(fig(s.accuracy), c.accuracy);
    EXPECT_EQ(fig(s.latency.mean), c.mean);
    EXPECT_EQ(fig(s.latency.sd), c.sd);
    EXPECT_EQ(fig(s.latency.median), c.median);
    QStringList counts;
    for (const auto& [label, n] : s.counts)
        counts << QStringLiteral("%1=%2").arg(label).arg(n);
    EXPECT_EQ(counts.join(u';'), c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, Participants,
    ::testing::Values(
        // 2 of 3 scored are correct; the wrong answer's latency does not count;
        // SD of 500 and 700 is sqrt(2 * 100^2 / 1).
        ParticipantCase{"mixed",
                        {take("P1", "1", right, 500), take("P1", "2", right, 700), take("P1", "3", wrong, 900),
                         take("P1", "4", {}, 400)},
                        3, 2, "0.667", "600.000", "141.421", "600.000",
                        QStringLiteral(u"無反應=0;正確=2;錯誤=1;自我更正=0")},
        // One correct answer: a mean and a median, no SD.
        ParticipantCase{"one_correct", {take("P1", "1", right, 812.5), take("P1", "2", none, {})}, 2, 1, "0.500",
                        "812.500", "-", "812.500", QStringLiteral(u"無反應=1;正確=1;錯誤=0;自我更正=0")},
        // Odd count: the middle one; SD sqrt((230^2 + 170^2 + 60^2) / 2); a
        // correct answer without a latency (a retake) counts for accuracy only.
        ParticipantCase{"odd_median",
                        {take("P1", "1", right, 900), take("P1", "2", right, 500), take("P1", "3", right, 610),
                         take("P1", "4", right, {})},
                        4, 4, "1.000", "670.000", "206.640", "610.000",
                        QStringLiteral(u"無反應=0;正確=4;錯誤=0;自我更正=0")},
        // Nothing scored yet: no accuracy at all, not 0.
        ParticipantCase{"none_scored", {take("P1", "1", {}, 500)}, 0, 0, "-", "-", "-", "-",
                        QStringLiteral(u"無反應=0;正確=0;錯誤=0;自我更正=0")},
        // A label since taken out of the labels file keeps its count.
        ParticipantCase{"a_label_no_longer_listed", {take("P1", "1", QStringLiteral(u"部分正確"), 700)}, 1, 0,
                        "0.000", "-", "-", "-", QStringLiteral(u"無反應=0;正確=0;錯誤=0;自我更正=0;部分正確=1")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Participants, AreKeptApartBySiteAndSessionAndACodeAtTwoSitesIsNamed)
{
    QList<Response> rows{take("P1", "1", right, 500, {}, QStringLiteral("A")), take("P1", "1", wrong, 600, {}, QStringLiteral("B")),
                         take("P2", "1", right, 700, {}, QStringLiteral("B"))};
    Response later = rows.front();
    later.session = QStringLiteral("S2");
    rows << later;
    const auto out = summariseParticipants(rows, {right, wrong});
    QStringList seen;
    for (const ParticipantSummary& s : out)
        seen << s.site + u'/' + s.participant + u'/' + s.session + QStringLiteral(" also:") + s.alsoAtSites.join(u',');
    EXPECT_EQ(seen, (QStringList{u"A/P1/ also:B"_qs, u"B/P1/ also:A"_qs, u"B/P2/ also:"_qs, u"A/P1/S2 also:B"_qs}));
}

// ------------------------------------------------------------------ items

struct ItemCase {
    const char* name;
    QStringList answers; // one participant each; empty: none written down
    int counted;
    std::string agreement, h;
    QString modal;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }
class Items : public ::testing::TestWithParam<ItemCase> {};

TEST_P(Items, GiveNameAgreementAndH)
{
    const ItemCase& c = GetParam();
    QList<Response> rows;
    for (qsizetype i = 0; i < c.answers.size(); ++i)
        rows << take(QStringLiteral("P%1").arg(i + 1), QStringLiteral("7"), right, 600 + 100.0 * static_cast<double>(i), c.answers.at(i));
    const auto out = summariseItems(rows);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.front().answers, c.counted);
    EXPECT_EQ(fig(out.front().nameAgreement), c.agreement);
    EXPECT_EQ(fig(out.front().h), c.h);
    EXPECT_EQ(out.front().modalAnswer, c.modal);
    EXPECT_EQ(out.front().caption, u"詞7"_qs);
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, Items,
    ::testing::Values(
        // H = 0.75 log2(4/3) + 0.25 log2(4) = 0.311 + 0.5.
        ItemCase{"three_of_four", {u"貓"_qs, u"貓"_qs, u" 貓 "_qs, u"狗"_qs}, 4, "0.750", "0.811", u"貓"_qs},
        ItemCase{"all_agree", {u"狗"_qs, u"狗"_qs, u"狗"_qs}, 3, "1.000", "0.000", u"狗"_qs},
        // Two as common: the one given first; H = 1 bit.
        ItemCase{"a_tie", {u"杯子"_qs, u"碗"_qs}, 2, "0.500", "1.000", u"杯子"_qs},
        // Everyone different: H = log2(3).
        ItemCase{"all_differ", {u"a"_qs, u"b"_qs, u"c"_qs}, 3, "0.333", "1.585", u"a"_qs},
        // Answers not written down count for neither.
        ItemCase{"some_unwritten", {u"魚"_qs, {}, u"魚"_qs, u"  "_qs}, 2, "1.000", "0.000", u"魚"_qs},
        ItemCase{"none_written", {{}, {}}, 0, "-", "-", {}},
        // The composed and the decomposed é are one answer.
        ItemCase{"unicode_forms", {u"caf\u00e9"_qs, u"cafe\u0301"_qs}, 2, "1.000", "0.000", u"caf\u00e9"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Items, GiveAccuracyAndLatencyOverEveryParticipant)
{
    const auto out = summariseItems({take("P1", "1", right, 500), take("P2", "1", wrong, 900), take("P3", "1", right, 700),
                                     take("P1", "2", {}, 800)});
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0).scored, 3);
    EXPECT_EQ(fig(out.at(0).accuracy), "0.667");
    EXPECT_EQ(fig(out.at(0).latency.mean), "600.000");
    EXPECT_EQ(fig(out.at(0).latency.median), "600.000");
    EXPECT_EQ(fig(out.at(1).accuracy), "-") << "an item nobody scored yet";
}

// -------------------------------------------------------------- agreement

struct AgreementCase {
    const char* name;
    QList<MarkPair> pairs;
    int both, agreed;
    std::string percent, kappa;
    int onsets;
    std::string median, within10, within20;
};
void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }
class Agreements : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(Agreements, GivePercentKappaAndOnsetDifferences)
{
    const AgreementCase& c = GetParam();
    const Agreement a = agreementOf(c.pairs);
    EXPECT_EQ(a.both, c.both);
    EXPECT_EQ(a.agreed, c.agreed);
    EXPECT_EQ(fig(a.share), c.percent);
    EXPECT_EQ(fig(a.kappa), c.kappa);
    EXPECT_EQ(a.onsets, c.onsets);
    EXPECT_EQ(fig(a.medianOnsetDiffMs), c.median);
    EXPECT_EQ(fig(a.within10), c.within10);
    EXPECT_EQ(fig(a.within20), c.within20);
}

QList<MarkPair> repeated(int n, const QString& a, const QString& b)
{
    return QList<MarkPair>(n, MarkPair{a, b, std::nullopt, std::nullopt});
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, Agreements,
    ::testing::Values(
        // 6 正確 and 4 錯誤 each, 8 of 10 the same: po 0.8, pe 0.36 + 0.16,
        // kappa 0.28 / 0.48.
        AgreementCase{"two_labels",
                      repeated(5, right, right) + repeated(3, wrong, wrong) + repeated(1, right, wrong) +
                          repeated(1, wrong, right),
                      10, 8, "0.800", "0.583", 0, "-", "-", "-"},
        // Three labels: po 3/4; the first 正確 2, 錯誤 1, 無反應 1, the second
        // 正確 2, 錯誤 2: pe (4 + 2) / 16; kappa (0.75 - 0.375) / 0.625.
        AgreementCase{"three_labels",
                      {{right, right, 500, 505}, {right, right, 600, 612}, {wrong, wrong, 700, 725}, {none, wrong, 800, 810}},
                      4, 3, "0.750", "0.600", 4, "11.000", "0.500", "0.750"},
        // Both gave every take one and the same label: pe is 1, kappa undefined.
        AgreementCase{"one_label_only", repeated(5, right, right), 5, 5, "1.000", "-", 0, "-", "-", "-"},
        // Each gave one label, not the same: pe 0, kappa 0.
        AgreementCase{"one_label_each", repeated(4, right, wrong), 4, 0, "0.000", "0.000", 0, "-", "-", "-"},
        AgreementCase{"no_overlap", {}, 0, 0, "-", "-", 0, "-", "-", "-"},
        // Differences of exactly 10 and 20 ms lie within; a take without an
        // onset for one examiner is not compared; even count: the mean of
        // the middle two.
        AgreementCase{"onset_bounds",
                      {{right, right, 500, 510}, {right, right, 600, 620}, {right, right, 700, 700.5},
                       {right, right, 800, 851}, {right, right, std::nullopt, 400}},
                      5, 5, "1.000", "-", 4, "15.000", "0.500", "0.750"}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- labels

struct CorrectCase {
    const char* name;
    QByteArray file;
    QString correct; // the labels that count as correct, ";"; "!" and a part of the reason: refused
};
void PrintTo(const CorrectCase& c, std::ostream* os) { *os << c.name; }
class CorrectLabels : public ::testing::TestWithParam<CorrectCase> {};

TEST_P(CorrectLabels, AreTheMarkedOnesOrTheFirstOnTheKeyboard)
{
    const CorrectCase& c = GetParam();
    const auto read = parseScoreLabels(c.file, QStringLiteral("score-labels.csv"));
    if (c.correct.startsWith(u'!')) {
        ASSERT_FALSE(read.isOk());
        EXPECT_TRUE(read.error().contains(c.correct.mid(1))) << read.error().toStdString();
        return;
    }
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    QStringList got;
    for (const ScoreLabel& l : read.value().labels)
        if (read.value().isCorrect(l.label))
            got << l.label;
    EXPECT_EQ(got.join(u';'), c.correct);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorrectLabels,
    ::testing::Values(
        // Without the column: key 1 before 0 whatever the file's order.
        CorrectCase{"no_column", "key,label\n0,none\n1,right\n2,wrong\n", u"right"_qs},
        CorrectCase{"no_column_no_key_1", "key,label\n0,none\n3,maybe\n", u"maybe"_qs},
        CorrectCase{"only_key_0", "key,label\n0,none\n", u"none"_qs},
        CorrectCase{"marked", "key,label,correct\n1,right,1\n2,wrong,0\n3,self-corrected,1\n0,none,\n",
                    u"right;self-corrected"_qs},
        CorrectCase{"marked_none", "key,label,correct\n1,right,0\n", u""_qs},
        CorrectCase{"not_a_flag", "key,label,correct\n1,right,yes\n", u"!score-labels.csv:2"_qs},
        CorrectCase{"a_fourth_cell", "key,label,correct\n1,right,1,x\n", u"!only"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectLabels, TheBuiltInOnesCountOnly正確)
{
    const ScoreLabels labels = defaultScoreLabels();
    for (const ScoreLabel& l : labels.labels)
        EXPECT_EQ(labels.isCorrect(l.label), l.label == right) << l.label.toStdString();
}

} // namespace
} // namespace orvanti
