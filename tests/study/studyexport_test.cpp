// The export of a study from several sites: the site column and a code
// found at two sites, the end of speech taken from the journal or found by
// analysing the take, the two examiners' agreement, the CSV for Excel, and
// the workbook read back by openpyxl and printed by LibreOffice.
#include "folder/takestore.h"
#include "storage/csv.h"
#include "folder/journal.h"
#include "study/export.h"
#include "study/reviewcommands.h"
#include "study/workbook.h"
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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <optional>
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
    // The row is of the journal's third form, written before the journal
    // kept the end of speech; else of this version's form, as it writes it.
    bool earlierForm = false;
    bool silent = false; // the take holds digital silence instead of speech
};

// A recording folder <test>/picrecwav/<participant> with a take per item,
// each with speech from 400 + 100 n ms to 1200 ms (or silence), its row
// written with the take's own analysis: through appendJournal, or in the
// third form by hand (an earlier version's rows come first in a journal,
// and appendJournal widens its header for the later ones).
void recordFolder(const QString& test, const QString& participant, const QList<Planned>& takes)
{
    const QString folder = test + u"/picrecwav/"_qs + participant;
    const QString journal = folder + u"/journal.csv"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    int position = 0;
    for (const Planned& p : takes) {
        ++position;
        const Take take = p.silent ? Take{std::vector<std::int16_t>(static_cast<std::size_t>(2 * testing::takeRate)),
                                          testing::takeRate, 1}
                                   : spokenTake(400 + 100.0 * position, 1200);
        const TakeAnalysis analysis = analyseTake(take);
        ASSERT_EQ(analysis.voiceOnsetMs && analysis.speechEndMs, !p.silent) << "the voice key finds the burst, if any";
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
        if (p.earlierForm) {
            const QStringList& third = journalForms().at(2);
            ASSERT_FALSE(third.contains(u"speech_end_ms"_qs));
            QFile out(journal);
            const bool fresh = !out.exists();
            ASSERT_TRUE(out.open(QIODevice::Append));
            if (fresh)
                out.write(csv::line(third));
            out.write(journalLine(row, third));
        } else {
            ASSERT_TRUE(appendJournal(journal, row).isOk());
        }
        QFile wav(file);
        ASSERT_TRUE(wav.open(QIODevice::ReadWrite));
        ASSERT_TRUE(wav.setFileTime(row.time.addMSecs(-50), QFileDevice::FileModificationTime));
    }
    QFile written(journal);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(at(10 * position), QFileDevice::FileModificationTime));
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
        recordFolder(north_, u"P01"_qs, {{u"1"_qs, 300, true}, {u"2"_qs, 350}, {u"3"_qs, 320}, {u"4"_qs, 310}});
        recordFolder(north_, u"P02"_qs, {{u"1"_qs, 300}, {u"2"_qs, 300}});
        recordFolder(south_, u"P01"_qs, {{u"1"_qs, 280, true}});
        recordFolder(east_, u"P03"_qs, {{u"2"_qs, 330}});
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
    EXPECT_EQ(study.value().analysed, 2) << "only the two takes whose rows lack the end are read again";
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
    recordFolder(own.path(), u"P09"_qs, {{u"1"_qs, 300}});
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

// A take without speech is analysed once, when it is saved: its row of this
// version's form, with an empty end, says so, and neither the export nor
// --agreement reads it again (nor prints the progress of an analysis). One
// of an earlier form, which lacks the end, is read again.
struct WithoutSpeechCase {
    const char* name;
    bool earlierForm;
    int analysed;
};
void PrintTo(const WithoutSpeechCase& c, std::ostream* os) { *os << c.name; }

class TakeWithoutSpeech : public ::testing::TestWithParam<WithoutSpeechCase> {};

TEST_P(TakeWithoutSpeech, IsAnalysedOnlyWhenItsRowLacksTheEnd)
{
    const WithoutSpeechCase& c = GetParam();
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    recordFolder(own.path(), u"P08"_qs, {{u"1"_qs, 300, c.earlierForm, true}, {u"2"_qs, 300}});
    const auto study = readStudy({siteOf(own.path())});
    ASSERT_TRUE(study.isOk()) << study.error().toStdString();
    EXPECT_EQ(study.value().analysed, c.analysed);
    const ReviewFolder& folder = study.value().folders.front().review;
    EXPECT_EQ(speechEndOf(folder.ends, u"1"_qs), std::nullopt) << "the silent take holds no speech";
    EXPECT_NE(speechEndOf(folder.ends, u"2"_qs), std::nullopt) << "the spoken take's end, from its row";
    std::ostringstream out, err;
    EXPECT_EQ(agreementCommand(own.path(), out, err), 0) << err.str();
    EXPECT_EQ(err.str().find("Analysing") != std::string::npos, c.analysed > 0) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Forms, TakeWithoutSpeech,
                         ::testing::Values(WithoutSpeechCase{"of_this_versions_form", false, 0},
                                           WithoutSpeechCase{"of_an_earlier_form", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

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

// The workbook as openpyxl, the zip file itself and LibreOffice's PDF of it
// give it, as JSON: per sheet its cells, the number format of each cell,
// the comments, the print set-up and its charts (title, axis titles,
// categories, the value axis' minimum, the row it is anchored at); and the
// text of each printed page.
const char* const pythonReads = R"py(
import json, posixpath, re, subprocess, sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
X = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
P = "{http://schemas.openxmlformats.org/package/2006/relationships}"
book = openpyxl.load_workbook(sys.argv[1])
z = zipfile.ZipFile(sys.argv[1])
def rels(part):
    name = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    if name not in z.namelist():
        return {}
    return {r.get("Id"): posixpath.normpath(posixpath.join(posixpath.dirname(part), r.get("Target")))
            for r in ET.fromstring(z.read(name)).iter(P + "Relationship")}
def text(node):
    return "".join(t.text or "" for t in node.iter(A + "t")) if node is not None else None
wb_rels = rels("xl/workbook.xml")
parts = {s.get("name"): wb_rels[s.get(R + "id")] for s in ET.fromstring(z.read("xl/workbook.xml")).iter("{http://schemas.openxmlformats.org/spreadsheetml/2006/main}sheet")}
sheets = {}
for name in book.sheetnames:
    ws = book[name]
    cells, formats, comments = {}, {}, {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = c.value
                formats[c.coordinate] = c.number_format
            if c.comment is not None:
                comments[c.coordinate] = c.comment.text
    charts = []
    for drawing in rels(parts[name]).values():
        if not drawing.startswith("xl/drawings/"):
            continue
        chart_of = rels(drawing)
        for anchor in ET.fromstring(z.read(drawing)):
            ref = anchor.find(".//" + C + "chart")
            if ref is None:
                continue
            chart = ET.fromstring(z.read(chart_of[ref.get(R + "id")]))
            plot = chart.find(".//" + C + "plotArea")
            minimum = plot.find(C + "valAx/" + C + "scaling/" + C + "min")
            points = sorted(chart.iter(C + "cat"), key=lambda _: 0)[0].iter(C + "pt")
            charts.append({"row": int(anchor.find(X + "from/" + X + "row").text),
                           "title": text(chart.find(C + "chart/" + C + "title")),
                           "categoryTitle": text(plot.find(C + "catAx/" + C + "title")),
                           "valueTitle": text(plot.find(C + "valAx/" + C + "title")),
                           "min": float(minimum.get("val")) if minimum is not None else None,
                           "categories": [p.find(C + "v").text for p in sorted(points, key=lambda p: int(p.get("idx")))]})
    setup = ws.page_setup
    sheets[name] = {"cells": cells, "formats": formats, "comments": comments, "charts": charts,
                    "maxRow": ws.max_row,
                    "orientation": setup.orientation, "paperSize": setup.paperSize,
                    "scale": setup.scale, "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
                    "titleRows": ws.print_title_rows, "freeze": ws.freeze_panes,
                    "breaks": [b.id for b in ws.row_breaks.brk],
                    "header": ws.oddHeader.center.text}
info = subprocess.run(["pdfinfo", sys.argv[2]], capture_output=True, text=True, check=True).stdout
count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
pages = [subprocess.run(["pdftotext", "-f", str(n), "-l", str(n), "-raw", sys.argv[2], "-"], capture_output=True,
                        text=True, check=True).stdout for n in range(1, count + 1)]
print(json.dumps({"sheets": book.sheetnames, "book": sheets, "pages": pages}, ensure_ascii=False))
)py";

QString findProgram(const QString& name)
{
    // Debian's python3, which python3-openpyxl serves, before any other on the path.
    if (name == u"python3"_qs && QFileInfo::exists(u"/usr/bin/python3"_qs))
        return u"/usr/bin/python3"_qs;
    return QStandardPaths::findExecutable(name);
}

// Runs `program`; gives why it failed, or nothing.
std::optional<QString> run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    const QString path = findProgram(program);
    if (path.isEmpty())
        return program + u" is not installed"_qs;
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + u": "_qs + QString::fromUtf8(p.readAllStandardError());
    if (out)
        *out = p.readAllStandardOutput();
    return std::nullopt;
}

// The workbook of the two sites north and south (P01 at both), written,
// read back and printed once for all the tests below.
struct Printed {
    QString error;
    QJsonObject read;                  // pythonReads' output
    QList<QMap<QString, QString>> items; // 題目 as LibreOffice's CSV gives it
};

const Printed& printed(const QList<StudySite>& sites, const QString& scratch)
{
    static const Printed once = [&] {
        Printed p;
        const QString out = scratch + u"/study.xlsx"_qs;
        const auto written = exportStudy(sites, out);
        if (!written || written.value().format != ExportFormat::workbook) {
            p.error = u"not written: "_qs + (written ? u"not a workbook"_qs : written.error());
            return p;
        }
        // LibreOffice, as a clinician prints it, and as it reads the cells.
        const QString profile = u"-env:UserInstallation=file://"_qs + scratch + u"/office"_qs;
        const QString pdf = scratch + u"/study.pdf"_qs;
        if (auto why = run(u"soffice"_qs, {profile, u"--headless"_qs, u"--convert-to"_qs, u"pdf"_qs, u"--outdir"_qs, scratch, out})) {
            p.error = *why;
            return p;
        }
        if (auto why = run(u"soffice"_qs, {profile, u"--headless"_qs, u"--convert-to"_qs,
                                           u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"_qs,
                                           u"--outdir"_qs, scratch, out})) {
            p.error = *why;
            return p;
        }
        p.items = readCsv(scratch + u"/study-"_qs + itemsSheet() + u".csv"_qs);
        QByteArray json;
        if (auto why = run(u"python3"_qs, {u"-c"_qs, QString::fromUtf8(pythonReads), out, pdf}, &json)) {
            p.error = *why + u" (python3-openpyxl and poppler-utils installed?)"_qs;
            return p;
        }
        p.read = QJsonDocument::fromJson(json).object();
        return p;
    }();
    return once;
}

class PrintedWorkbook : public StudyExport {
protected:
    static const Printed& book()
    {
        return printed({siteOf(north_), siteOf(south_)}, tmp_->path());
    }
    static QJsonObject sheet(const QString& name) { return book().read[u"book"_qs][name].toObject(); }
    // The printed pages whose running title (the first line) is `name`,
    // each page's text without its blanks and line breaks (a wrapped title
    // prints on two lines).
    static QStringList pagesOf(const QString& name)
    {
        QStringList out;
        for (const QJsonValue& page : book().read[u"pages"_qs].toArray())
            if (page.toString().section(u'\n', 0, 0).trimmed() == name)
                out << bare(page.toString());
        return out;
    }
    static QString bare(QString text) { return text.remove(QRegularExpression(u"\\s"_qs)); }
};

QString letter(qsizetype column)
{
    const auto one = [](qsizetype n) { return QString(QChar(static_cast<char16_t>(u'A' + n))); };
    return column < 26 ? one(column) : one(column / 26 - 1) + one(column % 26);
}

TEST_F(PrintedWorkbook, ReadsBackInOpenpyxlAndLibreOffice)
{
    ASSERT_TRUE(book().error.isEmpty()) << book().error.toStdString();
    QStringList sheets;
    for (const QJsonValue& s : book().read[u"sheets"_qs].toArray())
        sheets << s.toString();
    EXPECT_EQ(sheets, (QStringList{responsesSheet(), participantsSheet(), itemsSheet(), agreementSheet()}));
    const auto cells = [](const QString& name) { return sheet(name)[u"cells"_qs].toObject(); };
    const auto cell = [&](const QString& name, const QString& at) { return cells(name).value(at).toVariant().toString(); };
    // 作答: the CSV's columns; numbers as numbers, texts in Chinese.
    const QStringList columns = exportColumns();
    const auto columnOf = [&](const char* name) { return letter(columns.indexOf(QLatin1String(name))); };
    EXPECT_EQ(cell(responsesSheet(), columnOf("score") + u'2'), right);
    EXPECT_EQ(cell(responsesSheet(), columnOf("answer") + u'2'), u"貓"_qs);
    EXPECT_EQ(cell(responsesSheet(), columnOf("site") + u'8'), u"south"_qs);
    EXPECT_TRUE(cells(responsesSheet()).value(columnOf("onset_ms") + u'2').isDouble());
    EXPECT_EQ(cells(responsesSheet()).value(columnOf("onset_ms") + u'2').toDouble(), 600.0);
    // 受試者: north/P01 first, 2 of 4 correct; the clash said in Chinese.
    EXPECT_EQ(cell(participantsSheet(), u"B2"_qs), u"P01"_qs);
    bool clashSaid = false;
    for (const QJsonValue& v : cells(participantsSheet()))
        clashSaid = clashSaid || v.toString().contains(u"受試者代號「P01」"_qs);
    EXPECT_TRUE(clashSaid);
    // 題目: item 1, two of three say 貓.
    EXPECT_EQ(cell(itemsSheet(), u"A2"_qs), u"1"_qs);
    EXPECT_EQ(cell(itemsSheet(), u"O2"_qs), u"貓"_qs);
    EXPECT_NEAR(cells(itemsSheet()).value(u"M2"_qs).toDouble(), 2.0 / 3, 1e-9);
    EXPECT_EQ(cells(itemsSheet()).value(u"H2"_qs).toDouble(), 0.0) << "no flagged take left out";
    // 評分者一致性: the folder, then the whole; the share of agreement a
    // fraction that its format shows as a percent.
    EXPECT_EQ(cell(agreementSheet(), u"B2"_qs), u"P01"_qs);
    EXPECT_EQ(cell(agreementSheet(), u"A3"_qs), u"全部"_qs);
    EXPECT_EQ(cells(agreementSheet()).value(u"D3"_qs).toDouble(), 3.0);
    EXPECT_NEAR(cells(agreementSheet()).value(u"F3"_qs).toDouble(), 2.0 / 3, 1e-9);
    // LibreOffice reads 題目 with its titles and cells.
    ASSERT_FALSE(book().items.isEmpty());
    EXPECT_EQ(book().items.front().value(u"最常見的回答"_qs), u"貓"_qs);
    EXPECT_EQ(book().items.front().value(u"題目"_qs), u"詞1"_qs);
}

struct SheetCase {
    const char* name;
    QString sheet;
    // Titles (row 1) with the number format of the cell below each; the
    // titles not named here are checked only for being words, not keys.
    QList<std::pair<QString, QString>> formats;
    int pages; // printed, one page wide
    struct Chart {
        QString title, categoryTitle, valueTitle;
        QStringList categories;
    };
    std::optional<Chart> chart;
};
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class WorkbookSheet : public PrintedWorkbook, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(WorkbookSheet, HasTitlesFormatsAPrintSetUpAndAChartThatPrintWhole)
{
    ASSERT_TRUE(book().error.isEmpty()) << book().error.toStdString();
    const SheetCase& c = GetParam();
    const QJsonObject s = sheet(c.sheet);
    ASSERT_FALSE(s.isEmpty()) << "no sheet " << c.sheet.toStdString();
    const QJsonObject cells = s[u"cells"_qs].toObject(), formats = s[u"formats"_qs].toObject();
    QStringList titles;
    for (qsizetype col = 0; cells.contains(letter(col) + u'1'); ++col)
        titles << cells.value(letter(col) + u'1').toString();
    for (const auto& [title, format] : c.formats) {
        const qsizetype col = titles.indexOf(title);
        ASSERT_GE(col, 0) << title.toStdString() << " not among " << ::testing::PrintToString(titles);
        EXPECT_EQ(formats.value(letter(col) + u'2').toString(), format) << title.toStdString();
    }
    if (c.sheet == responsesSheet()) {
        EXPECT_EQ(titles, exportColumns()) << "the long table keeps the export's keys";
        EXPECT_TRUE(s[u"comments"_qs][u"A1"_qs].toString().contains(u"pandas"_qs)) << "and its sheet says so";
    } else {
        for (const QString& title : titles)
            EXPECT_FALSE(QRegularExpression(u"^[a-z0-9_]+$"_qs).match(title).hasMatch()) << "a key for a title: " << title.toStdString();
    }

    // Landscape A4, the title row on every page, frozen, and scaled rather
    // than fitted: Excel's fit-to-pages drops the manual page breaks.
    EXPECT_EQ(s[u"orientation"_qs].toString(), u"landscape"_qs);
    EXPECT_EQ(s[u"paperSize"_qs].toInt(), 9);
    EXPECT_EQ(s[u"titleRows"_qs].toString(), u"$1:$1"_qs);
    EXPECT_EQ(s[u"freeze"_qs].toString(), u"A2"_qs);
    EXPECT_FALSE(s[u"fitToPage"_qs].toBool());
    EXPECT_EQ(s[u"header"_qs].toString(), c.sheet) << "each page titled with its sheet";

    // As LibreOffice prints it: so many pages, one page wide, every title
    // and number whole (a cell too narrow for its number prints ###).
    const QStringList pages = pagesOf(c.sheet);
    ASSERT_EQ(pages.size(), c.pages);
    for (const QString& title : titles)
        EXPECT_TRUE(pages.front().contains(bare(title))) << "title cut: " << title.toStdString();
    EXPECT_FALSE(pages.front().contains(u"###"_qs)) << pages.front().toStdString();

    const QJsonArray charts = s[u"charts"_qs].toArray();
    ASSERT_EQ(charts.size(), c.chart ? 1 : 0);
    if (!c.chart)
        return;
    const QJsonObject chart = charts.first().toObject();
    EXPECT_EQ(chart[u"title"_qs].toString(), c.chart->title);
    EXPECT_EQ(chart[u"categoryTitle"_qs].toString(), c.chart->categoryTitle);
    EXPECT_EQ(chart[u"valueTitle"_qs].toString(), c.chart->valueTitle);
    ASSERT_TRUE(chart[u"min"_qs].isDouble()) << "the value axis has a set minimum";
    EXPECT_EQ(chart[u"min"_qs].toDouble(), 0.0);
    QStringList categories;
    for (const QJsonValue& v : chart[u"categories"_qs].toArray())
        categories << v.toString();
    EXPECT_EQ(categories, c.chart->categories);
    // Below every cell of the sheet (the notes too), on a page of its own.
    const int row = chart[u"row"_qs].toInt(); // from 0
    EXPECT_GE(row, s[u"maxRow"_qs].toInt());
    QList<int> breaks;
    for (const QJsonValue& b : s[u"breaks"_qs].toArray())
        breaks << b.toInt();
    EXPECT_EQ(breaks, QList<int>{row}) << "a page break just above the chart";
    // Printed whole: its title, its axes' titles and every bar's name on
    // the sheet's last page, which the page count above makes the page
    // after the table's (a chart cut by a page's end would take a third).
    // The table's page cannot be asked for their absence: LibreOffice
    // writes the text of a chart clipped off a page into that page too.
    for (const QString& part : QStringList{c.chart->title, c.chart->categoryTitle, c.chart->valueTitle} + c.chart->categories)
        EXPECT_TRUE(pages.back().contains(bare(part))) << part.toStdString() << " not on the chart's page: " << pages.back().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    NorthAndSouth, WorkbookSheet,
    ::testing::Values(
        SheetCase{"responses", responsesSheet(), {{u"onset_ms"_qs, u"0.0"_qs}, {u"naming_latency_ms"_qs, u"0.0"_qs}}, 1, std::nullopt},
        SheetCase{"participants",
                  participantsSheet(),
                  {{u"施測地點"_qs, u"General"_qs},
                   {u"作答數"_qs, u"0"_qs},
                   {u"「正確」次數"_qs, u"0"_qs},
                   {u"正確率"_qs, u"0.0%"_qs},
                   {u"平均命名潛伏期\n（毫秒）"_qs, u"0.0"_qs},
                   {u"命名潛伏期標準差\n（毫秒）"_qs, u"0.0"_qs},
                   {u"命名潛伏期中位數\n（毫秒）"_qs, u"0.0"_qs},
                   {u"圖表標籤"_qs, u"General"_qs}},
                  2,
                  SheetCase::Chart{u"各受試者的平均命名潛伏期（答對的作答）"_qs, u"受試者"_qs, u"平均命名潛伏期（毫秒）"_qs,
                                   {u"P01（north）"_qs, u"P02"_qs, u"P01（south）"_qs}}},
        SheetCase{"items",
                  itemsSheet(),
                  {{u"題號"_qs, u"General"_qs},
                   {u"正確率"_qs, u"0.0%"_qs},
                   {u"平均命名潛伏期\n（毫秒）"_qs, u"0.0"_qs},
                   {u"命名一致性"_qs, u"0.0%"_qs},
                   {u"H 統計量\n（位元）"_qs, u"0.000"_qs},
                   {u"最常見的回答"_qs, u"General"_qs}},
                  2,
                  SheetCase::Chart{u"各題的正確率"_qs, u"題目"_qs, u"正確率（%）"_qs, {u"詞1"_qs, u"詞2"_qs, u"詞3"_qs, u"詞4"_qs}}},
        SheetCase{"agreement",
                  agreementSheet(),
                  {{u"兩位都評分的作答數"_qs, u"0"_qs},
                   {u"一致百分比"_qs, u"0.0%"_qs},
                   {u"Cohen's kappa"_qs, u"0.000"_qs},
                   {u"起始點差異中位數\n（毫秒）"_qs, u"0.0"_qs},
                   {u"起始點差異 ≤ 20 毫秒的比例"_qs, u"0.0%"_qs}},
                  2,
                  SheetCase::Chart{u"各受試者的評分者一致性（Cohen's kappa）"_qs, u"受試者"_qs,
                                   u"Cohen's kappa（1 為完全一致，無單位）"_qs, {u"P01（north）"_qs}}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    recordFolder(a, u"P01"_qs, {{u"1"_qs, 300}, {u"2"_qs, 300}});
    recordFolder(a, u"P02"_qs, {{u"1"_qs, 300}});
    recordFolder(b, u"P03"_qs, {{u"1"_qs, 300}});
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
