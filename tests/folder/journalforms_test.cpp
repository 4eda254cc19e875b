// A study's journal across the program's versions and after a cut: every
// form of header the program has written, holding a cut-off take, a whole
// take and a retake, goes on with this version's rows and reads the same in
// the take list and the export; a row cut at any byte costs that row alone.
#include "storage/csv.h"
#include "folder/journal.h"
#include "folder/takestore.h"
#include "study/export.h"
#include "folder/takelist.h"
#include "support/reviewfolder.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>

namespace orvanti {
namespace {

using testing::at;

// Each header as the program wrote it, from its history: the first journal,
// the one with the study's codes and the retake flag, the one with the
// partial flag, the one with the end of speech, the one with the flags of a
// take without a latency, and the one with the take's fingerprint.
const char* const firstForm = "time,list,position,itemno,picname,showord,seconds,file,replaced,frames,rate,peak_dbfs,"
                              "clipped_percent,overflows,picture_to_capture_ms,voice_onset_ms,naming_latency_ms";
const char* const codesForm = "time,participant,session,list,position,itemno,picname,showord,seconds,file,replaced,"
                              "retake,frames,rate,peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,"
                              "voice_onset_ms,naming_latency_ms";
const char* const partialForm = "time,participant,session,list,position,itemno,picname,showord,seconds,file,replaced,"
                                "retake,frames,rate,peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,"
                                "voice_onset_ms,naming_latency_ms,partial";
const char* const endForm = "time,participant,session,list,position,itemno,picname,showord,seconds,file,replaced,"
                            "retake,frames,rate,peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,"
                            "voice_onset_ms,naming_latency_ms,partial,input_device,speech_end_ms";
const char* const flagsForm = "time,participant,session,list,position,itemno,picname,showord,seconds,file,replaced,"
                              "retake,frames,rate,peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,"
                              "voice_onset_ms,naming_latency_ms,partial,input_device,speech_end_ms,speech_at_start,"
                              "silent";
const char* const fingerprintForm = "time,participant,session,list,position,itemno,picname,showord,seconds,file,"
                                    "replaced,retake,frames,rate,peak_dbfs,clipped_percent,overflows,"
                                    "picture_to_capture_ms,voice_onset_ms,naming_latency_ms,partial,input_device,"
                                    "speech_end_ms,speech_at_start,silent,fingerprint";

// One row as an earlier version wrote it: the given cells in the form's
// columns, the rest empty.
QByteArray rowIn(const QStringList& columns, const QHash<QString, QString>& cells)
{
    QStringList out;
    for (const QString& c : columns)
        out << cells.value(c);
    return out.join(u',').toUtf8() + "\r\n";
}

struct Take {
    QString itemno, file;
    int position;
    double pictureToCaptureMs, voiceOnsetMs;
    long long frames;
    bool retake, partial;
    int second; // when saved
};

// Item 1 whole; item 2 cut off by a device failure (its frames in partial/)
// and then taken whole at the same step; item 3 taken and taken again at
// its step, 3 s later counted from the same picture.
const QList<Take> earlierTakes = {
    {u"1"_qs, u"picrecwav/w_1.wav"_qs, 1, 500, 300, testing::takeFrames, false, false, 10},
    {u"2"_qs, u"picrecwav/partial/w_2_20260302-100020.wav"_qs, 2, 400, 200, 11025, false, true, 20},
    {u"2"_qs, u"picrecwav/w_2.wav"_qs, 2, 2100, 350, testing::takeFrames, false, false, 25},
    {u"3"_qs, u"picrecwav/w_3.wav"_qs, 3, 600, 250, testing::takeFrames, false, false, 30},
    {u"3"_qs, u"picrecwav/w_3.wav"_qs, 3, 4500, 260, testing::takeFrames, true, false, 35},
};

QByteArray earlierRows(const QStringList& columns)
{
    QByteArray out;
    for (const Take& t : earlierTakes) {
        const bool hasRetake = columns.contains(u"retake"_qs);
        const QString latency = t.retake && hasRetake ? QString() : QString::number(t.pictureToCaptureMs + t.voiceOnsetMs, 'f', 1);
        out += rowIn(columns, {{u"time"_qs, at(t.second).toString(Qt::ISODateWithMs)},
                               {u"list"_qs, u"lomira.csv"_qs},
                               {u"position"_qs, QString::number(t.position)},
                               {u"itemno"_qs, t.itemno},
                               {u"picname"_qs, u"p%1.png"_qs.arg(t.itemno)},
                               {u"showord"_qs, u"詞%1"_qs.arg(t.itemno)},
                               {u"seconds"_qs, u"3"_qs},
                               {u"file"_qs, t.file},
                               {u"retake"_qs, t.retake ? u"1"_qs : u"0"_qs},
                               {u"frames"_qs, QString::number(t.frames)},
                               {u"rate"_qs, QString::number(testing::takeRate)},
                               {u"peak_dbfs"_qs, u"-6.0"_qs},
                               {u"clipped_percent"_qs, u"0.00"_qs},
                               {u"overflows"_qs, u"0"_qs},
                               {u"picture_to_capture_ms"_qs, QString::number(t.pictureToCaptureMs, 'f', 1)},
                               {u"voice_onset_ms"_qs, QString::number(t.voiceOnsetMs, 'f', 1)},
                               {u"naming_latency_ms"_qs, latency},
                               {u"partial"_qs, t.partial ? u"1"_qs : u"0"_qs}});
    }
    return out;
}

class JournalForms : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.path() + u"/picrecwav"_qs;
        ASSERT_TRUE(QDir().mkpath(folder + u"/partial"_qs));
        columns = QString::fromLatin1(GetParam()).split(u',');
        earlier = "\xEF\xBB\xBF" + QByteArray(GetParam()) + "\r\n" + earlierRows(columns);
        QFile journal(folder + u"/journal.csv"_qs);
        ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
        ASSERT_EQ(journal.write(earlier), earlier.size());
        journal.close();
        // The takes on disk, each saved just before its row.
        for (const auto& [item, second] : {std::pair{"1", 10}, std::pair{"2", 25}, std::pair{"3", 35}})
            testing::recordTake(folder, {QString::fromLatin1(item), 0, {}, {}, false, at(second), {}, {}}, true, false);
        // Then this version: one more item.
        testing::recordTake(folder, {u"4"_qs, 4, 320.0, 700.0, false, at(45), {}, {}}); // onset, picture to capture
    }
    QTemporaryDir tmp;
    QString folder;
    QStringList columns;
    QByteArray earlier;
};

TEST_P(JournalForms, GoesOnWithEveryColumnAndKeepsItsRows)
{
    QFile journal(folder + u"/journal.csv"_qs);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray bytes = journal.readAll();
    QStringList widened = columns;
    for (const QString& c : QString::fromLatin1(fingerprintForm).split(u','))
        if (!widened.contains(c))
            widened << c;
    const QByteArray header = "\xEF\xBB\xBF" + widened.join(u',').toUtf8() + "\r\n";
    ASSERT_TRUE(bytes.startsWith(header + earlierRows(columns))) << bytes.toStdString();
    const QList<QByteArray> lines = bytes.mid(header.size()).split('\n');
    ASSERT_GE(lines.size(), 7) << bytes.toStdString();
    EXPECT_EQ(lines.at(5).count(',') + 1, widened.size()) << "this version's row has every column: "
                                                          << lines.at(5).toStdString();
}

TEST_P(JournalForms, TheTakeListHasEachItemOnceWithItsRetake)
{
    const auto list = readTakeList(folder);
    ASSERT_TRUE(list.isOk()) << list.error().toStdString();
    EXPECT_TRUE(list.value().notes.isEmpty()) << list.value().notes.join(u'\n').toStdString();
    QStringList seen;
    for (const TakeEntry& t : list.value().takes)
        seen << t.itemno + u':' + t.file + (t.retake ? u" retake"_qs : QString());
    EXPECT_EQ(seen, (QStringList{u"1:w_1.wav"_qs, u"2:w_2.wav"_qs, u"3:w_3.wav retake"_qs, u"4:w_4.wav"_qs}));
    ASSERT_EQ(list.value().takes.size(), 4);
    EXPECT_EQ(list.value().takes.at(0).latencyMs(300.0), std::optional<double>(800.0));
    EXPECT_EQ(list.value().takes.at(2).latencyMs(260.0), std::nullopt) << "a retake has no latency";
    EXPECT_EQ(list.value().takes.at(2).journalRows, 2);
    EXPECT_EQ(list.value().takes.at(3).latencyMs(320.0), std::optional<double>(1020.0));
}

TEST_P(JournalForms, TheExportHasARowPerItem)
{
    const QString out = tmp.path() + u"/table.csv"_qs;
    const auto written = exportStudy(tmp.path(), out);
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const csv::Table table = csv::readTable(file.readAll());
    const csv::Columns col(table.header);
    QStringList seen;
    for (const csv::Record& r : table.rows)
        seen << col.get(r.fields, "itemno") + u" retake="_qs + col.get(r.fields, "retake") + u" latency="_qs +
                    col.get(r.fields, "naming_latency_ms");
    EXPECT_EQ(seen, (QStringList{u"1 retake=0 latency=800.0"_qs, u"2 retake=0 latency=2450.0"_qs,
                                 u"3 retake=1 latency="_qs, u"4 retake=0 latency=1020.0"_qs}));
}

const char* const formNames[] = {"first", "with_codes", "with_partial", "with_speech_end", "with_flags",
                                 "with_fingerprint"};
INSTANTIATE_TEST_SUITE_P(Forms, JournalForms,
                         ::testing::Values(firstForm, codesForm, partialForm, endForm, flagsForm, fingerprintForm),
                         [](const auto& info) { return std::string(formNames[info.index]); });

// A journal as a spreadsheet or an editor leaves it, then two takes stored
// as the recorder stores them (storeTake), then the export. A journal that
// can take a row in its own form keeps every byte and its line ends; any
// other is converted, its original kept beside it and the conversion said;
// either way the export reads every row: the earlier ones and the new ones.
using Form = JournalConversion::Form;

struct HandMade {
    const char* name;
    QByteArray bytes;          // the journal as found
    QStringList earlierItems;  // the items its rows name, whose takes are there
    std::optional<Form> converted; // empty: the rows are appended in its own form
    QByteArray lineEnd;        // of the rows appended, when not converted
};
void PrintTo(const HandMade& c, std::ostream* os) { *os << c.name; }

// Items 1 and 2 in the latest form, each field through `cell`, joined by
// `separator`, every line ended by `lineEnd`.
QByteArray handMade(const QByteArray& lineEnd, char separator = ',', const QByteArray& extraHeader = {},
                    const QByteArray& extraCell = {})
{
    QByteArray out = QByteArray(fingerprintForm).replace(',', separator) + extraHeader + lineEnd;
    for (const int item : {1, 2}) {
        QByteArray row = QStringLiteral("%1,,,lomira.csv,%2,%2,p%2.png,詞%2,3,picrecwav/w_%2.wav,,0,%3,%4,-6.0,0.00,0,"
                                        "500.0,300.0,800.0,0,,900.0,0,0,")
                             .arg(testing::at(item).toString(Qt::ISODateWithMs))
                             .arg(item)
                             .arg(testing::takeFrames)
                             .arg(testing::takeRate)
                             .toUtf8();
        out += row.replace(',', separator) + extraCell + lineEnd;
    }
    return out;
}

QByteArray utf16le(const QByteArray& utf8)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

const QStringList bothEarlier{u"1"_qs, u"2"_qs};

const HandMade handMadeJournals[] = {
    {"cr", handMade("\r"), bothEarlier, std::nullopt, "\r"},
    {"lf", handMade("\n"), bothEarlier, std::nullopt, "\n"},
    {"crlf", "\xEF\xBB\xBF" + handMade("\r\n"), bothEarlier, std::nullopt, "\r\n"},
    {"trailing_empty_cell", "\xEF\xBB\xBF" + handMade("\r\n", ',', {}, ","), bothEarlier, std::nullopt, "\r\n"},
    {"utf16le_with_bom", utf16le(handMade("\r\n", '\t')), bothEarlier, Form::utf16, {}},
    {"semicolons", "\xEF\xBB\xBF" + handMade("\r\n", ';'), bothEarlier, Form::separator, {}},
    {"bom_only", "\xEF\xBB\xBF", {}, Form::noHeader, {}},
    {"itemno_twice", "\xEF\xBB\xBF" + handMade("\r\n", ',', ",itemno", ",9"), bothEarlier, Form::duplicateColumn, {}},
};

class HandMadeJournal : public ::testing::TestWithParam<HandMade> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        folder = tmp.path() + u"/picrecwav"_qs;
        ASSERT_TRUE(QDir().mkpath(folder));
        journal = folder + u"/journal.csv"_qs;
        QFile f(journal);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(GetParam().bytes), GetParam().bytes.size());
        f.close();
        for (const QString& item : GetParam().earlierItems)
            testing::recordTake(folder, {item, 0, {}, {}, false, at(item.toInt()), {}, {}}, true, false);
        for (const int item : {3, 4}) {
            orvanti::Take take;
            take.rate = testing::takeRate;
            take.samples.resize(static_cast<std::size_t>(testing::takeRate));
            for (std::size_t i = 0; i < take.samples.size(); ++i)
                take.samples[i] = static_cast<std::int16_t>(2000 * std::sin(static_cast<double>(i) * 0.1));
            JournalRow row;
            row.position = item;
            row.itemno = QString::number(item);
            row.showord = u"詞%1"_qs.arg(item);
            row.file = folder + u"/w_%1.wav"_qs.arg(item);
            row.pictureToCaptureMs = 400;
            row.voiceOnsetMs = 250;
            auto stored = storeTake(take, row);
            ASSERT_TRUE(stored.isOk()) << stored.error().toStdString();
            ASSERT_TRUE(stored.value().journaled.isOk()) << stored.value().journaled.error().toStdString();
            conversions << stored.value().journalConverted;
        }
    }
    QByteArray journalBytes() const
    {
        QFile f(journal);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir tmp;
    QString folder, journal;
    QList<std::optional<JournalConversion>> conversions; // of the two takes
};

TEST_P(HandMadeJournal, KeepsItsFormOrIsConvertedWithItsOriginalKept)
{
    const HandMade& c = GetParam();
    ASSERT_EQ(conversions.size(), 2);
    EXPECT_FALSE(conversions.at(1).has_value()) << "the second take goes into the journal as the first left it: "
                                                << conversions.at(1)->english.toStdString();
    const QByteArray now = journalBytes();
    if (!c.converted) {
        EXPECT_FALSE(conversions.at(0).has_value()) << conversions.at(0)->english.toStdString();
        ASSERT_TRUE(now.startsWith(c.bytes)) << "every earlier byte as it was:\n" << now.toStdString();
        const QByteArray added = now.mid(c.bytes.size());
        EXPECT_EQ(added.count(c.lineEnd), 2) << added.toStdString();
        EXPECT_TRUE(added.endsWith(c.lineEnd)) << added.toStdString();
        if (c.lineEnd != "\r\n") {
            EXPECT_FALSE(added.contains(c.lineEnd == "\r" ? '\n' : '\r')) << "the file's own line ends: " << added.toStdString();
        }
        EXPECT_EQ(QDir(folder).entryList({u"journal-original-*"_qs}), QStringList());
        return;
    }
    ASSERT_TRUE(conversions.at(0).has_value()) << now.toStdString();
    const JournalConversion& done = *conversions.at(0);
    EXPECT_EQ(done.form, *c.converted) << done.english.toStdString();
    EXPECT_EQ(done.journal, journal);
    EXPECT_TRUE(now.startsWith(journalHeader().left(3))) << "UTF-8 with its byte order mark";
    QFile kept(done.kept);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << done.kept.toStdString();
    EXPECT_EQ(kept.readAll(), c.bytes) << "the original, byte for byte";
    EXPECT_EQ(QFileInfo(done.kept).path(), folder);
    EXPECT_TRUE(done.english.contains(done.kept)) << done.english.toStdString();
}

TEST_P(HandMadeJournal, TheExportReadsEveryRowWritten)
{
    const HandMade& c = GetParam();
    const auto read = readJournal(journal);
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    EXPECT_EQ(read.value().notes, QStringList());
    QStringList items;
    for (const JournalRow& row : read.value().rows)
        items << row.itemno;
    EXPECT_EQ(items, c.earlierItems + QStringList({u"3"_qs, u"4"_qs}));

    const QString out = tmp.path() + u"/table.csv"_qs;
    const auto written = exportStudy(tmp.path(), out);
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    EXPECT_EQ(written.value().notes, QStringList());
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const csv::Table table = csv::readTable(file.readAll());
    const csv::Columns col(table.header);
    QStringList seen;
    for (const csv::Record& r : table.rows)
        seen << col.get(r.fields, "itemno") + u" in_journal="_qs + col.get(r.fields, "in_journal") + u" latency="_qs +
                    col.get(r.fields, "naming_latency_ms");
    QStringList expected;
    for (const QString& item : c.earlierItems)
        expected << item + u" in_journal=1 latency=800.0"_qs;
    expected << u"3 in_journal=1 latency=650.0"_qs << u"4 in_journal=1 latency=650.0"_qs;
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, HandMadeJournal, ::testing::ValuesIn(handMadeJournals),
                         [](const auto& info) { return std::string(info.param.name); });

// A header that names a column twice is refused by the reader: its cells
// would be read as the other's.
TEST(JournalRead, AColumnNamedTwiceIsRefused)
{
    const auto read = parseJournal(handMade("\r\n", ',', ",itemno", ",9"), u"journal.csv"_qs);
    ASSERT_FALSE(read.isOk());
    EXPECT_EQ(read.reason().kind, ReasonKind::listDuplicateColumn) << read.error().toStdString();
    EXPECT_EQ(read.reason().column, u"itemno"_qs);
    EXPECT_EQ(read.reason().line, 1);
}

// The forms the program knows are the ones it wrote.
TEST(JournalForm, TheLatestIsTheOneANewJournalHas)
{
    QList<QStringList> expected;
    for (const char* form : {firstForm, codesForm, partialForm, endForm, flagsForm, fingerprintForm})
        expected << QString::fromLatin1(form).split(u',');
    EXPECT_EQ(journalForms(), expected);
}

// Fields read back as they were written, whatever they hold: quotes,
// commas, line breaks, and a byte-order mark (U+FEFF) of their own, which
// is a character inside a file, not a mark to skip.
class CsvFields : public ::testing::TestWithParam<QStringList> {};

TEST_P(CsvFields, ReadBackAsWritten)
{
    const QByteArray file = QByteArrayLiteral("\xEF\xBB\xBF") + csv::line({u"a"_qs, u"b"_qs, u"c"_qs}) + csv::line(GetParam());
    const QList<csv::Record> records = csv::split(file, 3);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.front().fields, (QStringList{u"a"_qs, u"b"_qs, u"c"_qs})) << "the file's own mark is skipped";
    EXPECT_EQ(records.back().fields, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Texts, CsvFields,
                         ::testing::Values(QStringList{u"1"_qs, u"長頸鹿, 大的"_qs, u"他說「\"好\"」"_qs},
                                           QStringList{u"two\r\nlines"_qs, u""_qs, u"\n"_qs},
                                           QStringList{QString(QChar(0xFEFF)), u"x"_qs, u"file"_qs},
                                           QStringList{QString(2, QChar(0xFEFF)) + u"4"_qs, QString(QChar(0xFEFF)), u"y"_qs}));

// The last row cut at every byte, as a full disk or a pulled drive leaves
// it, then the next take's row: the rows before and after are read whole,
// and the cut one is either left out and named by its line or read with its
// own values (a cut that only took its line break).
TEST(JournalCut, AtEveryByteCostsThatRowAlone)
{
    JournalRow first;
    first.time = at(1);
    first.position = 1;
    first.itemno = u"1"_qs;
    first.showord = u"貓"_qs;
    first.file = u"picrecwav/w_1.wav"_qs;
    first.frames = testing::takeFrames;
    first.rate = testing::takeRate;
    first.voiceOnsetMs = 410.5;
    JournalRow cut = first;
    cut.time = at(2);
    cut.position = 2;
    cut.itemno = u"2"_qs;
    cut.showord = u"長頸鹿, 大的"_qs; // quoted, with a comma and three-byte characters
    cut.file = u"picrecwav/w_2.wav"_qs;
    cut.pictureToCaptureMs = 812.25;
    JournalRow next = first;
    next.time = at(3);
    next.position = 3;
    next.itemno = u"3"_qs;
    next.showord = u"雨傘"_qs;
    next.file = u"picrecwav/w_3.wav"_qs;

    const QByteArray whole = journalLine(cut);
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.path() + u"/journal.csv"_qs;
    const auto fields = [](const JournalRow& r) { return csv::split(journalLine(r)).front().fields; };
    for (qsizetype k = 1; k < whole.size(); ++k) {
        SCOPED_TRACE("cut after byte " + std::to_string(k) + " of " + std::to_string(whole.size()));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(journalHeader() + journalLine(first) + whole.left(k));
        }
        ASSERT_TRUE(appendJournal(path, next).isOk());
        const auto read = readJournal(path);
        ASSERT_TRUE(read.isOk()) << read.error().toStdString();
        const QList<JournalRow>& rows = read.value().rows;
        ASSERT_GE(rows.size(), 2);
        EXPECT_EQ(rows.front().itemno, u"1"_qs);
        EXPECT_EQ(rows.back().itemno, u"3"_qs);
        EXPECT_EQ(rows.back().showord, u"雨傘"_qs) << "the next take's row is whole";
        EXPECT_EQ(read.value().lines.back(), 4) << "the next row begins on a line of its own";
        if (rows.size() == 2) {
            ASSERT_EQ(read.value().notes.size(), 1);
            EXPECT_TRUE(read.value().notes.front().contains(u"journal.csv:3:"_qs)) << read.value().notes.front().toStdString();
        } else {
            ASSERT_EQ(rows.size(), 3);
            EXPECT_EQ(fields(rows.at(1)), fields(cut)) << "a row read is read as it was written";
        }
    }
}

} // namespace
} // namespace orvanti
