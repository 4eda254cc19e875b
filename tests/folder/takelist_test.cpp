// The journal read back, whatever state a kill or an earlier version left it
// in, and the take list a folder gives.
#include "folder/takelist.h"
#include "support/reviewfolder.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvanti {
namespace {

const QString header = QString::fromUtf8(journalHeader()).remove(QChar(0xFEFF));

// A row of the current journal for item `n`, position n, voice onset n * 100.
QString row(int n)
{
    JournalRow r;
    r.time = testing::at(n);
    r.position = n;
    r.itemno = QString::number(n);
    r.picname = QStringLiteral("p%1.png").arg(n);
    r.showord = QStringLiteral(u"詞%1").arg(n);
    r.file = QStringLiteral("picrecwav/w_%1.wav").arg(n);
    r.frames = 66150;
    r.rate = 22050;
    r.voiceOnsetMs = n * 100.0;
    return QString::fromUtf8(journalLine(r));
}

struct JournalCase {
    const char* name;
    QString text;
    QStringList items;    // the rows read, by item number
    QStringList captions; // their showord, beside items
    int notes = 0;        // rows left out
};
void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }

class JournalText : public ::testing::TestWithParam<JournalCase> {};

TEST_P(JournalText, ReadsTheWholeRowsAndLeavesOutTheCutOnes)
{
    const JournalCase& c = GetParam();
    const auto read = parseJournal(c.text, QStringLiteral("journal.csv"));
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    QStringList items, captions;
    for (const JournalRow& r : read.value().rows) {
        items << r.itemno;
        captions << r.showord;
    }
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(read.value().notes.size(), c.notes) << read.value().notes.join(u'\n').toStdString();
}

// Cut a row short inside its caption's quotes, as a kill during the write leaves it.
QString cutInQuotes()
{
    JournalRow r;
    r.time = testing::at(2);
    r.itemno = QStringLiteral("2");
    r.showord = QStringLiteral(u"有,逗號");
    QString line = QString::fromUtf8(journalLine(r));
    return line.left(line.indexOf(u',', line.indexOf(u'"')));
}

INSTANTIATE_TEST_SUITE_P(
    Journals, JournalText,
    ::testing::Values(
        JournalCase{"current", header + row(1) + row(2), {u"1"_qs, u"2"_qs}, {u"詞1"_qs, u"詞2"_qs}, 0},
        JournalCase{"byte_order_mark_and_lf_only", QChar(0xFEFF) + QString(header + row(1)).replace(u"\r\n"_qs, u"\n"_qs),
                    {u"1"_qs}, {u"詞1"_qs}, 0},
        JournalCase{"older_columns",
                    u"time,list,position,itemno,picname,showord,seconds,file,frames,rate,voice_onset_ms\r\n"
                    "2026-03-02T10:00:00.000+08:00,lomira.csv,1,7,p.png,貓,3,picrecwav/w_7.wav,66150,22050,512.5\r\n"_qs,
                    {u"7"_qs}, {u"貓"_qs}, 0},
        JournalCase{"reordered_columns", u"itemno,showord,file,time\r\n3,狗,w_3.wav,2026-03-02T10:00:00+08:00\r\n"_qs,
                    {u"3"_qs}, {u"狗"_qs}, 0},
        JournalCase{"quoted_comma_quote_and_line_break",
                    u"itemno,showord,file\r\n4,\"a,\"\"b\"\"\r\nc\",w_4.wav\r\n5,e,w_5.wav\r\n"_qs,
                    {u"4"_qs, u"5"_qs}, {u"a,\"b\"\r\nc"_qs, u"e"_qs}, 0},
        JournalCase{"last_row_cut_off", header + row(1) + row(2).left(40), {u"1"_qs}, {u"詞1"_qs}, 1},
        JournalCase{"cut_row_then_whole_rows", header + row(1) + row(2).left(60) + u"\r\n"_qs + row(3),
                    {u"1"_qs, u"3"_qs}, {u"詞1"_qs, u"詞3"_qs}, 1},
        JournalCase{"cut_inside_quotes_then_whole_rows", header + row(1) + cutInQuotes() + u"\r\n"_qs + row(3) + row(4),
                    {u"1"_qs, u"3"_qs, u"4"_qs}, {u"詞1"_qs, u"詞3"_qs, u"詞4"_qs}, 1},
        JournalCase{"unreadable_time", header + row(1).replace(u"2026-"_qs, u"20x6-"_qs) + row(2), {u"2"_qs},
                    {u"詞2"_qs}, 1},
        JournalCase{"header_only", header, {}, {}, 0},
        JournalCase{"blank_lines", header + u"\r\n\r\n"_qs + row(1) + u"\r\n"_qs, {u"1"_qs}, {u"詞1"_qs}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JournalText, RefusesAFileThatIsNoJournal)
{
    const auto read = parseJournal(u"a,b\r\n1,2\r\n"_qs, QStringLiteral("x.csv"));
    ASSERT_FALSE(read.isOk());
    EXPECT_TRUE(read.error().contains(u"x.csv:1"_qs)) << read.error().toStdString();
}

// What the list says of each item of one folder, in list order.
struct Expected {
    QString itemno;
    int position;
    bool inJournal, missing;
    int journalRows;
    std::optional<double> onset;
};

TEST(TakeList, ListsEveryTakeOnceWithItsLatestRow)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/picrecwav/P01"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    using testing::at;
    using testing::recordTake;
    // 1: plain. 2: taken twice; the second row wins. 3: its file is gone.
    // 4: a file the journal lacks. 5: saved again after its row (the row of
    // the new take never written). 6: a retake at the same step.
    recordTake(folder, {u"1"_qs, 1, 510.0, 40.0, false, at(10), {}, {}});
    recordTake(folder, {u"2"_qs, 2, 600.0, 40.0, false, at(20), {}, {}});
    recordTake(folder, {u"2"_qs, 2, 650.0, 41.0, false, at(30), {}, {}});
    recordTake(folder, {u"3"_qs, 3, 700.0, 40.0, false, at(40), {}, {}}, false, true);
    recordTake(folder, {u"4"_qs, 0, {}, {}, false, at(50), {}, {}}, true, false);
    recordTake(folder, {u"5"_qs, 5, 800.0, 40.0, false, at(60), {}, {}});
    recordTake(folder, {u"5"_qs, 5, 900.0, 40.0, false, at(90), {}, {}}, true, false);
    recordTake(folder, {u"6"_qs, 6, 300.0, 40.0, true, at(100), {}, {}});

    const auto list = readTakeList(folder);
    ASSERT_TRUE(list.isOk()) << list.error().toStdString();
    const std::vector<Expected> expected{
        {u"1"_qs, 1, true, false, 1, 510.0}, {u"2"_qs, 2, true, false, 2, 650.0},
        {u"3"_qs, 3, true, true, 1, 700.0},  {u"5"_qs, 5, false, false, 1, std::nullopt},
        {u"6"_qs, 6, true, false, 1, 300.0}, {u"4"_qs, 0, false, false, 0, std::nullopt},
    };
    ASSERT_EQ(list.value().takes.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TakeEntry& t = list.value().takes.at(static_cast<qsizetype>(i));
        const Expected& e = expected[i];
        SCOPED_TRACE("take " + std::to_string(i) + ": item " + e.itemno.toStdString());
        EXPECT_EQ(t.itemno, e.itemno);
        EXPECT_EQ(t.file, u"w_"_qs + e.itemno + u".wav"_qs);
        EXPECT_EQ(t.position, e.position);
        EXPECT_EQ(t.inJournal, e.inJournal);
        EXPECT_EQ(t.missing, e.missing);
        EXPECT_EQ(t.journalRows, e.journalRows);
        EXPECT_EQ(t.voiceOnsetMs, e.onset);
    }
    EXPECT_EQ(list.value().takes.at(1).latencyMs(list.value().takes.at(1).voiceOnsetMs), std::optional<double>(691.0));
    EXPECT_EQ(list.value().takes.at(4).latencyMs(300.0), std::nullopt) << "a retake has no latency";
    EXPECT_EQ(list.value().takes.at(0).caption, u"詞1"_qs);
    EXPECT_EQ(list.value().participant, u"P01"_qs) << "from the folder, the rows having none";
    EXPECT_EQ(list.value().notes.size(), 2) << list.value().notes.join(u'\n').toStdString();
}

// A folder whose files got new times (a copy without them, a restore from a
// backup, a sync tool): its takes are the journal's as long as their
// samples are the rows', and a take saved after its row without one is
// still told apart, by its content.
struct TimesCase {
    const char* name;
    bool fingerprints;       // the rows carry them (this version's journal)
    int newTime;             // the files' new time (testing::at), journal.csv's too unless a take follows
    bool takeAfter;          // item 3 recorded afterwards, as the program does
    bool item2Replaced;      // w_2.wav holds another take, whose row was never written
    QStringList inJournal;   // the items listed as the journal's takes
    QStringList notJournal;  // the items listed as takes the journal lacks
    const char* note;        // a note that must be there; empty: no note at all
};
void PrintTo(const TimesCase& c, std::ostream* os) { *os << c.name; }

class NewFileTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(NewFileTimes, KeepTheJournalsRowsForItsOwnTakes)
{
    const TimesCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/picrecwav"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    using testing::at;
    testing::recordTake(folder, {u"1"_qs, 1, 510.0, 40.0, false, at(10), {}, {}, c.fingerprints});
    testing::recordTake(folder, {u"2"_qs, 2, 620.0, 40.0, false, at(20), {}, {}, c.fingerprints});
    if (c.item2Replaced)
        testing::recordTake(folder, {u"2"_qs, 2, 700.0, 40.0, false, at(30), {}, {}, c.fingerprints}, true, false);
    for (const QString& name : {u"w_1.wav"_qs, u"w_2.wav"_qs, u"journal.csv"_qs}) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(at(c.newTime), QFileDevice::FileModificationTime));
    }
    if (c.takeAfter)
        testing::recordTake(folder, {u"3"_qs, 3, 530.0, 40.0, false, at(c.newTime + 3600), {}, {}, c.fingerprints});
    const auto list = readTakeList(folder);
    ASSERT_TRUE(list.isOk()) << list.error().toStdString();
    QStringList inJournal, notJournal;
    for (const TakeEntry& t : list.value().takes) {
        (t.inJournal ? inJournal : notJournal) << t.itemno;
        if (t.inJournal) {
            EXPECT_TRUE(t.voiceOnsetMs.has_value()) << t.file.toStdString();
        }
    }
    EXPECT_EQ(inJournal, c.inJournal);
    EXPECT_EQ(notJournal, c.notJournal);
    const QString notes = list.value().notes.join(u'\n');
    if (*c.note) {
        EXPECT_TRUE(notes.contains(QString::fromUtf8(c.note))) << notes.toStdString();
    } else {
        EXPECT_TRUE(notes.isEmpty()) << notes.toStdString();
    }
    // The entries the journal lacks carry their file's fingerprint, the
    // others their row's.
    for (const TakeEntry& t : list.value().takes) {
        if (c.fingerprints || !t.inJournal) {
            EXPECT_EQ(t.fingerprint, takeFileFingerprint(folder + u'/' + t.file)) << t.file.toStdString();
        }
    }
}

const QStringList one2{u"1"_qs, u"2"_qs};
INSTANTIATE_TEST_SUITE_P(
    Folders, NewFileTimes,
    ::testing::Values(TimesCase{"copied", true, 86400, false, false, one2, {}, ""},
                      TimesCase{"copied_then_a_take", true, 86400, true, false, {u"1"_qs, u"2"_qs, u"3"_qs}, {}, ""},
                      TimesCase{"restored_with_older_times", true, -86400, true, false, {u"1"_qs, u"2"_qs, u"3"_qs}, {}, ""},
                      TimesCase{"copied_after_a_take_without_its_row", true, 86400, true, true, {u"1"_qs, u"3"_qs},
                                {u"2"_qs}, "its samples are not the row's"},
                      TimesCase{"earlier_form_copied", false, 86400, false, false, one2, {}, "copied"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
