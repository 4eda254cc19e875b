// The export of a study from several sites: the site column and a code
// found at two sites, the end of speech taken from the journal or found by
// analysing the take, the two examiners' agreement, the CSV for Excel, and
// the workbook read back by openpyxl and converted by LibreOffice.
#include "audio/takestore.h"
#include "storage/csv.h"
#include "storage/journal.h"
#include "study/export.h"
#include "study/reviewcommands.h"
#include "study/workbook.h"
#include "reviewfolder.h"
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

#include <cmath>
#include <random>
#include <sstream>

namespace orvanti {
namespace {

using testing::at;

const QString right = QStringLiteral(u"正確"), wrong = QStringLiteral(u"錯誤");

// Quiet noise with a word-like burst from `fromMs` to `toMs`.
Take spokenTake(double fromMs, double toMs)
{
    std::mt19937 noise(7);
    std::normal_distribution<double> n(0, 30);
    Take take{std::vector<std::int16_t>(static_cast<std::size_t>(2 * testing::takeRate)), testing::takeRate, 1};
    for (std::size_t i = 0; i < take.samples.size(); ++i) {
        const double ms = 1000.0 * static_cast<double>(i) / testing::takeRate;
        double v = n(noise);
        if (ms >= fromMs && ms < toMs)
            for (int h = 1; h <= 5; ++h)
                v += 6000.0 / h * std::sin(2 * M_PI * 180 * h * static_cast<double>(i) / testing::takeRate);
        take.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return take;
}

struct Planned {
    QString item;
    double pictureToCaptureMs;
    bool endInRow; // the row carries speech_end_ms, as this version writes it
};

// A recording folder <test>/picrecwav/<participant> with a take per item,
// each with speech from 400 + 100 n ms to 1200 ms, its row written through
// appendJournal with the take's own analysis.
void recordFolder(const QString& test, const QString& participant, const QList<Planned>& takes)
{
    const QString folder = test + u"/picrecwav/"_qs + participant;
    ASSERT_TRUE(QDir().mkpath(folder));
    int position = 0;
    for (const Planned& p : takes) {
        ++position;
        const Take take = spokenTake(400 + 100.0 * position, 1200);
        const TakeAnalysis analysis = analyseTake(take);
        ASSERT_TRUE(analysis.voiceOnsetMs && analysis.speechEndMs) << "the voice key finds the burst";
        const QString file = folder + u"/w_"_qs + p.item + u".wav"_qs;
        ASSERT_TRUE(saveWavAtomic(file, take.samples, take.rate).isOk());
        JournalRow row;
        row.time = at(10 * position);
        row.participant = participant;
        row.position = position;
        row.itemno = p.item;
        row.showord = QStringLiteral(u"詞") + p.item;
        row.seconds = 2;
        row.file = u"picrecwav/"_qs + participant + u"/w_"_qs + p.item + u".wav"_qs;
        row.frames = take.frames();
        row.rate = take.rate;
        row.pictureToCaptureMs = p.pictureToCaptureMs;
        recordAnalysis(row, analysis);
        if (!p.endInRow)
            row.speechEndMs.reset();
        ASSERT_TRUE(appendJournal(folder + u"/journal.csv"_qs, row).isOk());
        QFile wav(file);
        ASSERT_TRUE(wav.open(QIODevice::ReadWrite));
        ASSERT_TRUE(wav.setFileTime(row.time.addMSecs(-50), QFileDevice::FileModificationTime));
    }
    QFile journal(folder + u"/journal.csv"_qs);
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    ASSERT_TRUE(journal.setFileTime(at(10 * position), QFileDevice::FileModificationTime));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The columns' cells of a CSV read back, by row.
QList<QMap<QString, QString>> readCsv(const QString& path, bool* bom = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bom)
        *bom = bytes.startsWith("\xEF\xBB\xBF");
    const csv::Table table = csv::readTable(bytes);
    QList<QMap<QString, QString>> rows;
    for (const csv::Record& r : table.rows) {
        QMap<QString, QString> row;
        for (qsizetype c = 0; c < table.header.size(); ++c)
            row.insert(table.header.at(c), r.fields.value(c));
        rows << row;
    }
    return rows;
}

// Three sites: north with P01 (scored twice, answers written down) and P02,
// south with another P01, east with P03 alone.
class StudyExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        tmp_ = new QTemporaryDir;
        ASSERT_TRUE(tmp_->isValid());
        north_ = tmp_->path() + u"/north"_qs;
        south_ = tmp_->path() + u"/south"_qs;
        east_ = tmp_->path() + u"/east"_qs;
        recordFolder(north_, u"P01"_qs, {{u"1"_qs, 300, true}, {u"2"_qs, 350, true}, {u"3"_qs, 320, false}, {u"4"_qs, 310, true}});
        recordFolder(north_, u"P02"_qs, {{u"1"_qs, 300, true}, {u"2"_qs, 300, true}});
        recordFolder(south_, u"P01"_qs, {{u"1"_qs, 280, false}});
        recordFolder(east_, u"P03"_qs, {{u"2"_qs, 330, true}});
        // The first examiner, with what was said; the second, blind.
        writeFile(north_ + u"/picrecwav/P01/scores.csv"_qs,
                  u"itemno,checked_onset_ms,score,answer\r\n1,600.0,正確,貓\r\n2,,錯誤,狗\r\n3,700.0,正確,杯子\r\n4,,錯誤,\r\n"_qs.toUtf8());
        writeFile(north_ + u"/picrecwav/P01/scores-second.csv"_qs,
                  u"itemno,checked_onset_ms,score\r\n1,612.0,正確\r\n2,,正確\r\n3,725.0,正確\r\n"_qs.toUtf8());
        writeFile(north_ + u"/picrecwav/P02/scores.csv"_qs, u"itemno,score,answer\r\n1,正確,貓\r\n2,錯誤,\r\n"_qs.toUtf8());
        // south counts 自我更正 as correct too.
        writeFile(south_ + u"/picrecwav/score-labels.csv"_qs,
                  u"key,label,correct\r\n1,正確,1\r\n2,錯誤,0\r\n3,自我更正,1\r\n"_qs.toUtf8());
        writeFile(south_ + u"/picrecwav/P01/scores.csv"_qs, u"itemno,score,answer\r\n1,自我更正,狗\r\n"_qs.toUtf8());
    }
    static void TearDownTestSuite() { delete tmp_; }
    static QList<StudySite> sites() { return {siteOf(north_), siteOf(south_), siteOf(east_)}; }

    static QTemporaryDir* tmp_;
    static QString north_, south_, east_;
};
QTemporaryDir* StudyExport::tmp_ = nullptr;
QString StudyExport::north_, StudyExport::south_, StudyExport::east_;

TEST_F(StudyExport, HasASiteColumnAndNamesACodeFoundAtTwoSites)
{
    const QString out = tmp_->path() + u"/sites.csv"_qs;
    const auto written = exportStudy(sites(), out);
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    EXPECT_EQ(written.value().folders, 4);
    bool bom = true;
    QStringList seen;
    for (const auto& row : readCsv(out, &bom))
        seen << row.value(u"site"_qs) + u'/' + row.value(u"participant"_qs) + u'/' + row.value(u"itemno"_qs);
    EXPECT_FALSE(bom) << "the CSV for R and pandas has no byte order mark";
    EXPECT_EQ(seen, (QStringList{u"north/P01/1"_qs, u"north/P01/2"_qs, u"north/P01/3"_qs, u"north/P01/4"_qs, u"north/P02/1"_qs,
                                 u"north/P02/2"_qs, u"south/P01/1"_qs, u"east/P03/2"_qs}));
    const QString notes = written.value().notes.join(u'\n');
    EXPECT_TRUE(notes.contains(u"\"P01\" is found at the sites north, south"_qs)) << notes.toStdString();
    EXPECT_FALSE(notes.contains(u"P03"_qs)) << notes.toStdString();
}

TEST_F(StudyExport, TakesTheEndOfSpeechFromTheRowOrFindsTheSameByAnalysis)
{
    const auto study = readStudy(sites());
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    EXPECT_EQ(study.value().analysed, 2) << "only the two takes whose rows give no end are read again";
    // Every take's end, from the row (to 0.1 ms) or the analysis, is the
    // one analyseTake gave.
    int position = 0;
    for (const TakeEntry& take : study.value().folders.front().review.takes.takes) {
        ++position;
        const auto expected = analyseTake(spokenTake(400 + 100.0 * position, 1200)).speechEndMs;
        const auto got = speechEndOf(study.value().folders.front().review.ends, take.itemno);
        ASSERT_TRUE(expected && got) << take.itemno.toStdString();
        EXPECT_NEAR(*got, *expected, 0.05) << take.itemno.toStdString();
    }
}

TEST_F(StudyExport, ReadsNoTakeWhoseRowGivesTheEnd)
{
    // A take changed behind the journal's back: the row's end stands.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    recordFolder(own.path(), u"P09"_qs, {{u"1"_qs, 300, true}});
    const QString wav = own.path() + u"/picrecwav/P09/w_1.wav"_qs;
    const auto row = readJournal(own.path() + u"/picrecwav/P09/journal.csv"_qs);
    ASSERT_TRUE(row.isOk() && row.value().rows.size() == 1);
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Silence over the sound, the header as it was: analysed, it holds no
    // speech and so no end.
    const qint64 size = file.size();
    ASSERT_TRUE(file.seek(44));
    ASSERT_EQ(file.write(QByteArray(static_cast<qsizetype>(size - 44), '\0')), size - 44);
    ASSERT_TRUE(file.setFileTime(at(10).addMSecs(-50), QFileDevice::FileModificationTime));
    file.close();
    const auto study = readStudy({siteOf(own.path())});
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    EXPECT_EQ(study.value().analysed, 0);
    EXPECT_EQ(speechEndOf(study.value().folders.front().review.ends, u"1"_qs), row.value().rows.front().speechEndMs);
}

TEST_F(StudyExport, GivesTheTwoExaminersAgreement)
{
    const auto study = readStudy(sites());
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    const QList<AgreementRow> rows = agreementRows(study.value());
    ASSERT_EQ(rows.size(), 2) << "north/P01 and the whole";
    EXPECT_EQ(rows.at(0).participant, u"P01"_qs);
    // Three takes both scored, two the same; the first 正確 2 錯誤 1, the
    // second 正確 3: pe = 6/9, kappa = (2/3 - 2/3) / (1/3) = 0.
    for (const AgreementRow& r : rows) {
        EXPECT_EQ(r.agreement.both, 3);
        EXPECT_EQ(r.agreement.agreed, 2);
        ASSERT_TRUE(r.agreement.kappa);
        EXPECT_NEAR(*r.agreement.kappa, 0.0, 1e-12);
        // Onsets: 600/612, the voice key's for both on item 2 (0), 700/725.
        EXPECT_EQ(r.agreement.onsets, 3);
        EXPECT_EQ(r.agreement.medianOnsetDiffMs, std::optional<double>(12.0));
        EXPECT_EQ(r.agreement.within20, std::optional<double>(2.0 / 3));
    }
}

TEST_F(StudyExport, CountsEachSitesCorrectLabelsAndTheAnswers)
{
    const auto study = readStudy(sites());
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    QList<Response> responses;
    for (const ExportRow& row : exportRows(study.value()))
        responses << row.response;
    const auto people = summariseParticipants(responses, studyLabels(study.value()));
    ASSERT_EQ(people.size(), 4);
    EXPECT_EQ(people.at(0).accuracy, std::optional<double>(0.5)) << "north/P01: 2 of 4";
    EXPECT_EQ(people.at(2).accuracy, std::optional<double>(1.0)) << "south counts 自我更正 as correct";
    EXPECT_EQ(people.at(2).alsoAtSites, QStringList{u"north"_qs});
    const auto items = summariseItems(responses);
    ASSERT_GE(items.size(), 1);
    EXPECT_EQ(items.at(0).itemno, u"1"_qs);
    EXPECT_EQ(items.at(0).answers, 3); // 貓 貓 狗
    EXPECT_NEAR(*items.at(0).nameAgreement, 2.0 / 3, 1e-12);
    EXPECT_NEAR(*items.at(0).h, 2.0 / 3 * std::log2(1.5) + 1.0 / 3 * std::log2(3), 1e-12);
    EXPECT_EQ(items.at(0).modalAnswer, u"貓"_qs);
}

TEST_F(StudyExport, RefusesAFolderTwiceAndTwoSitesOfOneName)
{
    const auto twice = readStudy({siteOf(north_), siteOf(north_ + u"/."_qs)});
    ASSERT_FALSE(twice.isOk());
    EXPECT_TRUE(twice.error().contains(u"given twice"_qs)) << twice.error().toStdString();
    const auto sameName = readStudy({siteOf(north_), StudySite{south_, u"north"_qs}});
    ASSERT_FALSE(sameName.isOk());
    EXPECT_TRUE(sameName.error().contains(u"both name the site \"north\""_qs)) << sameName.error().toStdString();
}

// A workbook is written over only when it is an earlier export's.
TEST_F(StudyExport, ReplacesAWorkbookOnlyWhenItIsAnEarlierExport)
{
    const QString earlier = tmp_->path() + u"/earlier.xlsx"_qs;
    ASSERT_TRUE(exportStudy(sites(), earlier).isOk());
    EXPECT_TRUE(checkExportTarget(earlier, false).isOk()) << checkExportTarget(earlier, false).error().toStdString();
    const QString own = tmp_->path() + u"/own.xlsx"_qs;
    QFile other(own);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("PK\x03\x04 the clinic's own workbook");
    other.close();
    const Status refused = checkExportTarget(own, false);
    EXPECT_FALSE(refused.isOk());
    EXPECT_EQ(refused.reason().file, own);
    EXPECT_TRUE(checkExportTarget(own, true).isOk()) << "--force";
}

TEST_F(StudyExport, TheCsvForExcelIsTheSameWithAByteOrderMark)
{
    const QString plain = tmp_->path() + u"/plain.csv"_qs, excel = tmp_->path() + u"/excel.csv"_qs;
    ASSERT_TRUE(exportStudy(sites(), plain).isOk());
    ASSERT_TRUE(exportStudy(sites(), excel, true).isOk());
    QFile a(plain), b(excel);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray("\xEF\xBB\xBF") + a.readAll());
}

// The sheets, some cells by address, and the charts, as openpyxl and the
// zip file itself give them, as JSON.
const char* const pythonReads = R"(
import json, re, sys, zipfile, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
cells = {}
for name in book.sheetnames:
    sheet = book[name]
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                cells[name + "!" + c.coordinate] = c.value
with zipfile.ZipFile(sys.argv[1]) as z:
    charts = sorted(n for n in z.namelist() if re.match(r"xl/charts/chart\d+\.xml$", n))
    titles = [re.findall(r"<a:t>([^<]*)</a:t>", z.read(n).decode("utf-8")) for n in charts]
print(json.dumps({"sheets": book.sheetnames, "cells": cells, "charts": titles}, ensure_ascii=False))
)";

TEST_F(StudyExport, TheWorkbookReadsBackInOpenpyxlAndLibreOffice)
{
    const QString out = tmp_->path() + u"/study.xlsx"_qs;
    const auto written = exportStudy(sites(), out);
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    EXPECT_EQ(written.value().format, ExportFormat::workbook);

    // Debian's, which python3-openpyxl serves, before any other on the path.
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs
                                                                     : QStandardPaths::findExecutable(u"python3"_qs);
    ASSERT_FALSE(python.isEmpty()) << "python3 is not installed";
    QProcess read;
    read.start(python, {QStringLiteral("-c"), QString::fromUtf8(pythonReads), out});
    ASSERT_TRUE(read.waitForFinished(120000));
    ASSERT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString() << " (python3-openpyxl installed?)";
    const QJsonObject got = QJsonDocument::fromJson(read.readAllStandardOutput()).object();
    QStringList sheets;
    for (const QJsonValue& s : got[u"sheets"_qs].toArray())
        sheets << s.toString();
    EXPECT_EQ(sheets, (QStringList{responsesSheet, participantsSheet, itemsSheet, agreementSheet}));
    const QJsonObject cells = got[u"cells"_qs].toObject();
    const auto cell = [&](const QString& at) { return cells.value(at).toVariant().toString(); };
    // 作答: the CSV's columns; numbers as numbers, texts in Chinese.
    const QStringList columns = exportColumns();
    EXPECT_EQ(cell(u"作答!A1"_qs), u"participant"_qs);
    const auto columnOf = [&](const char* name) {
        const auto i = columns.indexOf(QLatin1String(name));
        const auto letter = [](qsizetype n) { return QChar(static_cast<char16_t>(u'A' + n)); };
        return i < 26 ? QString(letter(i)) : QString(letter(i / 26 - 1)) + letter(i % 26);
    };
    EXPECT_EQ(cell(u"作答!"_qs + columnOf("score") + u'2'), right);
    EXPECT_EQ(cell(u"作答!"_qs + columnOf("answer") + u'2'), u"貓"_qs);
    EXPECT_EQ(cell(u"作答!"_qs + columnOf("site") + u'8'), u"south"_qs);
    EXPECT_TRUE(cells.value(u"作答!"_qs + columnOf("onset_ms") + u'2').isDouble());
    EXPECT_EQ(cells.value(u"作答!"_qs + columnOf("onset_ms") + u'2').toDouble(), 600.0);
    // 受試者: north/P01 first, 2 of 4 correct; the clash said in Chinese.
    EXPECT_EQ(cell(u"受試者!B2"_qs), u"P01"_qs);
    bool clashSaid = false;
    for (auto it = cells.begin(); it != cells.end(); ++it)
        clashSaid = clashSaid || (it.key().startsWith(participantsSheet) && it.value().toString().contains(u"受試者代號「P01」"_qs));
    EXPECT_TRUE(clashSaid);
    // 題目: item 1, two of three say 貓.
    EXPECT_EQ(cell(u"題目!A2"_qs), u"1"_qs);
    EXPECT_EQ(cell(u"題目!N1"_qs), u"modal_answer"_qs);
    EXPECT_EQ(cell(u"題目!N2"_qs), u"貓"_qs);
    EXPECT_NEAR(cells.value(u"題目!L2"_qs).toDouble(), 2.0 / 3, 1e-9);
    // 評分者一致性: the folder, then the whole.
    EXPECT_EQ(cell(u"評分者一致性!B2"_qs), u"P01"_qs);
    EXPECT_EQ(cell(u"評分者一致性!A3"_qs), u"全部"_qs);
    EXPECT_EQ(cells.value(u"評分者一致性!D3"_qs).toDouble(), 3.0);
    // Two native charts, titled in Chinese.
    const QJsonArray charts = got[u"charts"_qs].toArray();
    ASSERT_EQ(charts.size(), 2);
    QStringList titles;
    for (const QJsonValue& c : charts)
        titles << c.toArray().first().toString();
    EXPECT_TRUE(titles.contains(u"各題的正確率"_qs)) << titles.join(u", ").toStdString();

    // LibreOffice opens it and converts it.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice (soffice) is not installed";
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QProcess convert;
    convert.start(office, {u"-env:UserInstallation=file://"_qs + profile.path(), QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                           QStringLiteral("--outdir"), profile.path(), out});
    ASSERT_TRUE(convert.waitForFinished(300000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    // Every sheet in a file of its own; 題目 as LibreOffice reads it.
    const QString items = profile.path() + u"/study-"_qs + itemsSheet + u".csv"_qs;
    const auto rows = readCsv(items);
    ASSERT_FALSE(rows.isEmpty()) << "no " << items.toStdString() << ": " << QDir(profile.path()).entryList().join(u", ").toStdString();
    EXPECT_EQ(rows.front().value(u"modal_answer"_qs), u"貓"_qs);
    EXPECT_EQ(rows.front().value(u"caption"_qs), u"詞1"_qs);
}

// Two sites, one bad file at one of them: the table holds everything else,
// the problem is named by its file and line, and the status says "written,
// with problems". A cell a spreadsheet adds (a trailing comma) is no
// problem at all.
struct BadFile {
    const char* name;
    const char* file; // below site a's picrecwav/
    QByteArray bytes;
    int status;
    QStringList rows;  // site/participant/item score
    const char* named; // on standard error, after the folder
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class OneBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(OneBadFile, CostsOnlyItself)
{
    const BadFile& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString a = tmp.path() + u"/a"_qs, b = tmp.path() + u"/b"_qs;
    recordFolder(a, u"P01"_qs, {{u"1"_qs, 300, true}, {u"2"_qs, 300, true}});
    recordFolder(a, u"P02"_qs, {{u"1"_qs, 300, true}});
    recordFolder(b, u"P03"_qs, {{u"1"_qs, 300, true}});
    writeFile(a + u"/picrecwav/P02/scores.csv"_qs, u"itemno,score\r\n1,錯誤\r\n"_qs.toUtf8());
    writeFile(b + u"/picrecwav/P03/scores.csv"_qs, u"itemno,score\r\n1,正確\r\n"_qs.toUtf8());
    const QString bad = a + u"/picrecwav/"_qs + QString::fromLatin1(c.file);
    writeFile(bad, c.bytes);

    const QString out = tmp.path() + u"/study.csv"_qs;
    std::ostringstream info, err;
    EXPECT_EQ(exportCommand({a, b}, {}, out, false, info, err), c.status) << err.str();
    QStringList seen;
    for (const auto& row : readCsv(out))
        seen << row.value(u"site"_qs) + u'/' + row.value(u"participant"_qs) + u'/' + row.value(u"itemno"_qs) + u' ' +
                    row.value(u"score"_qs);
    EXPECT_EQ(seen, c.rows);
    const QString said = QString::fromStdString(err.str());
    if (c.status == exportWithProblems) {
        EXPECT_TRUE(said.contains(bad + QString::fromUtf8(c.named))) << said.toStdString();
    } else {
        EXPECT_FALSE(said.contains(u"problem"_qs)) << said.toStdString();
    }
}

const QStringList everyRow{u"a/P01/1 正確"_qs, u"a/P01/2 錯誤"_qs, u"a/P02/1 錯誤"_qs, u"b/P03/1 正確"_qs};
const QStringList withoutP01Marks{u"a/P01/1 "_qs, u"a/P01/2 錯誤"_qs, u"a/P02/1 錯誤"_qs, u"b/P03/1 正確"_qs};
const QStringList withoutP02{u"a/P01/1 "_qs, u"a/P01/2 "_qs, u"b/P03/1 正確"_qs};

INSTANTIATE_TEST_SUITE_P(
    Files, OneBadFile,
    ::testing::Values(
        BadFile{"scores_trailing_comma", "P01/scores.csv", u"itemno,score\r\n1,正確,\r\n2,錯誤\r\n"_qs.toUtf8(), 0, everyRow, ""},
        BadFile{"scores_row_with_a_cell_too_many", "P01/scores.csv", u"itemno,score\r\n1,正確,x\r\n2,錯誤\r\n"_qs.toUtf8(),
                exportWithProblems, withoutP01Marks, ":2: the row is cut off (3 of 2 fields); the row is skipped"},
        BadFile{"scores_onset_not_a_number", "P01/scores.csv",
                u"itemno,checked_onset_ms,score\r\n1,soon,正確\r\n2,,錯誤\r\n"_qs.toUtf8(), exportWithProblems,
                withoutP01Marks, ":2: the checked onset \"soon\""},
        BadFile{"scores_item_leaving_the_folder", "P01/scores.csv",
                u"itemno,score\r\n../../1,正確\r\n2,錯誤\r\n"_qs.toUtf8(), exportWithProblems, withoutP01Marks,
                ":2: item number \"../../1\" cannot name a recording file"},
        BadFile{"second_examiner_cut_row", "P01/scores-second.csv", u"itemno,score\r\n1,正"_qs.toUtf8(),
                exportWithProblems,
                {u"a/P01/1 "_qs, u"a/P01/2 "_qs, u"a/P02/1 錯誤"_qs, u"b/P03/1 正確"_qs}, ":2: the row is cut off"},
        BadFile{"journal_naming_itemno_twice", "P02/journal.csv", "itemno,file,itemno\r\n1,picrecwav/P02/w_1.wav,1\r\n",
                exportWithProblems, withoutP02, ":1: the header names \"itemno\" twice"},
        BadFile{"labels_key_twice", "P02/score-labels.csv", "key,label\r\n1,a\r\n1,b\r\n", exportWithProblems, withoutP02,
                ":3: the key 1 comes twice"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
