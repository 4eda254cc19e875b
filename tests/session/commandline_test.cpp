// The command line: what parseCommandLine makes of the arguments, and the
// built program answering --version, --help, a wrong option, --folder on
// a missing folder, --export and --review --textgrids without a display.
#include "session/commandline.h"
#include "session/texts.h"
#include "folder/journal.h"
#include "audio/wavfile.h"
#include "storage/csv.h"
#include "study/export.h"
#include "study/listcheck.h"
#include "support/fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <vector>

using namespace orvanti;
using Mode = CommandLine::Mode;

// Tests the command line on two levels: parseCommandLine called directly with tables of arguments,
// and the built binary run as a child process whose exit status, output streams and written files
// are compared. The parser tests share parsed() and checkModeAndText(). The process tests take
// their environment from ownSettings() or withoutDisplay(), so the machine's settings and display
// do not decide the result. Tests that need a recording call recordOneTake() on a new test folder
// first. QtTest's macros only return from the function they stand in, so after a helper the tests
// ask currentTestFailed() before they go on.
Q_DECLARE_METATYPE(CommandLine::Mode)

namespace {

CommandLine parsed(const QStringList& args)
{
    // The parser expects the program's path as its first entry, as in argv; the rows below leave
    // it out.
    return parseCommandLine(QStringList{QStringLiteral("/usr/bin/orvanti")} + args);
}

// The mode, and the text: none when `textPart` is empty, else one that holds it.
void checkModeAndText(const CommandLine& got, Mode mode, const QString& textPart)
{
    // The failure message carries the text as well: when an accepted command line turns into an
    // error, it shows the parser's reason.
    QVERIFY2(got.mode == mode, qPrintable(QStringLiteral("mode %1, expected %2; text: %3")
                                              .arg(int(got.mode))
                                              .arg(int(mode))
                                              .arg(got.text)));
    // An empty part is a check of its own, not a gap in the table: the text has to be empty.
    // Without this branch contains("") would accept any text.
    if (textPart.isEmpty())
        QCOMPARE(got.text, QString());
    else
        QVERIFY2(got.text.contains(textPart),
                 qPrintable(QStringLiteral("\"%1\" does not hold \"%2\"").arg(got.text, textPart)));
}

// A test folder with one participant's take and its journal row.
void recordOneTake(const testing::WorkDir& folder)
{
    // mkpath creates the parents too. "out" is where the export rows later write their tables; it
    // stands outside picrecwav, where the program refuses to write one.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("picrecwav/P01")));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("out")));
    const QString take = folder.file(QStringLiteral("picrecwav/P01/w_1.wav"));
    // 22050 samples at 22050 per second: one second of silence. The journal row below states the
    // same frames and rate, and its voice onset of 400 ms lies inside that second.
    const std::vector<std::int16_t> samples(22050, 0);
    QVERIFY(saveWavAtomic(take, samples, 22050).isOk());
    JournalRow row;
    row.time = QDateTime::currentDateTime();
    row.participant = QStringLiteral("P01");
    row.position = 1;
    row.itemno = QStringLiteral("1");
    // Relative to the test folder, although the journal itself stands next to the take.
    row.file = QStringLiteral("picrecwav/P01/w_1.wav");
    row.frames = 22050;
    row.rate = 22050;
    row.voiceOnsetMs = 400.0;
    // No session is set, and position and item number are both 1, which is why the export test
    // looks for a line with "P01,,1,1,". Changing these values means changing that check.
    QVERIFY(appendJournal(folder.file(QStringLiteral("picrecwav/P01/journal.csv")), row).isOk());
}

} // namespace

// For a slot with a table QtTest calls the _data function first and then the slot once for a row.
// Columns are fetched by name, so the QFETCH names have to match those given to addColumn.
class CommandLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;

    // The program's environment with settings of its own: a language kept on
    // this machine would change the texts.
    QProcessEnvironment ownSettings() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // On Linux QSettings keeps its files under this folder. All runs of the class share it: a
        // run that stored a setting would change what the following ones see.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.path());
        return env;
    }
    // The same with no display at all: only the run mode needs one.
    QProcessEnvironment withoutDisplay() const
    {
        QProcessEnvironment env = ownSettings();
        // Both have to go, or a test run from a desktop would find a display after all. The
        // platform is set outright because one inherited from the caller, such as offscreen, would
        // let a window open unnoticed.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // would abort without a display
        return env;
    }

private slots:
    void parses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("textPart"); // part of the text; empty: no text

        QTest::newRow("no option") << QStringList{} << Mode::run << "" << false << "";
        // The space shows that the value stays in one piece.
        QTest::newRow("folder") << QStringList{"--folder", "/t/a b"} << Mode::run << "/t/a b" << false << "";
        QTest::newRow("folder=") << QStringList{"--folder=/t"} << Mode::run << "/t" << false << "";
        QTest::newRow("choose") << QStringList{"--choose-folder"} << Mode::run << "" << true << "";
        // Qt's own options are accepted and skipped, with the value of -platform: were "offscreen"
        // taken for an argument of ours, it would be refused like "demo" below.
        QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen", "-reverse", "--folder", "/t"}
                                      << Mode::run << "/t" << false << "";
        QTest::newRow("help") << QStringList{"--help"} << Mode::help << "" << false << "Usage: orvanti [options]\n";
        // A wrong option wins over the request for help, even when it comes after it.
        QTest::newRow("-h") << QStringList{"-h", "--bogus"} << Mode::error << "" << false << "'bogus'";
        // The version stands in several rows here and in the package's control field test; a new
        // version has to change them all.
        QTest::newRow("version") << QStringList{"--version"} << Mode::version << "" << false << "orvanti 0.1\n";
        QTest::newRow("-v") << QStringList{"-v"} << Mode::version << "" << false << "orvanti 0.1\n";
        QTest::newRow("unknown") << QStringList{"--bogus"} << Mode::error << "" << false
                                 << "orvanti: Unknown option 'bogus'.\nTry 'orvanti --help'";
        // Two different mistakes: here the value is absent and the message names the option, in
        // the next row it is given but empty, which would otherwise pass for no folder at all.
        QTest::newRow("no DIR") << QStringList{"--folder"} << Mode::error << "" << false << "'--folder'";
        QTest::newRow("empty DIR") << QStringList{"--folder", ""} << Mode::error << "" << false << "--folder needs";
        QTest::newRow("argument") << QStringList{"demo"} << Mode::error << "" << false << "'demo'";
        QTest::newRow("both") << QStringList{"--folder", "/t", "--choose-folder"} << Mode::error << "" << false
                              << "cannot be used together";
    }
    void parses()
    {
        QFETCH(QStringList, args);
        QFETCH(Mode, mode);
        QFETCH(QString, folder);
        QFETCH(bool, choose);
        QFETCH(QString, textPart);
        const CommandLine got = parsed(args);
        checkModeAndText(got, mode, textPart);
        // The helper's failure has returned only from the helper; without this the row would go on
        // and report further mismatches that follow from the first.
        if (QTest::currentTestFailed())
            return;
        // A text is printed as it is, so it has to bring its own line end.
        QVERIFY2(textPart.isEmpty() || got.text.endsWith(u'\n'), qPrintable(got.text));
        // Checked for errors too: the row "both" gives /t and --choose-folder and expects an empty
        // folder and false, so an error hands on none of the options.
        QCOMPARE(got.folder, folder);
        QCOMPARE(got.chooseFolder, choose);
    }

    // --help breaks no sentence by hand: a paragraph is one line, for the
    // terminal to wrap, and an option's text goes on to its next line only
    // where its next word would not have fitted the parser's width.
    void helpBreaksNoSentence()
    {
        const QStringList lines = parsed({QStringLiteral("--help")}).text.split(u'\n');
        // The whole line has to match. -1 would mean there is no such heading and 0 that no text
        // comes before it; both fail.
        const qsizetype options = lines.indexOf(QStringLiteral("Options:"));
        QVERIFY(options > 0);
        // Starts at 1 because the usage line at 0 does not end with a full stop. In the lines up
        // to the options, a line that ends in anything else was cut in mid-sentence.
        for (qsizetype i = 1; i < options; ++i) {
            const QString& line = lines.at(i);
            QVERIFY2(line.isEmpty() || line.endsWith(u'.'), qPrintable(u"a paragraph broken by hand: "_qs + line));
        }
        // The column where the descriptions begin, measured on the first option. This relies on
        // that description starting with "Show"; if it is reworded, the check below fails instead
        // of measuring wrongly.
        const qsizetype indent = lines.at(options + 1).indexOf(QStringLiteral("Show"));
        QVERIFY(indent > 0);
        // Starts at the second line of the list, since each continuation is compared with the line
        // before it.
        for (qsizetype i = options + 2; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            // A continuation has nothing but spaces left of the description column. Lines with an
            // option's name there, and the empty piece after the last line end, are passed over.
            if (line.size() <= indent || !line.left(indent).trimmed().isEmpty())
                continue; // an option's first line, or the end
            const QString firstWord = line.mid(indent).section(u' ', 0, 0);
            // The break is right only if the word would have gone past 79 columns: after a line of
            // 74 characters a word of 5 makes 74 + 1 + 5 = 80 and had to move, while a word of 4
            // makes 79 and would have fitted.
            QVERIFY2(lines.at(i - 1).size() + 1 + firstWord.size() > 79,
                     qPrintable(u"broken by hand before \""_qs + firstWord + u"\": "_qs + lines.at(i - 1)));
        }
    }

    // The study's options: the codes are checked as folder names and kept in
    // NFC; --check takes one list or none.
    void parsesStudyOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("textPart"); // part of the error text; empty: no text
        QTest::newRow("participant") << QStringList{"--participant", u"王小明"_qs} << Mode::run << u"王小明"_qs << "" << ""
                                     << "";
        // Spaces around a code are cut off: " T1 " becomes "T1". Both ways of giving a value, with
        // "=" and as the next argument, are used.
        QTest::newRow("and session") << QStringList{"--participant=P01", "--session", " T1 "} << Mode::run << "P01"
                                     << "T1" << "" << "";
        // Typed as e with a combining accent, kept as the single character: two ways of typing one
        // name must not lead to two folders.
        QTest::newRow("NFC") << QStringList{"--participant", u"Jose\u0301"_qs} << Mode::run << u"Jos\u00e9"_qs << ""
                             << "" << "";
        QTest::newRow("refused code") << QStringList{"--participant", "../x"} << Mode::error << "" << "" << ""
                                      << u"--participant \"../x\": \"../x\" cannot name a file or folder: it holds a path separator"_qs;
        QTest::newRow("reserved session") << QStringList{"--participant", "P01", "--session", "aux"} << Mode::error
                                          << "" << "" << "" << u"Windows reserves it for a device"_qs;
        // The program's folder is "replaced" and the code is "Replaced": the comparison ignores
        // case.
        QTest::newRow("own folder") << QStringList{"--participant", "Replaced"} << Mode::error << "" << "" << ""
                                    << u"the program keeps its own folder \"replaced\" there"_qs;
        QTest::newRow("session alone") << QStringList{"--session", "T1"} << Mode::error << "" << "" << ""
                                       << "--session needs --participant";
        // Without a list, --check falls back to lomira.csv. A bare argument is accepted here as
        // the list, although without --check it is an error, as the row "argument" of parses_data
        // shows.
        QTest::newRow("check") << QStringList{"--check"} << Mode::check << "" << "" << "lomira.csv" << "";
        QTest::newRow("check a list") << QStringList{"--check", "lists/b.csv"} << Mode::check << "" << ""
                                      << "lists/b.csv" << "";
        // The first bare argument is the list, so the message has to name the second one.
        QTest::newRow("check two lists") << QStringList{"--check", "a.csv", "b.csv"} << Mode::error << "" << "" << ""
                                         << "'b.csv'";
        QTest::newRow("check and choose") << QStringList{"--check", "--choose-folder"} << Mode::error << "" << ""
                                          << "" << "cannot be used together";
    }
    void parsesStudyOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(Mode, mode);
        QFETCH(QString, participant);
        QFETCH(QString, session);
        QFETCH(QString, list);
        QFETCH(QString, textPart);
        const CommandLine got = parsed(args);
        checkModeAndText(got, mode, textPart);
        if (QTest::currentTestFailed())
            return;
        // For the error rows the three are expected empty, even where a valid code was given, as
        // P01 is in "reserved session".
        QCOMPARE(got.participant, participant);
        QCOMPARE(got.session, session);
        QCOMPARE(got.list, list);
    }

    // The review's tasks without a window: each alone, with its own options.
    void parsesReviewTasks_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Mode>("mode");
        // --export's folders and their sites, "folder=site|..."; " second" for a second examiner's review.
        QTest::addColumn<QString>("reviewFolder");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("textPart"); // part of the error text; empty: no text
        // The "=" stands there even without a site, so "/t=" means one folder whose site is empty.
        QTest::newRow("export") << QStringList{"--export", "/t"} << Mode::exportTable << "/t=" << "" << "";
        QTest::newRow("export -o") << QStringList{"--export", "/t", "-o", u"表.csv"_qs} << Mode::exportTable << "/t="
                                   << u"表.csv"_qs << "";
        // The order of the options does not matter: the output may come before the task it belongs
        // to.
        QTest::newRow("export --output=") << QStringList{"--output=a.csv", "--export=/t"} << Mode::exportTable << "/t="
                                          << "a.csv" << "";
        // --export takes the first folder and the bare arguments after it are further ones. Sites
        // are matched by position: the first goes to /a, the second to /b, and /c is left without.
        QTest::newRow("export three sites, two named")
            << QStringList{"--export", "/a", "/b", "/c", "--site", u"台北"_qs, "--site=B", "-o", "s.xlsx"}
            << Mode::exportTable << u"/a=台北|/b=B|/c="_qs << "s.xlsx" << "";
        QTest::newRow("export for Excel") << QStringList{"--export", "/t", "--excel-csv"} << Mode::exportTable
                                          << "/t= excel" << "" << "";
        QTest::newRow("more sites than folders") << QStringList{"--export", "/t", "--site", "A", "--site", "B"}
                                                 << Mode::error << "" << "" << "2 sites named for 1 folders";
        // The ending is recognised in capitals too, and a workbook cannot be combined with an
        // option that is about CSV.
        QTest::newRow("excel-csv and a workbook") << QStringList{"--export", "/t", "--excel-csv", "-o", "a.XLSX"}
                                                  << Mode::error << "" << "" << "not a workbook";
        QTest::newRow("site alone") << QStringList{"--site", "A"} << Mode::error << "" << "" << "--site needs --export";
        QTest::newRow("agreement") << QStringList{"--agreement", "/t"} << Mode::agreement << "/t" << "" << "";
        QTest::newRow("agreement and export") << QStringList{"--agreement", "/t", "--export", "/t"} << Mode::error
                                              << "" << "" << "cannot be used together";
        // --review alone opens a window; together with --textgrids it becomes a mode of its own
        // that needs none.
        QTest::newRow("textgrids") << QStringList{"--review", "picrecwav/P01", "--textgrids"} << Mode::textGrids
                                   << "picrecwav/P01" << "" << "";
        QTest::newRow("review window") << QStringList{"--review", "picrecwav"} << Mode::review << "picrecwav" << ""
                                       << "";
        // The folder may be left out for the window, which the error for "textgrids without a
        // folder" below does not allow.
        QTest::newRow("review window, no folder") << QStringList{"--review"} << Mode::review << "" << "" << "";
        // --second-examiner takes no value, so it can stand in front and the path still belongs to
        // --review.
        QTest::newRow("second examiner") << QStringList{"--second-examiner", "--review", "picrecwav/P01"} << Mode::review
                                         << "picrecwav/P01 second" << "" << "";
        QTest::newRow("second examiner alone") << QStringList{"--second-examiner"} << Mode::error << "" << ""
                                               << "--second-examiner needs --review";
        QTest::newRow("second examiner's textgrids") << QStringList{"--review", "picrecwav/P01", "--textgrids", "--second-examiner"}
                                                     << Mode::error << "" << "" << "without --textgrids";
        QTest::newRow("second examiner and export") << QStringList{"--export", "/t", "--second-examiner"} << Mode::error
                                                    << "" << "" << "needs --review";
        QTest::newRow("textgrids without a folder") << QStringList{"--review", "--textgrids"} << Mode::error << ""
                                                    << "" << "needs --review FOLDER";
        QTest::newRow("textgrids alone") << QStringList{"--textgrids"} << Mode::error << "" << "" << "needs --review";
        QTest::newRow("-o alone") << QStringList{"-o", "a.csv"} << Mode::error << "" << "" << "-o needs --export";
        QTest::newRow("export and review") << QStringList{"--export", "/t", "--review", "/t", "--textgrids"}
                                           << Mode::error << "" << "" << "cannot be used together";
        QTest::newRow("export and check") << QStringList{"--export", "/t", "--check"} << Mode::error << "" << ""
                                          << "cannot be used together";
        QTest::newRow("export without FOLDER") << QStringList{"--export"} << Mode::error << "" << "" << "'--export'";
        QTest::newRow("empty FILE") << QStringList{"--export", "/t", "-o", ""} << Mode::error << "" << ""
                                    << "--output needs a name";
    }
    void parsesReviewTasks()
    {
        QFETCH(QStringList, args);
        QFETCH(Mode, mode);
        QFETCH(QString, reviewFolder);
        QFETCH(QString, output);
        QFETCH(QString, textPart);
        const CommandLine got = parsed(args);
        checkModeAndText(got, mode, textPart);
        if (QTest::currentTestFailed())
            return;
        // The fields are written into one string, so that a row can state folders, sites and both
        // switches in one column. " excel" is added before " second".
        QString folders = got.reviewFolder;
        if (got.mode == Mode::exportTable) {
            QStringList each;
            for (qsizetype i = 0; i < got.exportFolders.size(); ++i)
                each << got.exportFolders.at(i) + u'=' + got.sites.value(i);
            folders = each.join(u'|') + (got.excelCsv ? u" excel"_qs : QString());
        }
        if (got.secondExaminer)
            folders += u" second"_qs;
        // Error rows expect an empty string, so an error must also leave reviewFolder empty and
        // secondExaminer off. The export folders are looked at only in the export mode.
        QCOMPARE(folders, reviewFolder);
        QCOMPARE(got.output, output);
    }

    // The sound devices: listed, or chosen by name for one run.
    void parsesDeviceOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("textPart");
        QTest::newRow("list") << QStringList{"--list-devices"} << Mode::listDevices << "" << "" << "";
        // The name holds a space and Chinese characters and has to come through unchanged, as the
        // device is chosen by it.
        QTest::newRow("input") << QStringList{"--input-device", u"USB 耳機"_qs} << Mode::run << u"USB 耳機"_qs << ""
                               << "";
        QTest::newRow("both, with a folder") << QStringList{"--folder", "/t", "--input-device=mic", "--output-device", "spk"}
                                             << Mode::run << "mic" << "spk" << "";
        QTest::newRow("empty input") << QStringList{"--input-device", ""} << Mode::error << "" << ""
                                     << "--input-device needs a device name";
        QTest::newRow("no NAME") << QStringList{"--output-device"} << Mode::error << "" << "" << "'--output-device'";
    }
    void parsesDeviceOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(Mode, mode);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, textPart);
        const CommandLine got = parsed(args);
        checkModeAndText(got, mode, textPart);
        // After an error the device names are left unchecked: only the mode and the message count.
        if (QTest::currentTestFailed() || mode == Mode::error)
            return;
        QCOMPARE(got.inputDevice, input);
        QCOMPARE(got.outputDevice, output);
    }

    // --export and --review --textgrids run with no display at all, write
    // their files and exit.
    void reviewTasksWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args"); // after --folder <the test folder>
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outPart");
        QTest::addColumn<QString>("written"); // relative to the test folder; empty: none
        QTest::addColumn<QString>("kept");    // a file that stays byte for byte as it was; empty: none
        // "." means the folder given with --folder, not the directory the process was started in.
        // The table gets its usual name there when -o is absent.
        QTest::newRow("export") << QStringList{"--export", "."} << 0 << "Wrote 1 rows from 1 folders to"
                                << exportFileName << "";
        QTest::newRow("export -o") << QStringList{"--export", ".", "-o", "out/t.csv"} << 0 << "out/t.csv"
                                   << "out/t.csv" << "";
        // -o writes only tables: never into a recording folder, and over
        // nothing but an earlier export unless --force says so.
        QTest::newRow("export -o over an earlier export") << QStringList{"--export", ".", "-o", "out/earlier.csv"} << 0
                                                          << "out/earlier.csv" << "out/earlier.csv" << "";
        QTest::newRow("export -o a take") << QStringList{"--export", ".", "-o", "picrecwav/P01/w_1.wav"} << 1 << "" << ""
                                          << "picrecwav/P01/w_1.wav";
        // --force lifts the ban on overwriting, not the one on recording folders: the take has to
        // stay as it is.
        QTest::newRow("export -o a take, forced")
            << QStringList{"--export", ".", "-o", "picrecwav/P01/w_1.wav", "--force"} << 1 << "" << ""
            << "picrecwav/P01/w_1.wav";
        // Nothing would be overwritten here, so it is the place alone that is refused.
        QTest::newRow("export -o a new file in a recording folder")
            << QStringList{"--export", ".", "-o", "picrecwav/P01/table.csv"} << 1 << "" << "" << "";
        QTest::newRow("export -o the journal") << QStringList{"--export", ".", "-o", "picrecwav/P01/journal.csv"} << 1 << ""
                                               << "" << "picrecwav/P01/journal.csv";
        QTest::newRow("export -o the list") << QStringList{"--export", ".", "-o", "lomira.csv"} << 1 << "" << ""
                                            << "lomira.csv";
        // A file that already has the right ending is still not replaced, since it is not an
        // export of the program's.
        QTest::newRow("export -o a workbook of its own") << QStringList{"--export", ".", "-o", "out/own.xlsx"} << 1 << ""
                                                         << "" << "out/own.xlsx";
        // The counterpart of the row without --force: the list lies in the test folder itself, not
        // in a recording folder, so here the user's word is enough and the table replaces it.
        QTest::newRow("export -o the list, forced") << QStringList{"--export", ".", "-o", "lomira.csv", "--force"} << 0
                                                    << "lomira.csv" << "lomira.csv" << "";
        QTest::newRow("export, no picrecwav") << QStringList{"--export", "pic"} << 1 << "" << "" << "";
        // The TextGrid goes beside the take and has the same base name.
        QTest::newRow("textgrids") << QStringList{"--review", "picrecwav/P01", "--textgrids"} << 0
                                   << "Wrote 1 TextGrids in picrecwav/P01" << "picrecwav/P01/w_1.TextGrid" << "";
        QTest::newRow("textgrids, no folder") << QStringList{"--review", "picrecwav/none", "--textgrids"} << 1 << ""
                                              << "" << "";
    }
    void reviewTasksWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, outPart);
        QFETCH(QString, written);
        QFETCH(QString, kept);
        const testing::WorkDir folder;
        recordOneTake(folder);
        if (QTest::currentTestFailed())
            return;
        folder.write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n1,a.png,a\n");
        // The header stops after the first 25 names of exportColumns(), and the file must still
        // pass for an earlier export: its row expects success without --force. The old line says
        // P00, so the search for P01 below cannot be met by what was there before.
        folder.write(QStringLiteral("out/earlier.csv"), csv::line(exportColumns().mid(0, 25)) + "P00,,1,1,,,w_1.wav\r\n");
        // Begins with the signature of a zip file, as a real workbook does, so neither the name
        // nor the first bytes give the refusal away as a question of format.
        folder.write(QStringLiteral("out/own.xlsx"), "PK\x03\x04 a workbook of the clinic's own");
        // Read after the files above are written, since the list and the workbook are among those
        // to be kept.
        const QByteArray keptBefore = kept.isEmpty() ? QByteArray() : testing::fileBytes(folder.file(kept));

        QProcess p;
        p.setProcessEnvironment(withoutDisplay());
        // Somewhere other than the test folder, so that relative names work only if the program
        // resolves them against --folder.
        p.setWorkingDirectory(QDir::tempPath());
        p.start(QStringLiteral(ORVANTI_BINARY), QStringList{QStringLiteral("--folder"), folder.path()} + args);
        QVERIFY(p.waitForFinished(60000));
        const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
        const QString stderrText = QString::fromUtf8(p.readAllStandardError());
        // Before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QStringLiteral("status %1, expected %2; stdout: %3; stderr: %4")
                                                        .arg(p.exitCode())
                                                        .arg(status)
                                                        .arg(stdoutText, stderrText)));
        // An empty part matches any output, so the rows with status 1 make no demand on standard
        // output here.
        QVERIFY2(stdoutText.contains(outPart), qPrintable(stdoutText));
        // Refusals go to standard error under the program's name.
        if (status != 0)
            QVERIFY2(stderrText.startsWith(QStringLiteral("orvanti: ")), qPrintable(stderrText));
        if (!kept.isEmpty())
            QVERIFY2(testing::fileBytes(folder.file(kept)) == keptBefore, qPrintable(kept + u" was changed"_qs));
        if (!written.isEmpty()) {
            const QByteArray bytes = testing::fileBytes(folder.file(written));
            // Existence alone would prove little, as some targets were there before the run. The
            // content has to come from the recorded take: its onset in a TextGrid, its row in a
            // table.
            QVERIFY2(bytes.contains(written.endsWith(u".TextGrid"_qs) ? QByteArray("name = \"onset\"")
                                                                        : QByteArray("P01,,1,1,")),
                     bytes.constData());
        }
    }

    // --export's workbook names its sheets in the language of the run.
    void exportsTheWorkbookInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("sheets");
        // An empty language means the option is not passed at all; with its settings folder to
        // itself the program then answers in Traditional Chinese.
        QTest::newRow("default") << "" << QStringList{u"作答"_qs, u"受試者"_qs, u"題目"_qs, u"評分者一致性"_qs};
        QTest::newRow("English") << "en" << QStringList{u"Responses"_qs, u"Participants"_qs, u"Items"_qs, u"Inter-rater agreement"_qs};
        QTest::newRow("Simplified Chinese") << "zh_CN" << QStringList{u"作答"_qs, u"受试者"_qs, u"题目"_qs, u"评分者一致性"_qs};
    }
    void exportsTheWorkbookInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, sheets);
        const testing::WorkDir folder;
        recordOneTake(folder);
        if (QTest::currentTestFailed())
            return;
        QStringList args{u"--folder"_qs, folder.path(), u"--export"_qs, u"."_qs, u"-o"_qs, u"out/study.xlsx"_qs};
        if (!language.isEmpty())
            args << u"--language"_qs << language;
        QProcess p;
        p.setProcessEnvironment(ownSettings());
        p.start(QStringLiteral(ORVANTI_BINARY), args);
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The sheets as the workbook's own index lists them.
        QProcess unzip;
        // An .xlsx file is a zip archive and xl/workbook.xml lists its sheets in order. Python's
        // zipfile reads it without a library of our own, so the test needs python3 on the machine.
        unzip.start(u"python3"_qs, {u"-c"_qs, u"import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').decode())"_qs,
                                   folder.file(u"out/study.xlsx"_qs)});
        QVERIFY(unzip.waitForFinished(60000));
        const QString index = QString::fromUtf8(unzip.readAllStandardOutput());
        // Expects the name to be the first attribute of a sheet element. The matches come in
        // document order, so the comparison below covers the order and the number of sheets too.
        const QRegularExpression sheet(u"<sheet name=\"([^\"]*)\""_qs);
        QStringList named;
        for (const QRegularExpressionMatch& m : sheet.globalMatch(index))
            named << m.captured(1);
        QCOMPARE(named, sheets);
    }

    // Qt reads "-session" as its session manager's: ours never reach it.
    void studyOptionsAreKeptFromQt()
    {
        QList<QByteArray> given{"orvanti", "--participant", "P01", "-platform", "offscreen", "--session=T1",
                                "-session", "T2", "--folder", "/t"};
        // The pointers lead into the byte arrays in `given`, which therefore must outlive argv and
        // stay unchanged.
        std::vector<char*> argv;
        for (QByteArray& arg : given)
            argv.push_back(arg.data());
        // Three forms have to go: an option with its value after it, one with "=", and the
        // single-dash "-session T2", which Qt would take for its own.
        const std::vector<char*> kept = argumentsForQt(static_cast<int>(argv.size()), argv.data());
        QStringList left;
        // A null pointer is turned into "<end>", so the comparison also demands the terminator
        // that argv needs, once and in last place.
        for (char* arg : kept)
            left << (arg ? QString::fromLocal8Bit(arg) : QStringLiteral("<end>"));
        QCOMPARE(left, (QStringList{"orvanti", "-platform", "offscreen", "--folder", "/t", "<end>"}));
    }

    // `--check`, with no display at all: the report on standard output, in
    // the words of the menu's box, and the exit status.
    void checkAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QByteArray>("list"); // lomira.csv; empty: none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outPart");
        // The status tells the three outcomes apart: 0 for no problems, 1 for problems found, 2
        // for a list that could not be read.
        QTest::newRow("clean") << QByteArray("itemno,picname,showord\n1,p1.png,a\n") << QStringList{"--check"} << 0
                               << u"共 1 題，沒有發現問題。"_qs;
        // Two rows share item number 1, and the second names a picture the test does not create.
        QTest::newRow("problems") << QByteArray("itemno,picname,showord\n1,p1.png,a\n1,none.png,b\n")
                                  << QStringList{"--check", "lomira.csv"} << 1 << u"共 2 題，2 個問題。"_qs;
        // An empty list here means that no lomira.csv is written at all.
        QTest::newRow("unreadable") << QByteArray() << QStringList{"--check", "lomira.csv"} << 2 << u"無法讀取資料檔"_qs;
        // In the language given for the run, Qt's words (a system error) included.
        QTest::newRow("in English") << QByteArray("itemno,picname,showord\n1,p1.png,a\n1,none.png,b\n")
                                    << QStringList{"--check", "--language", "en"} << 1 << u"2 items, 2 problems."_qs;
        QTest::newRow("unreadable, in Simplified Chinese")
            << QByteArray() << QStringList{"--check", "lomira.csv", "--language", "zh_CN"} << 2 << u"无法读取数据文件"_qs;
    }
    void checkAnswersWithoutADisplay()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, outPart);
        const testing::WorkDir folder;
        folder.picture(QStringLiteral("pic/p1.png"), Qt::red);
        if (!list.isEmpty())
            folder.write(QStringLiteral("lomira.csv"), list);
        // The program speaks its language in Qt's words too (a system error
        // in the report): the report it is held against is made in the same.
        const qsizetype given = args.indexOf(u"--language"_qs);
        // Without --language the program's default, zh_TW, applies; otherwise the code is the
        // argument after the option.
        const QString code = given < 0 ? u"zh_TW"_qs : args.value(given + 1);
        QTranslator ownTexts, qtTexts;
        // The program's own texts are written in Traditional Chinese and Qt's in English, so each
        // of these needs no catalogue on its side: zh_TW loads only Qt's, en only the program's,
        // zh_CN both.
        if (code != u"zh_TW"_qs) {
            QVERIFY(ownTexts.load(u":/orvanti/translations/orvanti_"_qs + code + u".qm"_qs));
            QCoreApplication::installTranslator(&ownTexts);
        }
        if (code != u"en"_qs) {
            QVERIFY(qtTexts.load(u":/orvanti/translations/qtbase_"_qs + code + u".qm"_qs));
            QCoreApplication::installTranslator(&qtTexts);
        }
        // Has to be built while the translators are installed, for the words are looked up as the
        // report is made. The line end is the one the program prints after it.
        const QString expected = texts::listCheckReport(checkList(QStringLiteral("lomira.csv"))) + u'\n';
        // Taken out again so that the following rows and tests start without a translation.
        QCoreApplication::removeTranslator(&qtTexts);
        QCoreApplication::removeTranslator(&ownTexts);
        QProcess p;
        p.setProcessEnvironment(withoutDisplay());
        p.setWorkingDirectory(QDir::tempPath());
        p.start(QStringLiteral(ORVANTI_BINARY), QStringList{QStringLiteral("--folder"), folder.path()} + args);
        QVERIFY(p.waitForFinished(60000));
        const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QStringLiteral("status %1, expected %2; stdout: %3; stderr: %4")
                                                        .arg(p.exitCode())
                                                        .arg(status)
                                                        .arg(stdoutText, QString::fromUtf8(p.readAllStandardError()))));
        // The whole output has to match, so any extra line fails. The fixed phrase checked after
        // it guards against a mistake in the report functions themselves, which would change both
        // sides alike.
        QCOMPARE(stdoutText, expected);
        QVERIFY2(stdoutText.contains(outPart), qPrintable(stdoutText));
    }

    // The program itself, with no display at all: only the run mode needs one.
    void programAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errPart");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "orvanti 0.1\n" << "";
        // An expected output that begins with "--" is only searched for, the others are compared
        // whole; the slot decides by that prefix.
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--choose-folder" << "";
        // Wrong use ends with 2 and a hint at --help; a folder that does not exist, in the last
        // row, ends with 1 and without the hint.
        QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << ""
                                        << "orvanti: Unknown option 'colour'.\nTry 'orvanti --help' for more information.\n";
        QTest::newRow("unknown language") << QStringList{"--language", "fr"} << 2 << ""
                                          << "orvanti: --language \"fr\": the languages are zh_TW, en, zh_CN.\n"
                                             "Try 'orvanti --help' for more information.\n";
        // The codes are case-sensitive: "EN" is refused with the same message as an unknown
        // language.
        QTest::newRow("language code in another case") << QStringList{"--language", "EN"} << 2 << ""
                                                       << "orvanti: --language \"EN\": the languages are zh_TW, en, zh_CN.\n"
                                                          "Try 'orvanti --help' for more information.\n";
        QTest::newRow("missing folder") << QStringList{"--folder", "/nonexistent/orvanti-test"} << 1 << ""
                                        << "Orvanti cannot start: /nonexistent/orvanti-test: no such folder\n";
    }
    void programAnswers()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, errPart);
        QProcess p;
        p.setProcessEnvironment(withoutDisplay());
        p.start(QStringLiteral(ORVANTI_BINARY), args);
        QVERIFY(p.waitForFinished(60000));
        const QString stdoutText = QString::fromUtf8(p.readAllStandardOutput());
        const QString stderrText = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(QStringLiteral("status %1, expected %2; stderr: %3")
                                                        .arg(p.exitCode())
                                                        .arg(status)
                                                        .arg(stderrText)));
        if (out.startsWith(u"--"))
            QVERIFY2(stdoutText.contains(out), qPrintable(stdoutText));
        else
            QCOMPARE(stdoutText, out);
        // The text has to be the whole of standard error, not a part of it. An empty one demands
        // silence, so a stray Qt warning fails the row.
        if (errPart.isEmpty())
            QCOMPARE(stderrText, QString());
        else
            QCOMPARE(stderrText, errPart);
    }

    // --folder makes the folder the working directory: the start-up reads
    // its files there, and names the one that is missing.
    void folderIsTheWorkingDirectory()
    {
        const testing::WorkDir folder;
        QProcess p;
        QProcessEnvironment env = ownSettings();
        // The run mode needs a platform even to get as far as reading its files; offscreen gives
        // it one without a display, where xcb would abort.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        p.start(QStringLiteral(ORVANTI_BINARY), {QStringLiteral("--folder"), folder.path()});
        QVERIFY(p.waitForFinished(60000));
        const QString stderrText = QString::fromUtf8(p.readAllStandardError());
        // The folder has no lomira.csv, as the test writes none, so the start-up must end by
        // itself; no window is left waiting.
        QCOMPARE(p.exitCode(), 1);
        // r.ico and pic/ok.png were found there; the list was not.
        QVERIFY2(stderrText.contains(QStringLiteral("Orvanti cannot start: lomira.csv: ")), qPrintable(stderrText));
        // Compared whole as well: under the offscreen platform set above, these two lines are all
        // that may appear on standard output.
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Screen width: 780\nScreen height: 800\n"));
    }
};

// Supplies the application object that installTranslator and the resource paths above rely on. The
// moc output follows because the class is defined in this .cpp.
QTEST_MAIN(CommandLineTest)
#include "commandline_test.moc"
