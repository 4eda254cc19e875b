/*
 * Turns the argument list into one CommandLine value that says which mode to run and with what
 * settings, and separately thins argv for Qt. parseCommandLine builds the Options, declares them
 * on a parser and sends both through a chain of checks, which fill a shared result or end the
 * chain with a refusal. Help and version come first, then the number of positional arguments, the
 * export, agreement and review tasks, the participant, and the folder and devices. Bad input comes
 * back as mode error with a text, not as an exit. The order matters: reviewTasks reads positional
 * arguments as folders, relying on argumentsProblem having limited them.
 */
#include "session/commandline.h"

#include "folder/participant.h"
#include "session/language.h"

#include <QCommandLineParser>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvanti {
namespace {

// The options QGuiApplication and QApplication take out of argv themselves
// (those with a value first). Declared, hidden, so that they are no error here.
const char* const qtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "qwindowicon", "qwindowtitle",
                                          "style", "stylesheet", "display", "geometry", "qmljsdebugger"};
// Kept apart from the list above because a flag declared with a value would swallow the argument
// after it, while an option with a value declared as a flag would leave that value behind as a
// positional argument, which a plain run refuses.
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The review's tasks without a window: each alone, each with its own options.
struct TaskOptions {
    // References, not copies: a TaskOptions may be used only while the Options it came from is
    // alive.
    const QCommandLineOption &check, &choose, &exportTable, &output, &site, &excelCsv, &agreement, &review, &textGrids,
        &secondExaminer, &force;
};

// Writes into `result` while it is still checking, so a failure can leave the mode and folders
// half filled; the caller drops `result` then. With none of the three tasks set, the mode stays as
// it was.
Status reviewTasks(const QCommandLineParser& parser, const TaskOptions& o, CommandLine& result)
{
    const bool exporting = parser.isSet(o.exportTable), reviewing = parser.isSet(o.review),
               agreeing = parser.isSet(o.agreement);
    // Each bool counts as 0 or 1. --export A --review gives 2 and is refused; --review --check
    // gives 1 and is refused by the second half of the test; --check alone gives 0 and passes,
    // since parseCommandLine handles it.
    const int tasks = int(exporting) + int(reviewing) + int(agreeing);
    if (tasks > 1 || (tasks == 1 && (parser.isSet(o.check) || parser.isSet(o.choose))))
        return Status::fail(QStringLiteral("--export, --agreement, --review, --check and --choose-folder cannot be used together."));
    // The last name is the long one, so --site alone gives "--site needs --export."; -o is picked
    // out by its address because its last name would be "output".
    for (const QCommandLineOption* option : {&o.output, &o.site, &o.excelCsv, &o.force})
        if (parser.isSet(*option) && !exporting)
            return Status::fail(QStringLiteral("%1 needs --export.").arg(option == &o.output ? QStringLiteral("-o")
                                                                                            : QStringLiteral("--") + option->names().last()));
    // --review takes its folder as the one positional argument, --export
    // its further folders as all of them.
    const QString reviewFolder = reviewing ? parser.positionalArguments().value(0) : QString();
    // The review window may come without a folder, the TextGrids may not: --review --textgrids is
    // refused, --review DIR --textgrids passes.
    if (parser.isSet(o.textGrids) && (!reviewing || reviewFolder.isEmpty()))
        return Status::fail(QStringLiteral("--textgrids needs --review FOLDER."));
    if (parser.isSet(o.secondExaminer) && (!reviewing || parser.isSet(o.textGrids)))
        return Status::fail(QStringLiteral("--second-examiner needs --review, without --textgrids "
                                           "(the TextGrids carry the first examiner's scores)."));
    // value() is empty for an absent option too, hence the isSet test first. For a repeated option
    // it gives the last value only, so of several --export folders one is tested here and the loop
    // over exportFolders below covers the rest.
    for (const QCommandLineOption* option : {&o.exportTable, &o.output, &o.agreement}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty())
            return Status::fail(QStringLiteral("--%1 needs a name, not an empty one.").arg(option->names().last()));
    }
    if (exporting) {
        result.mode = CommandLine::Mode::exportTable;
        // The option takes one value, so --export A B C arrives as the value A and the positional
        // arguments B and C. When --export is repeated, its values all come before the positional
        // folders.
        result.exportFolders = parser.values(o.exportTable) + parser.positionalArguments();
        for (const QString& folder : result.exportFolders)
            if (folder.isEmpty())
                return Status::fail(QStringLiteral("--export needs folders, not an empty name."));
        result.sites = parser.values(o.site);
        // Trimming serves the test only: a name of nothing but spaces is refused, any other is
        // stored with its spaces as given.
        for (const QString& site : result.sites)
            if (site.trimmed().isEmpty())
                return Status::fail(QStringLiteral("--site needs a name, not an empty one."));
        // Fewer sites than folders are fine: three folders with one --site pass, one folder with
        // two is refused.
        if (result.sites.size() > result.exportFolders.size())
            return Status::fail(QStringLiteral("%1 sites named for %2 folders.").arg(result.sites.size()).arg(result.exportFolders.size()));
        // An empty -o was refused above, so an empty output here means that -o was not given.
        result.output = parser.value(o.output);
        result.excelCsv = parser.isSet(o.excelCsv);
        result.force = parser.isSet(o.force);
        // The case is ignored, so Table.XLSX is refused as well. Without -o the output is empty
        // and passes.
        if (result.excelCsv && result.output.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            return Status::fail(QStringLiteral("--excel-csv writes CSV, not a workbook (.xlsx)."));
    } else if (agreeing) {
        result.mode = CommandLine::Mode::agreement;
        // No positional argument can be left over at this point: argumentsProblem allows none with
        // --agreement unless --check or --review is set too, and those pairs were refused above.
        result.reviewFolder = parser.value(o.agreement);
    } else if (reviewing) {
        result.mode = parser.isSet(o.textGrids) ? CommandLine::Mode::textGrids : CommandLine::Mode::review;
        result.reviewFolder = reviewFolder;
        result.secondExaminer = parser.isSet(o.secondExaminer);
    }
    return Status::ok();
}

QString tryHelp(const QString& problem)
{
    return QStringLiteral("orvanti: %1\nTry 'orvanti --help' for more information.\n").arg(problem);
}

} // namespace

// The vector holds argv's own pointers, not copies of the strings, so argv must outlive it. For
// orvanti -session S1 -style fusion it gives orvanti, -style, fusion and the null pointer: size 4,
// argc 3.
std::vector<char*> argumentsForQt(int argc, char** argv)
{
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool ours = false;
        for (const std::string_view name : {"session", "participant"}) {
            for (const std::string_view dashes : {"-", "--"}) {
                const std::string option = std::string(dashes) + std::string(name);
                // The whole argument must match here, or the name followed by = below, so a longer
                // option that merely begins with the same letters is kept. In this form the value
                // is the next argument and is skipped with it; in the = form it is part of the
                // same one.
                if (arg == option) {
                    ours = true;
                    ++i; // its value
                } else if (arg.starts_with(option + "=")) {
                    ours = true;
                }
                if (ours)
                    break;
            }
            if (ours)
                break;
        }
        if (!ours && i < argc)
            kept.push_back(argv[i]);
    }
    // Added after the loop, so it is there even when argc is 0, and size less one never goes below
    // zero.
    kept.push_back(nullptr);
    return kept;
}

namespace {

// Every option the program takes, with its help text.
struct Options {
    // Help and version are ordinary options: the parser does nothing by itself when they are
    // given, and helpOrVersion acts on them.
    const QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help and exit.")};
    const QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Show the version and exit.")};
    // The third argument, the value's name, is what makes an option take a value. Options without
    // it are flags, for which the parser refuses a value given with =.
    const QCommandLineOption folder{QStringLiteral("folder"),
        QStringLiteral("Work in the test folder DIR instead of the current directory."),
        QStringLiteral("DIR")};
    const QCommandLineOption choose{QStringLiteral("choose-folder"),
        QStringLiteral("Ask for the test folder in a dialog; a folder that lacks the needed files can be chosen again or, when empty, filled with the demo set. Used by the desktop launcher.")};
    const QCommandLineOption participant{QStringLiteral("participant"),
        QStringLiteral("Record into picrecwav/CODE/, with its own journal.csv and replaced/. CODE must be usable as a folder name."),
        QStringLiteral("CODE")};
    const QCommandLineOption session{QStringLiteral("session"),
        QStringLiteral("With --participant: record into picrecwav/CODE/LABEL/."),
        QStringLiteral("LABEL")};
    // A flag, although LIST may follow: the parser knows no optional values, so LIST arrives as a
    // positional argument and argumentsProblem allows one. --review works the same way.
    const QCommandLineOption check{QStringLiteral("check"),
        QStringLiteral("Check the stimulus list LIST (lomira.csv when not given) and its pictures, print the report and exit: 0 when clean, 1 with problems, 2 when the list cannot be read. Needs no display. Written as --check [LIST].")};
    const QCommandLineOption exportTable{QStringLiteral("export"),
        QStringLiteral("Write one table of every participant's latest takes, their onsets and scores, from FOLDER/picrecwav/ to FILE (-o) or FOLDER/orvanti-export.csv, and exit: 0 when written, 3 when written with problems (a folder, a row or a take that could not be read, each listed on standard error, left out or flagged), 1 when not written. Further folders after it are further sites of the study. Needs no display. Written as --export FOLDER [FOLDER...]."),
        QStringLiteral("FOLDER")};
    // The long name has to stay last, since the messages in reviewTasks take names().last().
    const QCommandLineOption output{QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("With --export: the table's file; a name ending in .xlsx gives an Excel workbook with summaries and charts. Never inside a recording folder (picrecwav/); an existing file is replaced only when it is an earlier export (judged by its header), unless --force is given."),
        QStringLiteral("FILE")};
    const QCommandLineOption site{QStringLiteral("site"),
        QStringLiteral("With --export: the name of the next folder's site in the site column (by default the folder's own name)."),
        QStringLiteral("NAME")};
    const QCommandLineOption excelCsv{QStringLiteral("excel-csv"),
        QStringLiteral("With --export: write the CSV with a byte order mark, so that Excel reads its Chinese right (R and pandas want it without).")};
    const QCommandLineOption force{QStringLiteral("force"),
        QStringLiteral("With --export: replace the file -o names even when it is not an earlier export.")};
    const QCommandLineOption agreement{QStringLiteral("agreement"),
        QStringLiteral("Print the agreement of the two examiners (scores.csv and scores-second.csv) on FOLDER's recordings as CSV, and exit. Needs no display."),
        QStringLiteral("FOLDER")};
    const QCommandLineOption review{QStringLiteral("review"),
        QStringLiteral("[FOLDER]: open the review and scoring window on the recording folder FOLDER (without it: the participant's folder, or picrecwav/).")};
    const QCommandLineOption textGrids{QStringLiteral("textgrids"),
        QStringLiteral("With --review: write a Praat TextGrid beside each take of FOLDER and exit. Needs no display.")};
    const QCommandLineOption secondExaminer{QStringLiteral("second-examiner"),
        QStringLiteral("With --review: score as the second examiner (第二評分者), blind to the first one's marks, into scores-second.csv beside scores.csv, for --agreement.")};
    const QCommandLineOption listDevices{QStringLiteral("list-devices"),
        QStringLiteral("Print the sound devices (input and output, by their description where the system gives one, their name and host API, the system's default marked with *) and exit.")};
    const QCommandLineOption inputDevice{QStringLiteral("input-device"),
        QStringLiteral("Record from the input device NAME (its name or its description, as --list-devices prints them) for this run, instead of the one chosen in the menu."),
        QStringLiteral("NAME")};
    const QCommandLineOption outputDevice{QStringLiteral("output-device"),
        QStringLiteral("Play on the output device NAME (its name or its description) for this run."),
        QStringLiteral("NAME")};
    const QCommandLineOption autoNext{QStringLiteral("auto-next"),
        QStringLiteral("With --record-on-picture: one 下一題 runs the list by itself (Setup: 自動進行), each item after a pause (--gap); F8 pauses after the take under way and goes on. For this run.")};
    // The range is written three times: here, in the test in readFolderAndDevices and in its
    // refusal. They have to change together.
    const QCommandLineOption gap{QStringLiteral("gap"),
        QStringLiteral("The pause between two items of a list that runs by itself, MS milliseconds (0 to 60000; a fixation cross for its last 500), for this run. Default: the one kept, 1000 at first."),
        QStringLiteral("MS")};
    // The codes are listed by hand here, while the refusal takes them from languageCodes(); a new
    // language has to be added to this text as well.
    const QCommandLineOption language{QStringLiteral("language"),
        QStringLiteral("Show every text of the program in LANGUAGE for this run: zh_TW (Traditional Chinese, the default), en (English) or zh_CN (Simplified Chinese); the Setup menu's choice stays as it is. This help stays English."),
        QStringLiteral("LANGUAGE")};
    const QCommandLineOption recordOnPicture{QStringLiteral("record-on-picture"),
        QStringLiteral("The picture starts the take (Setup: 圖片出現即錄音): each step records from its picture's onset, without a click on the record button. For this run, whatever the menu keeps.")};

    // The references are bound by position and have one type, so two names swapped here would
    // compile and quietly mix up the options. The order must follow the fields of TaskOptions.
    TaskOptions tasks() const
    {
        return {check, choose, exportTable, output, site, excelCsv, agreement, review, textGrids, secondExaminer, force};
    }
};

// Gives `parser` the program's description, the options `o` and, hidden,
// those that Qt takes out of argv itself.
void declareOptions(QCommandLineParser& parser, const Options& o)
{
    // Qt's options begin with one dash: "-platform" is one option, not -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Orvanti runs a picture-naming speech test: it shows the pictures of a stimulus list one at a time and records each spoken answer into a WAV file.\n\nWithout options it works in the current directory, which must hold lomira.csv, pic/ok.png, r.ico and picrecwav/."));
    // An option that is a field of Options but missing from this list is unknown to the parser,
    // and giving it is a parse error. The help shows the options in this order. The parser gets
    // copies, which is enough because it looks options up by name.
    for (const QCommandLineOption& option :
         {o.help, o.version, o.folder, o.choose, o.participant, o.session, o.check, o.exportTable, o.output, o.site,
          o.excelCsv, o.force, o.agreement, o.review, o.textGrids, o.secondExaminer, o.listDevices, o.inputDevice,
          o.outputDevice, o.recordOnPicture, o.autoNext, o.gap, o.language})
        parser.addOption(option);
    // The value's name makes the parser take the next argument along. Without it, the fusion of
    // -style fusion would count as a positional argument and be refused.
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The command line refused for `problem`, keeping what `result` holds.
CommandLine refused(CommandLine result, const QString& problem)
{
    // `result` is a copy, so the caller's own stays untouched. Only the mode and the text are
    // replaced; a caller that wants nothing else kept passes {}.
    result.mode = CommandLine::Mode::error;
    result.text = tryHelp(problem);
    return result;
}

// The help or the version, when asked for; they win over everything else
// that parses.
std::optional<CommandLine> helpOrVersion(const QCommandLineParser& parser, const Options& o)
{
    // Starts from a fresh result, so the answer carries nothing but its mode and text. Help is
    // tested first and wins when both are given.
    CommandLine result;
    if (parser.isSet(o.help)) {
        result.mode = CommandLine::Mode::help;
        // The usage line names the program as it is installed, however it
        // was started (and the parser does not know it before a
        // QCoreApplication exists).
        result.text = parser.helpText();
        // The position of the first line feed is also the length of the first line, so just that
        // line is replaced and its line feed stays.
        result.text.replace(0, result.text.indexOf(u'\n'), QStringLiteral("Usage: orvanti [options]"));
        return result;
    }
    if (parser.isSet(o.version)) {
        result.mode = CommandLine::Mode::version;
        result.text = QStringLiteral("orvanti %1\n").arg(QStringLiteral(ORVANTI_VERSION));
        return result;
    }
    return std::nullopt;
}

// Why the arguments after the options do not fit them, or --check comes with
// --choose-folder; empty when neither.
std::optional<QString> argumentsProblem(const QCommandLineParser& parser, const Options& o,
                                        const QStringList& positional)
{
    // With --export the limit is the number given, so none is too many.
    const qsizetype allowed = parser.isSet(o.exportTable) ? positional.size()
                              : parser.isSet(o.check) || parser.isSet(o.review) ? 1 : 0;
    // The limit doubles as the index of the first argument too many: --check a.csv b.csv has two
    // for a limit of one, and at(1) names b.csv.
    if (positional.size() > allowed)
        return QStringLiteral("unexpected argument '%1'.").arg(positional.at(allowed));
    if (parser.isSet(o.check) && parser.isSet(o.choose))
        return QStringLiteral("--check and --choose-folder cannot be used together.");
    return std::nullopt;
}

// The participant's code and the session's label, checked (checkCode).
// Gives the refusal when they cannot be used: a code that cannot be used
// drops what was read before it.
std::optional<CommandLine> readParticipant(const QCommandLineParser& parser, const Options& o, CommandLine& result)
{
    // Comes before the loop, so a session without a participant is reported as that even when its
    // label could not be used either.
    if (parser.isSet(o.session) && !parser.isSet(o.participant))
        return refused(result, QStringLiteral("--session needs --participant."));
    // The participant is checked first, so when both are bad its reason is the one shown. An empty
    // value counts as set and goes to checkCode like any other.
    for (const auto& [option, name] : {std::pair{&o.participant, "--participant"}, std::pair{&o.session, "--session"}}) {
        if (!parser.isSet(*option))
            continue;
        const Result<QString> code = checkCode(parser.value(*option));
        // The three texts go in with one arg call. Chained calls would also replace a %2 or %3
        // that the user typed inside the value.
        if (!code)
            return refused({}, QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(name), parser.value(*option), code.error()));
        (option == &o.participant ? result.participant : result.session) = code.value();
    }
    return std::nullopt;
}

// The test folder (or the dialog that asks for it) and the devices for this
// run. Gives the refusal when they cannot be used.
std::optional<CommandLine> readFolderAndDevices(const QCommandLineParser& parser, const Options& o, CommandLine& result)
{
    if (parser.isSet(o.folder) && parser.isSet(o.choose))
        return refused(result, QStringLiteral("--folder and --choose-folder cannot be used together."));
    result.folder = parser.value(o.folder);
    result.chooseFolder = parser.isSet(o.choose);
    for (const QCommandLineOption* option : {&o.inputDevice, &o.outputDevice}) {
        // Refused here because an empty name in the result means that no device was given, and the
        // two could not be told apart later.
        if (parser.isSet(*option) && parser.value(*option).isEmpty())
            return refused(result, QStringLiteral("--%1 needs a device name, not an empty one.").arg(option->names().last()));
    }
    result.inputDevice = parser.value(o.inputDevice);
    result.outputDevice = parser.value(o.outputDevice);
    result.recordOnPicture = parser.isSet(o.recordOnPicture);
    result.autoNext = parser.isSet(o.autoNext);
    // Looks for the option on this same command line; what the menu keeps is not known here.
    if (parser.isSet(o.autoNext) && !parser.isSet(o.recordOnPicture))
        return refused(result, QStringLiteral("--auto-next needs --record-on-picture."));
    if (parser.isSet(o.gap)) {
        bool ok = false;
        // Spaces around the number are dropped, so " 500 " gives 500. Text such as 1.5 or 2s
        // leaves ok false and is refused, as are -1 and 60001; 0 and 60000 pass.
        const int ms = parser.value(o.gap).trimmed().toInt(&ok);
        if (!ok || ms < 0 || ms > 60'000)
            return refused(result, QStringLiteral("--gap \"%1\": give the pause in milliseconds, 0 to 60000.").arg(parser.value(o.gap)));
        // Set only when --gap was given, so a pause of 0 stays distinct from no choice at all.
        result.gapMs = ms;
    }
    if (parser.isSet(o.language)) {
        // An unknown code leaves the optional empty, which is the sign for the refusal; without
        // --language it is empty too, but then this block is not entered.
        result.language = languageOfCode(parser.value(o.language));
        if (!result.language)
            return refused(result, QStringLiteral("--language \"%1\": the languages are %2.")
                                       .arg(parser.value(o.language), languageCodes().join(QStringLiteral(", "))));
    }
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options o;
    declareOptions(parser, o);
    CommandLine result;
    // parse() only records what it finds and reports failure by its return value; process() would
    // need a QCoreApplication and could end the program itself. Since this comes first, --help
    // beside a mistyped option gives the error, not the help.
    if (!parser.parse(arguments))
        return refused(result, parser.errorText());
    if (auto shown = helpOrVersion(parser, o))
        return *shown;
    const QStringList positional = parser.positionalArguments();
    if (const auto problem = argumentsProblem(parser, o, positional))
        return refused(result, *problem);
    // Refused with an empty result because reviewTasks may already have filled part of this one.
    if (const Status tasks = reviewTasks(parser, o.tasks(), result); !tasks)
        return refused({}, tasks.error());
    if (auto refusal = readParticipant(parser, o, result))
        return *refusal;
    if (auto refusal = readFolderAndDevices(parser, o, result))
        return *refusal;
    // Comes after the checks above, so --list-devices with a bad --gap is still refused. It
    // replaces a mode that reviewTasks has set.
    if (parser.isSet(o.listDevices)) {
        result.mode = CommandLine::Mode::listDevices;
        return result;
    }
    if (parser.isSet(o.check)) {
        result.mode = CommandLine::Mode::check;
        // argumentsProblem has let at most one positional argument through with --check, so the
        // front one is the whole list argument.
        result.list = positional.isEmpty() ? QStringLiteral("lomira.csv") : positional.front();
    }
    // An empty folder in the result stands for the current directory, so an empty DIR would pass
    // unnoticed as that.
    if (parser.isSet(o.folder) && result.folder.isEmpty())
        return refused(result, QStringLiteral("--folder needs a folder, not an empty name."));
    // The mode is still run unless reviewTasks or --check has set another.
    return result;
}

} // namespace orvanti
