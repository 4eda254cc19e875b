// Scoring a folder through the review model's keys, and scores.csv: what
// the keys give, that re-reading restores it, that a take recorded again is
// flagged, and that a kill during a write leaves the previous file whole.
#include "folder/itemfile.h"
#include "folder/takestore.h"
#include "storage/csv.h"
#include "study/export.h"
#include "storage/atomicfile.h"
#include "study/reviewdrawing.h"
#include "study/reviewmodel.h"
#include "support/reviewfolder.h"
#include "support/reviewkeys.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <random>

namespace orvanti {
namespace {

using testing::at;
using testing::recordTake;
using testing::Key;
using testing::KeysCase;
using testing::keysCases;

// ---------------------------------------------------------------- labels

struct LabelsCase {
    // The name becomes the test's name through the lambda at the end of the instantiation, so it
    // must be unique within the table and made of letters, digits and underscores only.
    const char* name;
    QByteArray file;
    QString labels; // "key=label;..." as read; empty: refused
    QString reason; // refused: a part of the message
};
void PrintTo(const LabelsCase& c, std::ostream* os) { *os << c.name; }

class Labels : public ::testing::TestWithParam<LabelsCase> {};

TEST_P(Labels, ReadsAFolderLabelsFileOrRefusesItWithTheLine)
{
    const LabelsCase& c = GetParam();
    // The second argument is the name the parser puts in front of the line number in its messages.
    // The refusal cases below look for "score-labels.csv:2" and the like, so it must stay the same
    // as in the table.
    const auto read = parseScoreLabels(c.file, QStringLiteral("score-labels.csv"));
    // A refused file is marked by an empty expected list. That leaves no way to write a case that
    // reads well and gives no labels, and none is needed: a header without rows is itself refused,
    // as the case no_rows shows.
    if (c.labels.isEmpty()) {
        ASSERT_FALSE(read.isOk());
        EXPECT_TRUE(read.error().contains(c.reason)) << read.error().toStdString();
        return;
    }
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    QStringList got;
    // The labels are joined in the order the parser gives them, so the comparison also checks the
    // sorting: rows for key 2 and then key 1 must come out as "1=right;2=wrong".
    for (const ScoreLabel& l : read.value().labels)
        got << QStringLiteral("%1=%2").arg(l.key).arg(l.label);
    EXPECT_EQ(got.join(u';'), c.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Labels,
    ::testing::Values(
        LabelsCase{"two_labels_sorted_by_key", "key,label\r\n2,wrong\r\n1,right\r\n", u"1=right;2=wrong"_qs, {}},
        LabelsCase{"chinese_with_bom_and_blanks", "\xEF\xBB\xBFkey,label\n 1 , 對 \n0,無\n", u"0=無;1=對"_qs, {}},
        LabelsCase{"quoted_comma", "key,label\n5,\"partly, then right\"\n", u"5=partly, then right"_qs, {}},
        LabelsCase{"no_header", "1,right\n", {}, u"score-labels.csv:1"_qs},
        LabelsCase{"two_digits", "key,label\n12,x\n", {}, u"score-labels.csv:2"_qs},
        LabelsCase{"letter_key", "key,label\na,x\n", {}, u"not one digit"_qs},
        LabelsCase{"empty_label", "key,label\n1,\n", {}, u"empty"_qs},
        LabelsCase{"key_twice", "key,label\n1,a\n1,b\n", {}, u"score-labels.csv:3"_qs},
        LabelsCase{"label_twice", "key,label\n1,a\n2,a\n", {}, u"twice"_qs},
        LabelsCase{"no_rows", "key,label\n", {}, u"no label"_qs},
        LabelsCase{"not_utf8", "key,label\n1,\xA5\xBF\n", {}, u"UTF-8"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Labels, AFileInPicrecwavServesTheFoldersBelowItAndOneInTheFolderWins)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString wav = tmp.path() + u"/picrecwav"_qs;
    ASSERT_TRUE(QDir().mkpath(wav + u"/P01/S1"_qs));
    ASSERT_TRUE(QDir().mkpath(wav + u"/P02"_qs));
    // Gives the label of key 1, or the refusal as text. A file that fails to read then shows its
    // message in the failed comparison, and value() is not called on an error.
    const auto labelsIn = [](const QString& folder) {
        const auto read = readScoreLabels(folder);
        return read ? read.value().labelOf(1) : QStringLiteral("refused: ") + read.error();
    };
    // This must come before any labels file is written, as it checks what a folder gets when
    // neither it nor a folder above it has one.
    EXPECT_EQ(labelsIn(wav + u"/P01/S1"_qs), u"正確"_qs) << "the built-in labels";
    QFile study(wav + u"/score-labels.csv"_qs);
    ASSERT_TRUE(study.open(QIODevice::WriteOnly));
    study.write("key,label\n1,study\n");
    // Closing writes out what QFile still holds in its buffer. Without it the reads below could
    // find an empty file.
    study.close();
    QFile own(wav + u"/P02/score-labels.csv"_qs);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("key,label\n1,own\n");
    own.close();
    // P01/S1 lies two levels below picrecwav and neither it nor P01 has a file, so the search has
    // to go up more than one folder. P02 has its own file and must not get that far.
    EXPECT_EQ(labelsIn(wav + u"/P01/S1"_qs), u"study"_qs);
    EXPECT_EQ(labelsIn(wav + u"/P02"_qs), u"own"_qs);
    EXPECT_EQ(labelsIn(wav), u"study"_qs);
}

// ------------------------------------------------------ the click, in ms

struct PixelCase {
    double x;
    int width;
    // The span of time shown across the width, and the time expected for the click, all in ms.
    double start, end, ms;
};
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << "x " << c.x << " of " << c.width << " over " << c.start << "-" << c.end << " ms";
}

class ClickToMs : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ClickToMs, IsLinearClampedAndRoundedToATenth)
{
    const PixelCase& c = GetParam();
    // This comparison allows only a few units in the last place, so 333.3 passes only if the
    // result really was rounded to a tenth; 333.333 would fail.
    EXPECT_DOUBLE_EQ(msAtPixel(c.x, c.width, c.start, c.end), c.ms);
}

// Worked through: pixel 33.5 of 100 over 1000-2000 ms is 1000 + 0.335 * 1000 = 1335, and pixel 1
// of 3 over 0-1000 ms is 333.33, rounded to 333.3. Pixels outside the width give the nearer end,
// so -4 gives 0 and 1200 of 1000 gives 3000. A width of 0, where the division has no meaning,
// gives the start, 250.
INSTANTIATE_TEST_SUITE_P(Clicks, ClickToMs,
                         ::testing::Values(PixelCase{0, 1000, 0, 3000, 0}, PixelCase{500, 1000, 0, 3000, 1500},
                                           PixelCase{1000, 1000, 0, 3000, 3000}, PixelCase{-4, 1000, 0, 3000, 0},
                                           PixelCase{1200, 1000, 0, 3000, 3000}, PixelCase{1, 3, 0, 1000, 333.3},
                                           PixelCase{2, 3, 0, 1000, 666.7}, PixelCase{33.5, 100, 1000, 2000, 1335},
                                           PixelCase{10, 0, 250, 900, 250}));

// ------------------------------------------------------- what was said

struct AnswersCase {
    const char* name;
    QString file;
    QString answers; // "itemno=answer;..." as read, in item order
};
void PrintTo(const AnswersCase& c, std::ostream* os) { *os << c.name; }

class Answers : public ::testing::TestWithParam<AnswersCase> {};

// A mark without an answer still appears, as "1=", while a row that is no mark is absent. The two
// can thus be told apart in the expected text.
QString answersOf(const ScoreMarks& marks)
{
    QStringList out;
    for (const ScoreMark& m : marks)
        out << m.itemno + u'=' + m.answer;
    return out.join(u';');
}

// Every mark's cells, to compare a file read back with the first reading.
QString marksText(const ScoreMarks& marks)
{
    QStringList out;
    for (const ScoreMark& m : marks)
        out << QStringList{m.itemno, msText(m.checkedOnsetMs), m.score, m.answer, m.note, m.checkedBy,
                           localTimeText(m.checkedAt), localTimeText(m.takeSaved)}
                   .join(u'|');
    return out.join(u'\n');
}

TEST_P(Answers, AreReadWithOrWithoutTheirColumnAndWrittenBack)
{
    const AnswersCase& c = GetParam();
    const auto read = parseScores(c.file, u"scores.csv"_qs);
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    EXPECT_EQ(answersOf(read.value()), c.answers);

    // The list of takes is empty, so the rows written can come from the marks alone.
    const QByteArray written = scoresFile(TakeList{}, read.value());
    const csv::Table table = csv::readTable(QString::fromUtf8(written));
    EXPECT_TRUE(table.header.contains(u"answer"_qs)) << "written with the column, also when read without it";
    const auto back = parseScores(QString::fromUtf8(written), u"again.csv"_qs);
    ASSERT_TRUE(back.isOk()) << back.error().toStdString();
    // All the cells are compared here, not just the answer, so a note or a time lost on the way
    // through the file fails too.
    EXPECT_EQ(marksText(back.value()), marksText(read.value()));
}

// A row counts as a mark once one of its own cells is filled. Item 3 in with_the_column has only
// blank cells and is dropped, while item 7 has an answer and no score and is kept. In the last
// case the doubled quotes become single ones, and the CR LF inside the quoted cell stays part of
// the answer.
INSTANTIATE_TEST_SUITE_P(
    Files, Answers,
    ::testing::Values(
        AnswersCase{"an_earlier_file_without_the_column",
                    u"itemno,checked_onset_ms,score,note,checked_at\r\n1,512.5,正確,,2026-03-02T10:00:00.000+08:00\r\n2,,錯誤,慢,\r\n"_qs,
                    u"1=;2="_qs},
        AnswersCase{"with_the_column",
                    u"itemno,score,answer,note\r\n1,正確,貓,\r\n2,錯誤,狗,像狗\r\n3,,,\r\n"_qs,
                    u"1=貓;2=狗"_qs},
        AnswersCase{"an_answer_alone_is_a_mark",
                    u"itemno,score,answer\r\n7,,杯子\r\n"_qs,
                    u"7=杯子"_qs},
        AnswersCase{"an_answer_with_commas_quotes_and_a_line_break",
                    u"itemno,score,answer\r\n1,錯誤,\"說「貓」, 又說\"\"狗\"\"\r\n就停了\"\r\n"_qs,
                    u"1=說「貓」, 又說\"狗\"\r\n就停了"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScoreGivenCase {
    const char* name;
    QString labelsFile; // empty: the built-in labels
    // The score given; empty stands for taking the score away, as in
    // correct_then_none_takes_the_target_away.
    QString label;
    QString before;     // the answer before the score
    QString after;
    // It has a default so that the cases that start without a score can leave it out.
    QString previous = {}; // the score before this one; empty: none
};
void PrintTo(const ScoreGivenCase& c, std::ostream* os) { *os << c.name; }

class ScoreGiven : public ::testing::TestWithParam<ScoreGivenCase> {};

TEST_P(ScoreGiven, FillsAnEmptyAnswerWithTheTargetOnlyWhenCorrect)
{
    const ScoreGivenCase& c = GetParam();
    ScoreLabels labels = defaultScoreLabels();
    if (!c.labelsFile.isEmpty()) {
        auto parsed = parseScoreLabels(c.labelsFile.toUtf8(), u"score-labels.csv"_qs);
        ASSERT_TRUE(parsed.isOk()) << parsed.error().toStdString();
        labels = std::move(parsed).value();
    }
    ScoreMark mark;
    mark.answer = c.before;
    // The earlier score has to be in the mark before giveScore runs. Whether an answer equal to
    // the target is cleared depends on whether that score counted as correct.
    mark.score = c.previous;
    giveScore(mark, c.label, labels, u"蝴蝶"_qs);
    EXPECT_EQ(mark.score, c.label);
    EXPECT_EQ(mark.answer, c.after);
}

// A labels file with the third column, correct, which says whether a label counts as correct. Here
// 自我更正 does, so the cases using it show that the rule follows the file and not the word 正確.
const QString selfCorrected = u"key,label,correct\r\n1,正確,1\r\n2,錯誤,0\r\n3,自我更正,1\r\n"_qs;

// The target here is 蝴蝶. Going from 正確 to 錯誤 clears an answer of 蝴蝶, also with blanks around it,
// since the correct score may have written it; 蝶 differs from the target, so it was typed and
// stays. Going from 錯誤 to 無反應 keeps 蝴蝶, because a wrong score never writes the target and the
// examiner must have typed it. Between two labels that both count as correct nothing is cleared.
INSTANTIATE_TEST_SUITE_P(
    Labels, ScoreGiven,
    ::testing::Values(ScoreGivenCase{"correct_fills_an_empty_answer", {}, u"正確"_qs, {}, u"蝴蝶"_qs},
                      ScoreGivenCase{"correct_fills_a_blank_answer", {}, u"正確"_qs, u"  "_qs, u"蝴蝶"_qs},
                      ScoreGivenCase{"correct_keeps_what_was_written", {}, u"正確"_qs, u"蝶"_qs, u"蝶"_qs},
                      ScoreGivenCase{"wrong_leaves_it_empty", {}, u"錯誤"_qs, {}, {}},
                      ScoreGivenCase{"no_response_leaves_it_empty", {}, u"無反應"_qs, {}, {}},
                      ScoreGivenCase{"wrong_keeps_what_was_written", {}, u"錯誤"_qs, u"蛾"_qs, u"蛾"_qs},
                      ScoreGivenCase{"a_label_the_file_counts_as_correct", selfCorrected, u"自我更正"_qs, {}, u"蝴蝶"_qs},
                      ScoreGivenCase{"a_label_the_file_counts_as_wrong", selfCorrected, u"錯誤"_qs, {}, {}},
                      // The answer follows the score: the target a correct
                      // score wrote goes when it becomes wrong, or goes.
                      ScoreGivenCase{"correct_then_wrong_takes_the_target_away", {}, u"錯誤"_qs, u"蝴蝶"_qs, {}, u"正確"_qs},
                      ScoreGivenCase{"correct_then_none_takes_the_target_away", {}, {}, u" 蝴蝶 "_qs, {}, u"正確"_qs},
                      ScoreGivenCase{"correct_then_wrong_keeps_a_typed_answer", {}, u"錯誤"_qs, u"蝶"_qs, u"蝶"_qs, u"正確"_qs},
                      ScoreGivenCase{"wrong_then_wrong_keeps_the_target_typed", {}, u"無反應"_qs, u"蝴蝶"_qs, u"蝴蝶"_qs, u"錯誤"_qs},
                      ScoreGivenCase{"self_corrected_then_correct_keeps_it", selfCorrected, u"正確"_qs, u"蝴蝶"_qs, u"蝴蝶"_qs,
                                     u"自我更正"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------- keys and rows

// Three takes: 1 with a voice onset, 2 without one, 3 a retake.
class Folder : public ::testing::Test {
protected:
    // Runs before each test, on a new fixture with its own temporary folder, so no test sees
    // another's scores.csv. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        // The folder lies inside picrecwav because the export tests read the whole study from
        // tmp_.path(), two levels up, and have to find these takes there.
        folder_ = tmp_.path() + u"/picrecwav/P01"_qs;
        ASSERT_TRUE(QDir().mkpath(folder_));
        testing::recordThreeTakes(folder_);
    }
    ReviewFolder read() const
    {
        auto data = readReviewFolder(folder_);
        // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
        // returns one. After a failure the test goes on with an empty folder.
        EXPECT_TRUE(data.isOk()) << data.error().toStdString();
        return data ? std::move(data).value() : ReviewFolder{};
    }
    // The rows of scores.csv on disk as "itemno|checked_onset_ms|score|naming_latency_ms|rerecorded".
    QStringList rowsOnDisk() const { return testing::scoreRowsOnDisk(folder_); }
    QTemporaryDir tmp_;
    QString folder_;
};

class Keys : public Folder, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(Keys, GiveTheRowsOfScoresCsv)
{
    const KeysCase& c = GetParam();
    // The file has to go before read() below, so that the model opens a folder in which the third
    // take is already missing.
    if (c.thirdMissing) {
        ASSERT_TRUE(QFile::remove(folder_ + u"/w_3.wav"_qs));
    }
    int writes = 0;
    {
        ReviewModel model(read(),
                          [&writes](const QString& path, const QByteArray& bytes, quint64) {
                              // Saves to disk at once, inside the callback, so each change the
                              // model reports is on disk before the next key is given. The count
                              // of writes serves the cases that must not write at all.
                              const Status s = writeFileAtomic(path, bytes);
                              EXPECT_TRUE(s.isOk()) << s.error().toStdString();
                              ++writes;
                          },
                          [] { return at(1000); });
        model.setExaminer(u"林"_qs);
        model.setAutoAdvance(c.autoAdvance);
        QStringList plays;
        // Only the first callback is given: it notes each span the model asks to have played, as
        // text for the comparison with c.plays. The other is left empty.
        model.setAsks({[&plays](const ReviewModel::PlaySpan& span) { plays << testing::playText(span); }, {}});
        for (const Key& k : c.keys) {
            // Two key codes have a special meaning in the table. 0 is a click that sets the onset
            // to clickMs, and -1 selects a row, whose index is then carried in the modifiers
            // field. Any other code goes to the model as a key press with its modifiers.
            if (k.key == 0)
                model.setOnsetMs(k.clickMs);
            else if (k.key == -1)
                model.select(k.modifiers);
            else
                model.key(k.key, k.modifiers);
        }
        EXPECT_EQ(model.selected(), c.selected);
        EXPECT_EQ(plays, c.plays);
    }
    if (c.rows.isEmpty()) {
        // A case without rows expects that nothing was saved, which is more than an unchanged
        // file: scores.csv must not even exist.
        EXPECT_EQ(writes, 0);
        EXPECT_FALSE(QFile::exists(folder_ + u"/scores.csv"_qs));
        return;
    }
    EXPECT_EQ(rowsOnDisk(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Keys, ::testing::ValuesIn(keysCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Folder, ReopeningRestoresEveryMark)
{
    QByteArray written;
    {
        // The callback keeps only the newest bytes and writes nothing to disk. Each save holds the
        // whole file, so the last one is enough for writeScores below.
        ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; },
                          [] { return at(1000); });
        model.setExaminer(u"林, \"小\""_qs);
        // Pixel 250 of 1000 over 0-3000 ms is 750 ms, the checked onset expected after reopening.
        model.setOnsetAtPixel(250, 1000, 0, 3000);
        model.scoreKey(3);
        // The note and the answer go to the selected item, so this relies on the score key leaving
        // the selection on the first item; automatic advance is not turned on here. Commas, quotes
        // and a line break are used because each of them needs quoting in the file.
        model.setNote(u"先說「嗯」, 再說\n正確的詞"_qs);
        model.setAnswer(u"杯, 杯子"_qs);
        model.select(1);
        model.scoreKey(0);
        ASSERT_TRUE(writeScores(folder_, written).isOk());
    }
    // This model is only read from, so it gets an empty save callback.
    ReviewModel again(read(), {});
    EXPECT_EQ(again.scoresBytes(), written) << "read back and written again, the file is the same";
    ASSERT_NE(again.mark(0), nullptr);
    EXPECT_EQ(again.mark(0)->checkedOnsetMs, std::optional<double>(750.0));
    EXPECT_EQ(again.mark(0)->score, u"自我更正"_qs);
    EXPECT_EQ(again.mark(0)->note, u"先說「嗯」, 再說\n正確的詞"_qs);
    EXPECT_EQ(again.answer(0), u"杯, 杯子"_qs);
    EXPECT_EQ(again.mark(0)->checkedBy, u"林, \"小\""_qs);
    EXPECT_EQ(again.mark(0)->checkedAt, at(1000));
    EXPECT_TRUE(again.onsetChecked(0));
    // The checked onset of 750 ms plus the 40 ms that lie between onset and latency in this take.
    // The same 40 ms turn the voice key's 500 ms into the 540.0 seen in other tests.
    EXPECT_EQ(again.latencyMs(0), std::optional<double>(790.0));
    EXPECT_TRUE(again.scored(1));
    EXPECT_FALSE(again.scored(2));
}

// The frames kept of a take cut off by a device failure (partial/, its own
// journal row) are not the item's take: the item keeps one line in the list
// and one row in scores.csv, which reads back.
TEST_F(Folder, ACutOffTakeIsNotTheItemsTake)
{
    JournalRow row;
    // The item number, position and file are those of the whole take already recorded. A reader
    // that took this row for a take would list item 1 twice, and count() below would be 4.
    row.itemno = u"1"_qs;
    row.position = 1;
    row.file = folder_ + u"/w_1.wav"_qs;
    const auto kept = storePartialTake(Take{std::vector<std::int16_t>(2205, 500), testing::takeRate, 1}, row);
    ASSERT_TRUE(kept.isOk()) << kept.error().toStdString();

    QByteArray written;
    {
        ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
        ASSERT_EQ(model.count(), 3);
        model.scoreKey(1);
        ASSERT_TRUE(writeScores(folder_, written).isOk());
    }
    // Each item gets a row, scored or not. Item 1 has no checked onset, so its latency of 540.0
    // comes from the voice key: 500 + 40.
    EXPECT_EQ(rowsOnDisk(), (QStringList{u"1||正確|540.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs}));
    ReviewModel again(read(), {});
    EXPECT_EQ(again.count(), 3);
    EXPECT_TRUE(again.scored(0));
}

TEST_F(Folder, ATakeRecordedAgainAfterScoringIsFlaggedUntilScoredAgain)
{
    QByteArray written;
    {
        ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
        // Both an onset and a score are set, so that the new take has something of each to make
        // out of date.
        model.setOnsetMs(620);
        model.scoreKey(1);
        EXPECT_EQ(model.answer(0), u"詞1"_qs);
        ASSERT_TRUE(writeScores(folder_, written).isOk());
    }
    // The new take of item 1 has its voice onset at 480 ms, with the same 40 ms up to the latency,
    // and was saved at at(500).
    recordTake(folder_, {u"1"_qs, 1, 480.0, 40.0, false, at(500), u"P01"_qs, {}});

    ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
    EXPECT_TRUE(model.reRecorded(0));
    EXPECT_FALSE(model.scored(0));
    EXPECT_FALSE(model.onsetChecked(0)) << "the checked onset was the earlier take's";
    EXPECT_EQ(model.answer(0), QString()) << "so was what was said";
    EXPECT_EQ(model.onsetMs(0), std::optional<double>(480.0));
    // nextUnscored() moves the selection and has to run first, which the order of && ensures. It
    // is the second item that is selected afterwards, so the first one has to be selected again
    // before it is scored below.
    EXPECT_TRUE(model.nextUnscored() && model.selected() == 1);
    model.select(0);
    // The bytes are asked of the model directly, as no mark has been changed since it was opened.
    // The flag must appear in the file without a new score.
    ASSERT_TRUE(writeScores(folder_, model.scoresBytes()).isOk());
    // The old cells stay, but the latency is the new take's: 480 + 40 = 520, not 620 + 40 = 660
    // from the earlier checked onset.
    EXPECT_EQ(rowsOnDisk().front(), u"1|620.0|正確|520.0|1"_qs) << "the earlier mark stays in the file, flagged";

    // Scoring a flagged item starts its mark afresh instead of changing the old one. The onset of
    // 620 and the answer 詞1 belonged to a take that no longer exists, and the mark now carries the
    // time the new take was saved.
    model.scoreKey(2);
    EXPECT_FALSE(model.reRecorded(0));
    EXPECT_TRUE(model.scored(0));
    EXPECT_EQ(model.mark(0)->checkedOnsetMs, std::nullopt);
    EXPECT_EQ(model.mark(0)->answer, QString()) << "the earlier take's answer is dropped with its score";
    EXPECT_EQ(model.mark(0)->takeSaved, at(500));
    ASSERT_TRUE(writeScores(folder_, written).isOk());
    EXPECT_EQ(rowsOnDisk().front(), u"1||錯誤|520.0|0"_qs);
}

// 1 正確 writes the target word down as what was said; other keys leave
// it to the examiner, whose own answer no key overwrites. The export takes
// it from the marks.
TEST_F(Folder, ACorrectScoreWritesTheTargetDownAndTheExportTakesItFromTheMarks)
{
    QByteArray written;
    {
        ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
        ASSERT_TRUE(model.scoreKey(1));
        EXPECT_EQ(model.answer(0), u"詞1"_qs);
        model.select(1);
        ASSERT_TRUE(model.scoreKey(2));
        EXPECT_EQ(model.answer(1), QString());
        // The blanks around the answer are dropped when it is set. This is why setting it again
        // without them counts as no change and returns false.
        ASSERT_TRUE(model.setAnswer(u" 刺 "_qs));
        EXPECT_FALSE(model.setAnswer(u"刺"_qs)) << "the same answer changes nothing";
        ASSERT_TRUE(model.scoreKey(1));
        EXPECT_EQ(model.answer(1), u"刺"_qs);
        model.select(2);
        ASSERT_TRUE(model.scoreKey(3));
        // Only the state after this second key is looked at: if the first one had written the
        // target, it would have to be gone again by now.
        ASSERT_TRUE(model.scoreKey(0));
        EXPECT_EQ(model.answer(2), QString());
        ASSERT_TRUE(writeScores(folder_, written).isOk());
    }
    const auto study = readStudy({siteOf(tmp_.path())});
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    const qsizetype column = exportColumns().indexOf(u"answer"_qs);
    // indexOf gives -1 for a name it does not find, and fields.at(-1) would abort the whole test
    // program, so the test stops here instead.
    ASSERT_GE(column, 0);
    QStringList answers;
    // Each answer is taken twice, from the exported cell and from the response behind it, so that
    // the two cannot drift apart unnoticed. The third item has neither, which leaves only the
    // slash.
    for (const ExportRow& row : exportRows(study.value()))
        answers << row.fields.at(column) + u'/' + row.response.answer;
    EXPECT_EQ(answers, (QStringList{u"詞1/詞1"_qs, u"刺/刺"_qs, u"/"_qs}));
}

// The end of speech is an input (the voice key does not give it yet): the
// duration runs from the onset that holds to it.
TEST_F(Folder, AnEndOfSpeechGivesTheDurationFromTheOnsetThatHolds)
{
    QByteArray written;
    ReviewModel model(read(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
    EXPECT_EQ(model.durationMs(0), std::nullopt);
    // Set before the nudge, so that the bytes saved by the nudge already hold the duration read
    // from the file further down.
    model.setSpeechEndMs(0, 1200.0);
    EXPECT_EQ(model.durationMs(0), std::optional<double>(700.0)) << "from the voice key's onset";
    // Moves the onset from the voice key's 500 ms to a checked 510 ms, so the duration falls from
    // 1200 - 500 = 700 to 1200 - 510 = 690.
    model.nudgeOnsetMs(10);
    EXPECT_EQ(model.durationMs(0), std::optional<double>(690.0)) << "from the checked onset";
    ASSERT_TRUE(writeScores(folder_, written).isOk());
    QFile file(folder_ + u"/scores.csv"_qs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const csv::Table table = csv::readTable(QString::fromUtf8(file.readAll()));
    ASSERT_GE(table.rows.size(), 1);
    EXPECT_EQ(csv::Columns(table.header).get(table.rows.front().fields, "duration_ms"), u"690.0"_qs);
    model.setSpeechEndMs(0, 400.0);
    EXPECT_EQ(model.durationMs(0), std::nullopt) << "an end before the onset gives none";
    // The second item has no voice onset and none has been checked, so there is no start to
    // measure from.
    model.setSpeechEndMs(1, 900.0);
    EXPECT_EQ(model.durationMs(1), std::nullopt) << "no onset, no duration";
}

TEST_F(Folder, AScoresFileThatCannotBeReadStopsTheReviewAndIsKept)
{
    const QByteArray damaged = "itemno,score\r\n1,正確\r\n1,錯誤\r\n";
    QFile file(folder_ + u"/scores.csv"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const auto data = readReviewFolder(folder_);
    ASSERT_FALSE(data.isOk());
    EXPECT_TRUE(data.error().contains(u"scores.csv:3"_qs)) << data.error().toStdString();
}

// scores.csv as an examiner may leave it after opening it in a spreadsheet:
// a column of their own, a header that names a column twice, an item
// number with blanks around it, a checked onset outside its take. The
// review keeps what it does not own in its place, and refuses what it
// cannot read rightly, leaving the file as it was.
struct ExaminerFileCase {
    const char* name;
    const char* text;                  // scores.csv as found
    bool reads;                        // openReviewFolder gives the folder
    // Together with reads this gives three outcomes. Without a reason the folder opens for
    // scoring; with a reason and reads true it opens read-only; with reads false it does not open.
    // A case with reads false must give a reason, since the test dereferences it without looking.
    std::optional<ReasonKind> refused; // why it failed, or why it opens read-only
    int line;                          // the line the refusal names
    const char* column;                // the column it names
    QStringList scored;                // the items the review shows scored
    // After 2 錯誤 on item 3: the header written, then "itemno|score|my_comment"
    // per row. Empty when the review may not write.
    QStringList after;
};
void PrintTo(const ExaminerFileCase& c, std::ostream* os) { *os << c.name; }

class ExaminerFile : public Folder, public ::testing::WithParamInterface<ExaminerFileCase> {};

TEST_P(ExaminerFile, KeepsWhatItDoesNotOwnAndRefusesWhatItCannotRead)
{
    const ExaminerFileCase& c = GetParam();
    const QString path = folder_ + u"/scores.csv"_qs;
    const QByteArray found = QByteArray(c.text);
    {
        // The block closes the file, and so writes out its buffer, before the folder is opened.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(found);
    }
    const auto bytesOnDisk = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto data = openReviewFolder(folder_, u"甲"_qs);
    ASSERT_EQ(data.isOk(), c.reads) << (data ? "read" : data.error().toStdString());
    if (!data) {
        EXPECT_EQ(data.reason().kind, *c.refused) << data.error().toStdString();
        EXPECT_EQ(data.reason().line, c.line) << data.error().toStdString();
        EXPECT_EQ(data.reason().column, QString::fromUtf8(c.column));
        EXPECT_EQ(bytesOnDisk(), found);
        return;
    }
    if (c.refused) {
        ASSERT_TRUE(data.value().readOnly) << "read-only, with the reason";
        EXPECT_EQ(data.value().readOnly->kind, *c.refused) << data.value().readOnly->english.toStdString();
        EXPECT_EQ(data.value().readOnly->line, c.line);
        EXPECT_EQ(data.value().readOnly->column, QString::fromUtf8(c.column));
        EXPECT_TRUE(data.value().marks.isEmpty()) << "none of its cells is taken for a mark";
        // The same file has two treatments: openReviewFolder shows the folder read-only, while
        // readReviewFolder fails with the same kind of reason.
        const auto refused = readReviewFolder(folder_);
        ASSERT_FALSE(refused.isOk()) << "the readers that do not show it refuse it";
        EXPECT_EQ(refused.reason().kind, *c.refused);
    } else {
        // The text after << is evaluated only when the check fails, so readOnly is dereferenced
        // only when it holds a reason.
        EXPECT_FALSE(data.value().readOnly) << data.value().readOnly->english.toStdString();
    }
    QByteArray written;
    // The folder is moved into the model, so data must not be used from here on.
    ReviewModel model(std::move(data).value(), [&](const QString&, const QByteArray& bytes, quint64) { written = bytes; });
    QStringList scored;
    for (int i = 0; i < model.count(); ++i)
        if (model.scored(i))
            scored << model.take(i).itemno;
    EXPECT_EQ(scored, c.scored);
    ASSERT_TRUE(model.select(2));
    // scoreKey says whether it changed anything. In a read-only folder it returns false and the
    // file must stay byte for byte as it was found.
    EXPECT_EQ(model.scoreKey(2), !c.after.isEmpty());
    if (c.after.isEmpty()) {
        EXPECT_EQ(bytesOnDisk(), found) << "never written over";
        return;
    }
    ASSERT_TRUE(writeScores(folder_, written).isOk());
    const csv::Table table = csv::readTable(QString::fromUtf8(bytesOnDisk()));
    // Cells are looked up by column name, since their places differ from case to case. A file
    // without my_comment gives an empty cell, which is why most expected rows end in a bar.
    const csv::Columns col(table.header);
    QStringList after{table.header.join(u',')};
    for (const csv::Record& r : table.rows)
        after << QStringList{col.get(r.fields, "itemno"), col.get(r.fields, "score"), col.get(r.fields, "my_comment")}
                     .join(u'|');
    EXPECT_EQ(after, c.after);
}

// The columns the review adds at the end when a file has only itemno, score and perhaps a column
// of the examiner's. Columns already in a file keep their place and are not added again, so the
// last case, which has checked_onset_ms near the front, spells out its own list without it.
const QString ownAfterScore = u"participant,session,caption,file,voice_onset_ms,checked_onset_ms,naming_latency_ms,"
                              "duration_ms,note,checked_at,checked_by,take_saved,rerecorded_after_scoring,answer,"
                              "speech_at_start,silent,take_fingerprint"_qs;

INSTANTIATE_TEST_SUITE_P(
    Files, ExaminerFile,
    ::testing::Values(
        ExaminerFileCase{"a_column_of_the_examiners_own",
                         "itemno,my_comment,score\r\n1,看過,正確\r\n2,\"再聽, 一次\",\r\n", true, std::nullopt, 0, "",
                         {u"1"_qs},
                         {u"itemno,my_comment,score,"_qs + ownAfterScore, u"1|正確|看過"_qs, u"2||再聽, 一次"_qs,
                          u"3|錯誤|"_qs}},
        // Two files joined one after the other leave a byte order mark
        // inside the header: no part of the name.
        ExaminerFileCase{"a_byte_order_mark_inside_the_header", "itemno,score,\xEF\xBB\xBFmy_comment\r\n1,正確,看過\r\n",
                         true, std::nullopt, 0, "", {u"1"_qs},
                         {u"itemno,score,my_comment,"_qs + ownAfterScore, u"1|正確|看過"_qs, u"2||"_qs, u"3|錯誤|"_qs}},
        ExaminerFileCase{"a_column_named_twice", "itemno,score,note,score\r\n1,正確,,錯誤\r\n2,錯誤,,正確\r\n", true,
                         ReasonKind::listDuplicateColumn, 1, "score", {}, {}},
        ExaminerFileCase{"an_item_number_with_blanks", "itemno,score\r\n\" 1 \",正確\r\n 2 ,錯誤\r\n", true,
                         std::nullopt, 0, "", {u"1"_qs, u"2"_qs},
                         {u"itemno,score,"_qs + ownAfterScore, u"1|正確|"_qs, u"2|錯誤|"_qs, u"3|錯誤|"_qs}},
        ExaminerFileCase{"an_onset_beyond_the_take", "itemno,checked_onset_ms,score\r\n2,12.5,錯誤\r\n1,99999999,正確\r\n",
                         false, ReasonKind::badValue, 3, "checked_onset_ms", {}, {}},
        ExaminerFileCase{"an_onset_at_the_takes_end", "itemno,checked_onset_ms,score\r\n1,3000.0,正確\r\n", true,
                         std::nullopt, 0, "", {u"1"_qs},
                         {u"itemno,checked_onset_ms,score,participant,session,caption,file,voice_onset_ms,"
                          "naming_latency_ms,duration_ms,note,checked_at,checked_by,take_saved,"
                          "rerecorded_after_scoring,answer,speech_at_start,silent,take_fingerprint"_qs,
                          u"1|正確|"_qs, u"2||"_qs, u"3|錯誤|"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// The export reads the same files and never writes them: an onset outside
// its take is left out and named, the score stays.
TEST_F(Folder, TheExportLeavesOutAnOnsetOutsideItsTakeAndSaysSo)
{
    {
        QFile file(folder_ + u"/scores.csv"_qs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("itemno,checked_onset_ms,score\r\n1,99999999,正確\r\n");
    }
    const auto study = readStudy({siteOf(tmp_.path())});
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    const QStringList columns = exportColumns();
    // Looks a cell up by its column's name, so the test does not depend on the order of the
    // export's columns. The name has to exist, since at() aborts on the -1 that indexOf gives
    // otherwise.
    const auto cell = [&](const ExportRow& row, const QString& name) { return row.fields.at(columns.indexOf(name)); };
    const QList<ExportRow> rows = exportRows(study.value());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(cell(rows.front(), u"itemno"_qs), u"1"_qs);
    EXPECT_EQ(cell(rows.front(), u"score"_qs), u"正確"_qs);
    EXPECT_EQ(cell(rows.front(), u"checked_onset_ms"_qs), QString());
    EXPECT_EQ(cell(rows.front(), u"onset_source"_qs), u"voice_key"_qs);
    // The voice key's 500 ms plus 40 ms: with the checked onset left out, the latency falls back
    // to the voice key, and onset_source says so.
    EXPECT_EQ(cell(rows.front(), u"naming_latency_ms"_qs), u"540.0"_qs);
    QStringList problems;
    for (const Reason& r : study.value().problems)
        problems << r.english;
    EXPECT_TRUE(problems.join(u'\n').contains(u"scores.csv:2: the checked onset 99999999.0 ms"_qs))
        << problems.join(u'\n').toStdString();
}

// ------------------------------------------------------ kill while writing

// scores_kill_driver writes scores.csv over and over, each version with its
// number in every row; a kill at a random moment must leave one whole version.
TEST(ScoresKill, AKillDuringAWriteLeavesTheLastWholeVersion)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The fixed seed gives the same delays on each run. The point of the write at which a kill
    // lands still varies with the speed of the machine.
    std::mt19937 rng(20260302);
    // The rounds share one folder, so from the second on the driver starts over a file left by a
    // killed run.
    for (int round = 0; round < 12; ++round) {
        QProcess driver;
        driver.setWorkingDirectory(tmp.path());
        driver.start(QStringLiteral(SCORES_KILL_DRIVER), {tmp.path(), QString::number(round)});
        ASSERT_TRUE(driver.waitForStarted()) << driver.errorString().toStdString();
        // After its first whole version, at a random moment.
        ASSERT_TRUE(driver.waitForReadyRead(60000)) << "the driver wrote nothing";
        // The delay is in microseconds, so the kill comes up to 40 ms after the first output is
        // seen.
        QThread::usleep(std::uniform_int_distribution<unsigned>(0, 40000)(rng));
        driver.kill();
        // The process has to be gone before the file is read; otherwise it could still replace
        // scores.csv between the checks.
        driver.waitForFinished();
        const QByteArray out = driver.readAllStandardOutput();
        // One line is printed and flushed per version, counting from 1, so the number of line ends
        // is the last version reported.
        const int versions = static_cast<int>(out.count('\n'));

        const auto marks = readScores(tmp.path());
        ASSERT_TRUE(marks.isOk()) << "round " << round << ": " << marks.error().toStdString();
        ASSERT_EQ(marks.value().size(), 2000) << "round " << round;
        const QString note = marks.value().first().note;
        for (const ScoreMark& m : marks.value())
            ASSERT_EQ(m.note, note) << "round " << round << ": item " << m.itemno.toStdString() << " of another version";
        // The note reads "version 7 " followed by the long tail, so the field with index 1 between
        // the blanks is the number.
        const int version = note.section(u' ', 1, 1).toInt();
        // The file may be ahead of the output, as a kill can fall between the end of a write and
        // its printed line. With 5 lines seen, version 5 or 6 is right, while version 4 would mean
        // that a finished write was lost.
        EXPECT_GE(version, versions) << "round " << round << ": a version reported written is lost";
        // What a kill leaves is cleared as at the program's start.
        removeStaleScratch(tmp.path());
    }
}

} // namespace
} // namespace orvanti
