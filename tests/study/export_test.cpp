// The export over two participants, one with a session, a retake and a
// missing file, read back by Python's csv module as an analyst would.
#include "storage/csv.h"
#include "study/export.h"
#include "study/reviewcommands.h"
#include "study/reviewmodel.h"
#include "study/textgrid.h"
#include "folder/takestore.h"
#include "support/reviewfolder.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <sstream>

namespace orvanti {
namespace {

using testing::at;
using testing::recordTake;

// The header and the rows as csv.DictReader gives them, as JSON.
const char* const pythonReads = R"(
import csv, json, sys
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    reader = csv.DictReader(f)
    rows = list(reader)
    print(json.dumps({"columns": reader.fieldnames, "rows": rows}))
)";

// `row` counts from 0 in the exported order, not in recording order: rows 0 to 2 are P2's items 1,
// 2 and 3, and rows 3 and 4 are P10's items 4 and 5. A take added to the set-up can shift the rows
// after it and so the cases that point at them.
struct RowCase {
    int row;
    const char* column;
    QString value;
};
// Google Test finds this through the namespace of its argument, so it must stay in the same
// namespace as RowCase; it names the failing cell by row and column.
void PrintTo(const RowCase& c, std::ostream* os) { *os << "row " << c.row << ' ' << c.column; }

// The costly work, an export and a Python run, is done per suite and not per test; the tests just
// look into read_. The TEST_F suite and the instantiated TEST_P suite count as two suites to
// Google Test, so the set-up runs for both, with a new temporary folder each time. GetParam() may
// be called in the TEST_P alone.
class Export : public ::testing::TestWithParam<RowCase> {
protected:
    static void SetUpTestSuite()
    {
        tmp_ = new QTemporaryDir;
        ASSERT_TRUE(tmp_->isValid());
        const QString p2 = tmp_->path() + u"/picrecwav/P2"_qs;
        const QString p10 = tmp_->path() + u"/picrecwav/P10/S1"_qs;
        ASSERT_TRUE(QDir().mkpath(p2));
        ASSERT_TRUE(QDir().mkpath(p10));
        ASSERT_TRUE(QDir().mkpath(tmp_->path() + u"/picrecwav/P2/replaced"_qs));
        // The third and fourth values are the voice key's onset and the time from picture to
        // capture, in ms. They return in row 0 as voice_onset_ms 490.0 and as the 40.0 that is
        // added to the checked onset.
        recordTake(p2, {u"1"_qs, 1, 490.0, 40.0, false, at(10), u"P2"_qs, {}});
        recordTake(p2, {u"2"_qs, 2, 610.0, 40.0, false, at(20), u"P2"_qs, {}});
        // The same item recorded again five seconds later. The two takes make one row: takes is 2,
        // retake is 1 and the voice onset is this take's 630.0, not 610.0.
        recordTake(p2, {u"2"_qs, 2, 630.0, 40.0, true, at(25), u"P2"_qs, {}});
        // This take is the one with a missing file. Row 2 must leave onset, source, latency and
        // score empty although 700.0 is given here and scores.csv holds a mark for the item; the
        // position and the note still appear.
        recordTake(p2, {u"3"_qs, 3, 700.0, 40.0, false, at(30), u"P2"_qs, {}}, false, true);
        // Neither the earlier take kept in replaced/ nor the frames kept of a
        // take cut off by a device failure (partial/, with its own journal
        // row) is a recording folder or a take of the table.
        ASSERT_TRUE(QFile::copy(p2 + u"/w_1.wav"_qs, p2 + u"/replaced/w_1_20260302-100010.wav"_qs));
        JournalRow cut;
        cut.itemno = u"1"_qs;
        cut.position = 1;
        cut.participant = u"P2"_qs;
        cut.file = p2 + u"/w_1.wav"_qs;
        const auto kept = storePartialTake(Take{std::vector<std::int16_t>(2205, 500), testing::takeRate, 1}, cut);
        ASSERT_TRUE(kept.isOk()) << kept.error().toStdString();
        // Item 5 is written before item 4 although its position is later, so the expected order 4,
        // 5 cannot come from the journal's order. The device name holds a comma and Chinese
        // characters, which must survive the quoting and the encoding of the table.
        recordTake(p10, {u"5"_qs, 2, 455.5, 38.5, false, at(50), u"P10"_qs, u"S1"_qs}, true, true, u"USB 耳機, 左"_qs);
        // No voice onset was found: row 3 has no onset or source, but keeps its
        // picture_to_capture_ms of 38.0.
        recordTake(p10, {u"4"_qs, 1, std::nullopt, 38.0, false, at(40), u"P10"_qs, u"S1"_qs});
        // take_saved ties a mark to one take. Item 1's at(10) is the time of its take, so the mark
        // counts. Item 2's at(20) is not the retake's at(25), so row 1 has no score and
        // rerecorded_after_scoring is 1. Item 1's note holds a comma to test quoting on the way in
        // and out.
        QFile scores(p2 + u"/scores.csv"_qs);
        ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
        // Item 2's mark, with what was said, was given to the take before
        // its retake.
        scores.write(u"itemno,checked_onset_ms,score,note,checked_by,take_saved,answer\r\n"
                     "1,530.0,正確,\"說了「貓」, 很快\",林,"_qs.toUtf8() +
                     at(10).toString(Qt::ISODateWithMs).toUtf8() + u",貓咪\r\n2,,錯誤,,林,"_qs.toUtf8() +
                     at(20).toString(Qt::ISODateWithMs).toUtf8() + u",狗\r\n3,,錯誤,檔案不見了,林,,\r\n"_qs.toUtf8());
        // Closing flushes the buffered text to disk, where exportStudy reads it next.
        scores.close();

        const QString out = tmp_->path() + u"/table.csv"_qs;
        const auto written = exportStudy(tmp_->path(), out);
        ASSERT_TRUE(written.isOk()) << written.error().toStdString();
        EXPECT_EQ(written.value().folders, 2);
        // Six takes are recorded, but item 2's two share a row: three rows for P2 and two for P10.
        // The copy in replaced/ and the partial take must not add to this.
        EXPECT_EQ(written.value().rows, 5);

        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        ASSERT_FALSE(python.isEmpty()) << "python3 is not installed";
        QProcess run;
        // With -c, the argument after the script is sys.argv[1], the table's path. json.dumps
        // escapes non-ASCII characters by default, so the Chinese text does not depend on the
        // encoding of Python's standard output.
        run.start(python, {QStringLiteral("-c"), QString::fromUtf8(pythonReads), out});
        ASSERT_TRUE(run.waitForFinished(60000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        read_ = new QJsonObject(QJsonDocument::fromJson(run.readAllStandardOutput()).object());
    }
    static void TearDownTestSuite()
    {
        delete read_;
        // Deleting the QTemporaryDir also removes the folder with the takes and the table.
        delete tmp_;
    }
    static QTemporaryDir* tmp_;
    static QJsonObject* read_;
};
QTemporaryDir* Export::tmp_ = nullptr;
QJsonObject* Export::read_ = nullptr;

TEST_F(Export, HasTheColumnsAndARowPerParticipantSessionAndItem)
{
    ASSERT_NE(read_, nullptr);
    QStringList columns;
    for (const QJsonValue& c : (*read_)[u"columns"_qs].toArray())
        columns << c.toString();
    // The script decodes as plain utf-8, which would leave a byte order mark stuck to the first
    // column's name, and the comparison would then fail.
    EXPECT_EQ(columns, exportColumns()) << "the first column's name carries no byte order mark";
    QStringList order;
    for (const QJsonValue& r : (*read_)[u"rows"_qs].toArray())
        order << r[u"participant"_qs].toString() + u'/' + r[u"session"_qs].toString() + u'/' + r[u"itemno"_qs].toString();
    // P2 comes before P10 by number, where a plain text sort would put P10 first. An empty session
    // shows as the two slashes in a row.
    EXPECT_EQ(order, (QStringList{u"P2//1"_qs, u"P2//2"_qs, u"P2//3"_qs, u"P10/S1/4"_qs, u"P10/S1/5"_qs}));
}

TEST_P(Export, ACell)
{
    ASSERT_NE(read_, nullptr);
    const RowCase& c = GetParam();
    const QJsonArray rows = (*read_)[u"rows"_qs].toArray();
    ASSERT_LT(c.row, rows.size());
    // An absent key also reads as an empty string, so a new case that expects an empty cell must
    // spell its column as exportColumns() does.
    EXPECT_EQ(rows.at(c.row)[QLatin1String(c.column)].toString(), c.value);
}

// Latency is onset plus picture_to_capture_ms. In row 0 the checked onset 530.0 wins over the
// voice key's 490.0: 530.0 + 40.0 = 570.0. Row 4 has the voice key alone: 455.5 + 38.5 = 494.0.
// Row 1, the retake, gives no latency although its onset is 630.0.
INSTANTIATE_TEST_SUITE_P(
    Cells, Export,
    ::testing::Values(
        RowCase{0, "onset_ms", u"530.0"_qs}, RowCase{0, "onset_source", u"checked"_qs},
        RowCase{0, "voice_onset_ms", u"490.0"_qs}, RowCase{0, "naming_latency_ms", u"570.0"_qs},
        RowCase{0, "score", u"正確"_qs}, RowCase{0, "note", u"說了「貓」, 很快"_qs},
        RowCase{0, "checked_by", u"林"_qs}, RowCase{0, "caption", u"詞1"_qs},
        RowCase{0, "duration_ms", u""_qs}, RowCase{0, "file_missing", u"0"_qs},
        RowCase{1, "retake", u"1"_qs}, RowCase{1, "takes", u"2"_qs}, RowCase{1, "voice_onset_ms", u"630.0"_qs},
        RowCase{1, "onset_source", u"voice_key"_qs}, RowCase{1, "naming_latency_ms", u""_qs},
        // What was said goes with its mark, and is the earlier take's no more than its score.
        RowCase{0, "answer", u"貓咪"_qs}, RowCase{1, "rerecorded_after_scoring", u"1"_qs},
        RowCase{1, "score", u""_qs}, RowCase{1, "answer", u""_qs}, RowCase{3, "answer", u""_qs},
        RowCase{2, "file_missing", u"1"_qs}, RowCase{2, "position", u"3"_qs}, RowCase{2, "score", u""_qs},
        RowCase{2, "onset_ms", u""_qs}, RowCase{2, "onset_source", u""_qs}, RowCase{2, "naming_latency_ms", u""_qs},
        RowCase{2, "note", u"檔案不見了"_qs},
        RowCase{3, "voice_onset_ms", u""_qs}, RowCase{3, "onset_source", u""_qs},
        RowCase{3, "picture_to_capture_ms", u"38.0"_qs}, RowCase{4, "naming_latency_ms", u"494.0"_qs},
        RowCase{4, "file", u"w_5.wav"_qs}, RowCase{4, "rerecorded_after_scoring", u"0"_qs},
        // Where each take came from; empty for a journal without the column's value.
        RowCase{4, "input_device", u"USB 耳機, 左"_qs}, RowCase{3, "input_device", u""_qs}));

struct NaturalCase {
    QString a, b;
    // Exactly -1, 0 or 1: the test compares the value itself, not just its sign.
    int order;
};
void PrintTo(const NaturalCase& c, std::ostream* os) { *os << c.a.toStdString() << " vs " << c.b.toStdString(); }
class Natural : public ::testing::TestWithParam<NaturalCase> {};
TEST_P(Natural, OrdersDigitRunsByValue)
{
    EXPECT_EQ(naturalCompare(GetParam().a, GetParam().b), GetParam().order);
    // The swapped call must give the opposite sign; a sort needs this to be consistent.
    EXPECT_EQ(naturalCompare(GetParam().b, GetParam().a), -GetParam().order);
}
// P007 and P7 have equal digit values and yet must not compare as 0, so that two different codes
// keep a fixed order. P7 goes before P7a as its beginning, and S1 before T0 because the letter is
// compared before the digits.
INSTANTIATE_TEST_SUITE_P(Codes, Natural,
                         ::testing::Values(NaturalCase{u"P2"_qs, u"P10"_qs, -1}, NaturalCase{u"P10"_qs, u"P10"_qs, 0},
                                           NaturalCase{u"P007"_qs, u"P7"_qs, -1}, NaturalCase{u"P7a"_qs, u"P7"_qs, 1},
                                           NaturalCase{u"S1"_qs, u"T0"_qs, -1}, NaturalCase{u""_qs, u"P1"_qs, -1},
                                           NaturalCase{u"10"_qs, u"9"_qs, 1}));

// A WAVE header of `channels`, `rate` and `bits` declaring `dataBytes` of
// sound, followed by `actualBytes` of it.
QByteArray waveFile(int channels, int rate, int bits, quint32 dataBytes, qsizetype actualBytes)
{
    QByteArray out;
    // WAVE numbers are stored lowest byte first; shifting writes them so whatever the machine's
    // own byte order. 36 becomes 24 00 00 00 in hex.
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&](quint32 v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's head make 36, plus the sound. The whole header is 44 bytes.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<quint32>(channels));
    u32(static_cast<quint32>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz in stereo at 24 bits gives 264600 and 6.
    u32(static_cast<quint32>(rate * channels * bits / 8));
    u16(static_cast<quint32>(channels * bits / 8));
    u16(static_cast<quint32>(bits));
    out += "data";
    u32(dataBytes);
    // The body's length is independent of the declared one, so a header can promise more than
    // follows it.
    return out + QByteArray(actualBytes, '\x10');
}

// A take that cannot be read as one of this program's, beside a good one:
// its row says so and holds no onset or latency, it is one of the export's
// problems, and it gets no TextGrid.
struct Unusable {
    // Also used as the test's name, so it must be unique and hold just letters, digits and
    // underscores.
    const char* name;
    std::function<QByteArray(const QByteArray& take)> damage; // the take's bytes as they become
};
void PrintTo(const Unusable& c, std::ostream* os) { *os << c.name; }

class UnusableTake : public ::testing::TestWithParam<Unusable> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.path() + u"/picrecwav"_qs;
        ASSERT_TRUE(QDir().mkpath(folder));
        recordTake(folder, {u"1"_qs, 1, 500.0, 300.0, false, at(10), {}, {}});
        recordTake(folder, {u"2"_qs, 2, 500.0, 300.0, false, at(20), {}, {}});
        bad = folder + u"/w_2.wav"_qs;
        QFile take(bad);
        // ReadWrite keeps the content, which `damage` needs to read. After readAll the position is
        // at the end and resize does not move it; without the seek, the new bytes would land at
        // the old offset behind a gap of zeros.
        ASSERT_TRUE(take.open(QIODevice::ReadWrite));
        const QByteArray damaged = GetParam().damage(take.readAll());
        ASSERT_TRUE(take.resize(0));
        ASSERT_TRUE(take.seek(0));
        ASSERT_EQ(take.write(damaged), damaged.size());
        // Still the time of its row: not a take saved after it.
        ASSERT_TRUE(take.setFileTime(at(20).addMSecs(-50), QFileDevice::FileModificationTime));
    }
    QTemporaryDir tmp;
    QString folder, bad;
};

TEST_P(UnusableTake, IsFlaggedWithoutOnsetOrLatency)
{
    const QString out = tmp.path() + u"/table.csv"_qs;
    const auto written = exportStudy(tmp.path(), out);
    // A damaged take does not make the export fail: the result is ok and carries the problem.
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    ASSERT_EQ(written.value().problems.size(), 1);
    EXPECT_EQ(written.value().problems.front().kind, ReasonKind::takeUnreadable) << written.value().problems.front().english.toStdString();
    EXPECT_EQ(written.value().problems.front().file, bad);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const csv::Table table = csv::readTable(file.readAll());
    const csv::Columns col(table.header);
    QStringList seen;
    for (const csv::Record& r : table.rows)
        seen << QStringList{col.get(r.fields, "itemno"), col.get(r.fields, "file_missing"), col.get(r.fields, "take_unreadable"),
                            col.get(r.fields, "voice_onset_ms"), col.get(r.fields, "onset_ms"),
                            col.get(r.fields, "naming_latency_ms"), col.get(r.fields, "duration_ms")}
                    .join(u' ');
    // Item 1 has 500.0 + 300.0 = 800.0, and its empty duration leaves the trailing space. Item 2
    // ends in four spaces for its four empty cells, and file_missing stays 0 because the file is
    // there.
    EXPECT_EQ(seen, (QStringList{u"1 0 0 500.0 500.0 800.0 "_qs, u"2 0 1    "_qs}));
}

TEST_P(UnusableTake, GetsNoTextGrid)
{
    std::ostringstream info, err;
    // Status 1 reports the bad take, while the good one beside it still gets its TextGrid.
    EXPECT_EQ(textGridsCommand(folder, info, err), 1) << err.str();
    EXPECT_TRUE(QFileInfo::exists(folder + u"/w_1.TextGrid"_qs));
    EXPECT_FALSE(QFileInfo::exists(folder + u"/w_2.TextGrid"_qs));
    EXPECT_NE(err.str().find(bad.toStdString() + ": the take cannot be read"), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Takes, UnusableTake,
    ::testing::Values(Unusable{"empty", [](const QByteArray&) { return QByteArray(); }},
                      Unusable{"text", [](const QByteArray&) { return QByteArray("item 2: the participant said cat\n"); }},
                      Unusable{"cut_short", [](const QByteArray& take) { return take.left(20'000); }},
                      Unusable{"stereo_44k_24bit", [](const QByteArray&) { return waveFile(2, 44100, 24, 60000, 60000); }},
                      Unusable{"huge_declared_size",
                               [](const QByteArray& take) {
                                   // The 44-byte header, made with no sound of its own, replaces
                                   // the first 44 bytes of the take; the rest stays. It declares
                                   // 16 bytes less than 2 GiB, far more than the file holds.
                                   QByteArray huge = waveFile(1, testing::takeRate, 16, 0x7FFFFFF0u, 0);
                                   return huge + take.mid(huge.size());
                               }},
                      Unusable{"frames_unlike_the_journal",
                               [](const QByteArray&) {
                                   // Here the header and the data agree, 22050 frames of 2 bytes
                                   // each, so the file is a valid WAVE and is wrong just against
                                   // its journal row.
                                   return waveFile(1, testing::takeRate, 16, 2 * 22050, 2 * 22050);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Five takes scored, then the folder copied without its files' times (as
// cp -r, a USB stick or a sync tool leaves it), then one more take: every
// mark still belongs to its take, in the review and in the export. A take
// really recorded again in the copy is still told apart.
struct CopiedCase {
    const char* name;
    bool recordItem1Again;
};
void PrintTo(const CopiedCase& c, std::ostream* os) { *os << c.name; }

class CopiedFolder : public ::testing::TestWithParam<CopiedCase> {};

TEST_P(CopiedFolder, KeepsEveryMarkWithItsTake)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/picrecwav/P01"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 1; i <= 5; ++i)
        recordTake(folder, {QString::number(i), i, 500.0, 40.0, false, at(10 * i), u"P01"_qs, {}});
    {
        // The scope ends this first review before the files' times change; the later one is built
        // afresh from what is on disk.
        auto read = readReviewFolder(folder);
        ASSERT_TRUE(read.isOk()) << read.error().toStdString();
        // The model gets no writer here, so the marks reach the disk through the writeScores call
        // below.
        ReviewModel model(std::move(read).value(), {});
        for (int i = 0; i < 5; ++i) {
            // A score key marks the selected take, so each take is selected first.
            ASSERT_TRUE(model.select(i));
            ASSERT_TRUE(model.scoreKey(1));
        }
        ASSERT_TRUE(writeScores(folder, model.scoresBytes()).isOk());
    }
    // The copy: every file gets the time it was copied at.
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << name.toStdString();
        // From here a file's time contradicts its row: w_1.wav says at(86400), its row at(10). A
        // mark matched by file time would be lost or taken for one on an earlier take.
        ASSERT_TRUE(file.setFileTime(at(86400), QFileDevice::FileModificationTime)) << name.toStdString();
    }
    recordTake(folder, {u"6"_qs, 6, 500.0, 40.0, false, at(86400 + 600), u"P01"_qs, {}});
    if (GetParam().recordItem1Again)
        recordTake(folder, {u"1"_qs, 7, 450.0, 40.0, false, at(86400 + 700), u"P01"_qs, {}});
    // The items whose mark must no longer count; the expectations for both the review and the
    // export are built from it.
    const QStringList again = GetParam().recordItem1Again ? QStringList{u"1"_qs} : QStringList{};

    auto read = readReviewFolder(folder);
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    ReviewModel review(std::move(read).value(), {});
    QStringList scored, reRecorded;
    for (int i = 0; i < review.count(); ++i) {
        if (review.scored(i))
            scored << review.take(i).itemno;
        if (review.reRecorded(i))
            reRecorded << review.take(i).itemno;
    }
    QStringList expectedScored{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs};
    for (const QString& item : again)
        expectedScored.removeAll(item);
    std::sort(scored.begin(), scored.end());
    EXPECT_EQ(scored, expectedScored);
    EXPECT_EQ(reRecorded, again);
    EXPECT_EQ(review.scoredCount(), static_cast<int>(expectedScored.size()));
    // Still six when item 1 is recorded again: the new take stands in the place of the old one.
    EXPECT_EQ(review.scorableCount(), 6);

    const auto study = readStudy({siteOf(tmp.path())});
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    const QStringList columns = exportColumns();
    QStringList rows;
    for (const ExportRow& row : exportRows(study.value())) {
        // Cells are looked up by name, so a change in the order of the columns does not break the
        // test.
        const auto cell = [&](const char* name) { return row.fields.at(columns.indexOf(QLatin1String(name))); };
        rows << QStringList{cell("itemno"), cell("in_journal"), cell("score"), cell("rerecorded_after_scoring")}.join(u'|');
    }
    // Sorted as text, which agrees with the counting order of `expected` while item numbers have
    // one digit; an item 10 would sort before 2.
    std::sort(rows.begin(), rows.end());
    QStringList expected;
    for (int i = 1; i <= 5; ++i)
        expected << (again.contains(QString::number(i)) ? u"%1|1||1"_qs : u"%1|1|正確|0"_qs).arg(i);
    // Item 6 was never scored, so it has no score, and it must not be flagged as recorded again
    // after scoring either.
    expected << u"6|1||0"_qs;
    EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopiedFolder,
                         ::testing::Values(CopiedCase{"then_a_take", false}, CopiedCase{"then_an_item_recorded_again", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
