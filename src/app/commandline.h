#pragma once
// The program's command line. Read before the QApplication exists, so that
// --help, --version and a mistyped option answer without a display.
#include <QString>
#include <QStringList>

namespace orvanti {

struct CommandLine {
    enum class Mode {
        run,     // start the window
        help,    // print `text` on standard output, exit 0
        version, // print `text` on standard output, exit 0
        error,   // print `text` on standard error, exit 2
    };
    Mode mode = Mode::run;
    QString folder;            // --folder DIR: the working directory; empty for the current one
    bool chooseFolder = false; // --choose-folder: ask for the test folder in a dialog
    QString text;              // help, version or error text, ending in a line feed
};

// Reads `arguments` (the program's name first): --help (-h), --version (-v),
// --folder DIR, --choose-folder; none means the working directory as it is.
// Qt's own options (-platform, -style, -reverse ...) are accepted and left to
// the QApplication. Anything else, a positional argument, a missing DIR, or
// --folder together with --choose-folder is an error whose text names it.
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace orvanti
