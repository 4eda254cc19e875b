/*
 * Turns the argument list into a CommandLine value and leaves printing and exiting to the caller.
 * It calls the parser's parse(), not process(), which would print and end the program by itself.
 * The checks run in a fixed order and the first that applies returns: a parse error, help,
 * version, a stray argument, then two folder options together. An empty folder name is caught
 * last, and what passes them all carries the folder settings.
 */
#include "app/commandline.h"

#include <QCommandLineParser>

namespace orvanti {
namespace {

// The options QGuiApplication and QApplication take out of argv themselves
// (those with a value first). Declared, hidden, so that they are no error here.
const char* const qtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                          "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                          "style", "stylesheet", "display", "geometry", "qmljsdebugger"};
// These take no value. Listed among the options above, a flag would swallow the argument after it:
// "-sync --help" would lose its --help.
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString tryHelp(const QString& problem)
{
    return QStringLiteral("orvanti: %1\nTry 'orvanti --help' for more information.\n").arg(problem);
}

} // namespace

// `arguments` must begin with the program name, as argv does, because the parser skips the first
// entry.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options begin with one dash: "-platform" is one option, not -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Orvanti runs a picture-naming speech test: it shows the pictures of a stimulus list\n"
        "one at a time and records each spoken answer into a WAV file.\n"
        "Without options it works in the current directory, which must hold lomira.csv,\n"
        "pic/ok.png, r.ico and picrecwav/."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Work in the test folder DIR instead of the current directory."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption choose(QStringLiteral("choose-folder"),
                                    QStringLiteral("Ask for the test folder in a dialog; a folder that lacks\n"
                                                   "the needed files can be chosen again or, when empty,\n"
                                                   "filled with the demo set. Used by the desktop launcher."));
    for (const QCommandLineOption& option : {help, version, folder, choose})
        parser.addOption(option);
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

    // A successful parse never sets `mode`, so the caller then sees the default that CommandLine
    // gives it.
    CommandLine result;
    // Comes before the help check, so an unknown option is an error even next to --help.
    if (!parser.parse(arguments)) {
        result.mode = CommandLine::Mode::error;
        result.text = tryHelp(parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.mode = CommandLine::Mode::help;
        // The usage line names the program as it is installed, however it
        // was started (and the parser does not know it before a
        // QCoreApplication exists).
        result.text = parser.helpText();
        // Replaces the characters before the first line break and keeps the break itself, so the
        // description still starts on its own line.
        result.text.replace(0, result.text.indexOf(u'\n'), QStringLiteral("Usage: orvanti [options]"));
        return result;
    }
    if (parser.isSet(version)) {
        result.mode = CommandLine::Mode::version;
        result.text = QStringLiteral("orvanti %1\n").arg(QStringLiteral(ORVANTI_VERSION));
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.mode = CommandLine::Mode::error;
        result.text = tryHelp(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));
        return result;
    }
    if (parser.isSet(folder) && parser.isSet(choose)) {
        result.mode = CommandLine::Mode::error;
        result.text = tryHelp(QStringLiteral("--folder and --choose-folder cannot be used together."));
        return result;
    }
    result.folder = parser.value(folder);
    result.chooseFolder = parser.isSet(choose);
    // value() is also empty when the option is absent, so only isSet tells `--folder ""` from no
    // --folder at all. Without this check an empty name would look like a start in the current
    // directory.
    if (parser.isSet(folder) && result.folder.isEmpty()) {
        result.mode = CommandLine::Mode::error;
        result.text = tryHelp(QStringLiteral("--folder needs a folder, not an empty name."));
    }
    return result;
}

} // namespace orvanti
