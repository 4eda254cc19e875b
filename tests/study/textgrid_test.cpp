// TextGrids read back by Praat itself: the onset point and the response
// interval it reports, and the TextGrids written beside a folder's takes.
#include "storage/csv.h"
#include "study/export.h"
#include "study/reviewcommands.h"
#include "study/textgrid.h"
#include "support/reviewfolder.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sstream>

namespace orvanti {
namespace {

// Prints the onset tier's points and the response tier's intervals, one a
// line, in ms (Praat writes 0 as "0").
const char* const readBack = R"(form Read
  sentence path
endform
Read from file: path$
n = Get number of points: 1
for i to n
  t = Get time of point: 1, i
  p$ = Get label of point: 1, i
  appendInfoLine: "point ", fixed$(t * 1000, 1), " ", p$
endfor
m = Get number of intervals: 2
for i to m
  a = Get start time of interval: 2, i
  b = Get end time of interval: 2, i
  l$ = Get label of interval: 2, i
  appendInfoLine: "interval ", fixed$(a * 1000, 1), " ", fixed$(b * 1000, 1), " ", l$
endfor
)";

// What Praat reports for `path`, or why it could not.
QString praatReads(const QString& dir, const QString& path)
{
    // A missing program is returned as text, so the caller's comparison fails with the reason in
    // its message and the test is not silently passed.
    const QString praat = QStandardPaths::findExecutable(QStringLiteral("praat"));
    if (praat.isEmpty())
        return QStringLiteral("(praat is not installed: scripts/deps.sh installs it)");
    const QString script = dir + u"/read.praat"_qs;
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write(readBack) < 0)
        return QStringLiteral("(cannot write the script)");
    // Closed before Praat starts: QFile buffers its writes, and Praat could otherwise read an
    // empty or cut script.
    file.close();
    QProcess run;
    run.start(praat, {QStringLiteral("--run"), script, path});
    // The wait of at most 60 s also ends with false when the process never started, so a hang, a
    // failed start and a script error all come back as text that matches no expected report.
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QStringLiteral("(praat failed: %1)").arg(QString::fromUtf8(run.readAllStandardError()));
    QString out = QString::fromUtf8(run.readAllStandardOutput());
    // Only newlines are cut, not spaces: an interval without a label ends in the space the script
    // prints before the label, and the expected strings keep it.
    while (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

struct GridCase {
    const char* name;
    TextGridTake take;
    QString praat; // what Praat reports, lines joined by " / "
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// a dump of the struct's bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class PraatReads : public ::testing::TestWithParam<GridCase> {};

TEST_P(PraatReads, TheOnsetPointAndTheResponseInterval)
{
    const GridCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString path = tmp.path() + u"/w_1.TextGrid"_qs;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(textGrid(c.take));
    // Flushes the grid to disk before another process reads it.
    file.close();
    EXPECT_EQ(praatReads(tmp.path(), path).split(u'\n').join(u" / "_qs), c.praat);
}

// The rows give the take's length in ms, the onset, whether it was checked, the response's end and
// the label. Without a usable end the response runs to the take's end: 300 lies before the onset
// 640, so the interval is 640 to 2500. An onset of 0 leaves no empty interval in front, hence two
// intervals and not three. An onset of 1500 in a take of 1000 is moved to 999.9, which keeps a
// response interval of 0.1 ms. Two spaces before a slash mean an empty label.
INSTANTIATE_TEST_SUITE_P(
    Takes, PraatReads,
    ::testing::Values(
        GridCase{"checked_onset_and_end", {3000, 512.3, true, 1200, u"自我更正"_qs},
                 u"point 512.3 checked / interval 0 512.3  / interval 512.3 1200.0 自我更正 / "
                 "interval 1200.0 3000.0 "_qs},
        GridCase{"voice_key_onset_without_end_runs_to_the_take_end", {2500, 640, false, std::nullopt, u"正確"_qs},
                 u"point 640.0 voice_key / interval 0 640.0  / interval 640.0 2500.0 正確"_qs},
        GridCase{"end_before_the_onset_is_ignored", {2500, 640, false, 300, u"正確"_qs},
                 u"point 640.0 voice_key / interval 0 640.0  / interval 640.0 2500.0 正確"_qs},
        GridCase{"no_onset", {3000, std::nullopt, false, std::nullopt, u"無反應"_qs},
                 u"interval 0 3000.0 無反應"_qs},
        GridCase{"onset_at_zero_and_unscored", {3000, 0, true, 1000.5, {}},
                 u"point 0 checked / interval 0 1000.5  / interval 1000.5 3000.0 "_qs},
        GridCase{"onset_beyond_the_take_is_clamped", {1000, 1500, true, std::nullopt, u"x"_qs},
                 u"point 999.9 checked / interval 0 999.9  / interval 999.9 1000.0 x"_qs},
        GridCase{"label_with_quotes", {2000, 100, true, 900, u"說 \"貓\""_qs},
                 u"point 100.0 checked / interval 0 100.0  / interval 100.0 900.0 說 \"貓\" / "
                 "interval 900.0 2000.0 "_qs}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextGrids, AreWrittenBesideTheTakesThatAreThere)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/picrecwav"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    testing::recordTake(folder, {u"1"_qs, 1, 500.0, 40.0, false, testing::at(10), {}, {}});
    testing::recordTake(folder, {u"2"_qs, 2, 700.0, 40.0, false, testing::at(20), {}, {}}, false, true);
    testing::recordTake(folder, {u"3"_qs, 0, {}, {}, false, testing::at(30), {}, {}}, true, false);
    QFile scores(folder + u"/scores.csv"_qs);
    ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
    scores.write(u"itemno,checked_onset_ms,score,take_saved\r\n1,520.5,錯誤,"_qs.toUtf8() +
                 testing::at(10).toString(Qt::ISODateWithMs).toUtf8() + "\r\n");
    scores.close();

    // Left from the take of item 2 before its file went.
    QFile stale(folder + u"/w_2.TextGrid"_qs);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const auto written = writeTextGrids(folder, {{u"1"_qs, 1400.0}});
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    EXPECT_EQ(written.value().written, 2);
    EXPECT_EQ(written.value().missing, QStringList{u"2"_qs});
    EXPECT_EQ(written.value().removed, QStringList{u"2"_qs});
    EXPECT_TRUE(written.value().problems.isEmpty()) << written.value().problems.value(0).english.toStdString();
    EXPECT_FALSE(QFile::exists(folder + u"/w_2.TextGrid"_qs)) << "its take is missing";
    EXPECT_EQ(praatReads(tmp.path(), folder + u"/w_1.TextGrid"_qs).split(u'\n').join(u" / "_qs),
              u"point 520.5 checked / interval 0 520.5  / interval 520.5 1400.0 錯誤 / interval 1400.0 3000.0 "_qs);
    EXPECT_EQ(praatReads(tmp.path(), folder + u"/w_3.TextGrid"_qs), u"interval 0 3000.0 "_qs)
        << "a take the journal lacks: its length from the file, no onset";
}

// Item numbers that would lead out of the recording folder, as a hand-edited
// journal or scores.csv holds them: --textgrids and the export write,
// remove and read nothing outside it, and each says what it left out.
struct Hostile {
    const char* name;
    bool inScores; // the name is in scores.csv, else in a journal row
    QString itemno;
};
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }

// Every file below `root` outside `inside`, with its bytes.
QMap<QString, QByteArray> filesOutside(const QString& root, const QString& inside)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(inside + u'/'))
            continue;
        QFile f(path);
        out.insert(path, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return out;
}

class HostileItem : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileItem, LeadsNowhereOutsideTheFolder)
{
    const Hostile& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString test = tmp.path() + u"/test"_qs;
    const QString folder = test + u"/picrecwav/P01"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    // What an escape would reach: the folders it climbs through, and a
    // TextGrid it would replace or remove.
    ASSERT_TRUE(QDir().mkpath(folder + u"/w_1x"_qs));
    ASSERT_TRUE(QDir().mkpath(folder + u"/w_a\\.."_qs));
    for (const QString& dir : {tmp.path() + u"/escaped"_qs, test + u"/escaped"_qs}) {
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile grid(dir + u"/pwn.TextGrid"_qs);
        ASSERT_TRUE(grid.open(QIODevice::WriteOnly));
        grid.write("someone else's TextGrid");
    }
    testing::recordTake(folder, {u"1"_qs, 1, 500.0, 40.0, false, testing::at(10), u"P01"_qs, {}});
    if (c.inScores) {
        QFile scores(folder + u"/scores.csv"_qs);
        ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
        scores.write(u"itemno,score\r\n"_qs.toUtf8() + csv::line({c.itemno, u"正確"_qs}));
    } else {
        testing::recordTake(folder, {c.itemno, 2, 500.0, 40.0, false, testing::at(20), u"P01"_qs, {}}, false, true);
    }
    const QMap<QString, QByteArray> before = filesOutside(tmp.path(), folder);

    std::ostringstream info, err;
    EXPECT_EQ(textGridsCommand(folder, info, err), 1) << "what was left out is said: " << err.str();
    EXPECT_NE(err.str().find(c.itemno.toStdString()), std::string::npos) << err.str();
    std::ostringstream exportInfo, exportErr;
    const QString table = tmp.path() + u"/table.csv"_qs;
    EXPECT_EQ(exportCommand({test}, {}, table, false, exportInfo, exportErr), exportWithProblems) << exportErr.str();
    EXPECT_NE(exportErr.str().find(c.itemno.toStdString()), std::string::npos) << exportErr.str();

    QMap<QString, QByteArray> after = filesOutside(tmp.path(), folder);
    EXPECT_TRUE(after.remove(table)) << "the table is written";
    EXPECT_EQ(after, before) << "nothing written or removed outside " << folder.toStdString();
    EXPECT_EQ(QDir(folder + u"/w_1x"_qs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileItem,
    ::testing::Values(Hostile{"journal_climbing", false, u"1x/../../../escaped/pwn"_qs},
                      Hostile{"journal_parent", false, u"../../../../escaped/pwn"_qs},
                      Hostile{"journal_backslashes", false, u"a\\..\\..\\..\\escaped\\pwn"_qs},
                      Hostile{"journal_absolute", false, (QDir::tempPath() + u"/escaped/pwn"_qs)},
                      Hostile{"scores_climbing", true, u"1x/../../../escaped/pwn"_qs},
                      Hostile{"scores_parent", true, u"../../../../escaped/pwn"_qs}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
