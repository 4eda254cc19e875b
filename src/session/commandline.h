#pragma once
// The program's command line. Read before the QApplication exists, so that
// --help, --version and a mistyped option answer without a display.
#include "session/language.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace orvanti {

struct CommandLine {
    enum class Mode {
        run,     // start the window
        check,   // check the list `list` and print the report, without a window
        exportTable, // export the picrecwav/ of `exportFolders` to `output`, without a window
        agreement,   // print the two examiners' agreement on `reviewFolder`, without a window
        textGrids,   // write the TextGrids of the recording folder `reviewFolder`, without a window
        review,      // open the review window on `reviewFolder` (empty: the participant's folder or picrecwav/)
        listDevices, // print the sound devices, without a window
        help,    // print `text` on standard output, exit 0
        version, // print `text` on standard output, exit 0
        error,   // print `text` on standard error, exit 2
    };
    Mode mode = Mode::run;
    QString folder;            // --folder DIR: the working directory; empty for the current one
    bool chooseFolder = false; // --choose-folder: ask for the test folder in a dialog
    QString participant;       // --participant CODE, checked and in NFC; empty for none
    QString session;           // --session LABEL, likewise; only with a participant
    QString list;              // --check [LIST]: the list to check; lomira.csv when not given
    QString reviewFolder;      // --review [FOLDER] or --agreement FOLDER
    bool secondExaminer = false; // --second-examiner with --review: score blind into scores-second.csv
    QStringList exportFolders; // --export FOLDER [FOLDER...]: the test folders, a site each
    QStringList sites;         // --site NAME, once per folder in order: the sites' names
    QString output;            // -o FILE with --export; empty for the default
    bool excelCsv = false;     // --excel-csv: the CSV with a byte order mark, for Excel
    bool force = false;        // --force with --export: replace an existing file that is not an earlier export
    QString inputDevice;       // --input-device NAME: for this run; empty for the kept choice
    QString outputDevice;      // --output-device NAME, likewise
    bool recordOnPicture = false; // --record-on-picture: the picture starts the take, for this run
    bool autoNext = false;        // --auto-next (with --record-on-picture): the list runs by itself, for this run
    std::optional<int> gapMs;     // --gap MS: its pause between items, for this run
    std::optional<Language> language; // --language CODE: the program's language for this run
    QString text;              // help, version or error text, ending in a line feed
};

// Reads `arguments` (the program's name first): --help (-h), --version (-v),
// --folder DIR, --choose-folder, --participant CODE, --session LABEL,
// --check [LIST], --export FOLDER [FOLDER...] [--site NAME]... [-o FILE]
// [--excel-csv] [--force], --agreement FOLDER, --review [FOLDER] [--second-examiner],
// --review FOLDER --textgrids, --list-devices, --input-device NAME,
// --output-device NAME, --record-on-picture, --auto-next, --gap MS,
// --language CODE (one of languageCodes());
// none means the working directory as it is. Qt's own options
// (-platform, -style, -reverse ...) are accepted and left to the
// QApplication. Anything else, a positional argument other than --check's
// list, a missing DIR, --folder together with --choose-folder, --check with
// --choose-folder, --export, --agreement or --review with another task, -o,
// --site, --excel-csv or --force without --export, more sites than folders,
// --excel-csv with an .xlsx, --textgrids without --review FOLDER,
// --second-examiner without --review or with --textgrids,
// a session without a participant, or a code that cannot
// name a folder (folder/participant.h, the reason in English) is an error
// whose text names it.
CommandLine parseCommandLine(const QStringList& arguments);

// argv for the QApplication: without --session and --participant and their
// values, which are ours (Qt would read "-session" as its own session
// manager's), ending in a null pointer; argc is its size less one.
std::vector<char*> argumentsForQt(int argc, char** argv);

} // namespace orvanti
