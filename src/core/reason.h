#pragma once
// Why something failed, as data: a kind and its details. session/texts.h renders
// a Reason in the examiner's language for the boxes and the status lines;
// `english` is the whole diagnostic for standard error. Every room may make
// one; only texts turns one into a sentence for the examiner.
#include <QString>
#include <QStringList>

#include <utility>

namespace orvanti {

enum class ReasonKind {
    // Not yet given a kind of its own: only `english` says what happened.
    other,

    // The system's file calls. `code` is errno (POSIX) or GetLastError
    // (Windows), `system` the system's own text for it.
    fileMissing,   // the file or folder does not exist
    noPermission,  // the system refused access
    readOnly,      // a read-only file system, or a file marked read-only
    diskFull,      // no space left, or a quota reached
    fileInUse,     // another program holds the file (a Windows sharing violation)
    notFolder,     // a path that should be a folder is not one
    nameTaken,     // a file of that name exists and must not be replaced
    ioFailed,      // any other failure of the system's call

    // The content of a study's files. `file` names it; `line` (1-based) and
    // `column` where it applies.
    notUtf8,       // bytes that are not UTF-8 text
    notAJournal,   // a header without the journal's columns
    rowCut,        // a row cut off by a kill or a full disk, left out
    badValue,      // a field that cannot be read (`column`; `args`: the text)
    unknownLabel,  // a score that is not among the labels (`args`: the score)
    duplicateRow,  // a value that must be unique comes twice (`column`; `args`: the value)
    heldByOther,   // the folder is being scored in another window (`args`: who, machine, since)
    badName,       // a name that cannot be a folder or file (`args`: the name, the rule broken)
    badHeader,     // a header that is not the one the file needs (`args`: the header it needs)
    missingValue,  // a field that must not be empty is (`column`)
    extraCells,    // a row with cells beyond those it may have
    takeUnreadable, // a take's file is not a recording of this program: empty, cut short, another format (`system`: what)

    // The stimulus list. `file` names it; `line` (1-based) where the fault
    // lies, 0 for the file as a whole.
    listNoHeader,        // no header row at all
    listOpenQuote,       // a quoted cell never closed (`line`: where it opens)
    listNotText,         // neither UTF-8 nor Big5 (code page 950) text
    listUtf16,           // UTF-16 text
    listWorkbook,        // a spreadsheet workbook (xlsx, ods or xls), not CSV text
    listNul,             // a NUL byte, which no CSV text holds
    listNoColumn,        // the header lacks a column (`column`)
    listSeparators,      // the columns are separated by ";" or tabs (`args`: the separator)
    listDuplicateColumn, // the header names a column twice (`column`)
    listTooManyCells,    // a row with cells beyond the header (`args`: the row's cells, the header's columns)
    listCannotOpen,      // the file cannot be opened (`system`: why)
    listCannotRead,      // the file cannot be read (`system`: why)
    listTooLarge,        // the file is over the size a list can have (`args`: the limit in MB)

    // The test folder and the files the program starts with. `file` names it.
    noSuchFolder,        // the folder asked for does not exist
    notAFolder,          // the folder asked for is a file
    cannotEnterFolder,   // the folder cannot be made the working directory
    demoSetMissing,      // the demo set the program comes with is not there
    cannotCreateFolder,  // a folder of the demo set cannot be created
    cannotCopyFile,      // a file of the demo set cannot be read or written (`system`: why)
    startFileUnreadable, // the window icon or the record button's image cannot be read (`system`: why)

    // A stimulus picture. `file` names it.
    pictureMissing,      // no file of that name
    pictureIsFolder,     // a folder stands where the picture should be
    pictureNoPermission, // the file may not be read
    pictureEmpty,        // the file holds nothing
    pictureUnreadable,   // not a picture the program reads, or damaged, cut short or too large (`system`: why)
    pictureOutside,      // the list's picture name leads out of pic/ (an absolute path or ".."); never read

    // Work off the GUI thread (core/executor.h).
    cancelled,           // stopped before its end, as its window closed or asked for other work
    jobFailed,           // ended by an unexpected failure inside it (`system`: its text)

    // The sound system, the devices and their streams (audio/).
    soundSystemFailed,   // the sound system (PortAudio) cannot start (`system`: its text)
    inputDeviceMissing,  // the input device asked for is not there (`args`: its name, empty for the system's default)
    outputDeviceMissing, // the output device asked for is not there (`args`: its name, empty for the system's default)
    deviceCannotOpen,    // a stream on the device cannot be opened (`args`: the device, the rate in Hz; `system`: PortAudio's text)
    deviceRateRefused,   // the device takes neither the rate asked for nor its own (`args`: the device, the two rates in Hz; `system`)
    streamFailed,        // the running stream failed: started, read, written or stopped (`args`: the device; `system`)
    deviceStalled,       // no sound came or went for a while, and the stream was given up (`args`: the seconds)
    tooManyChannels,     // the output device cannot play the take's channels (`args`: the channels)
    resampleFailed,      // sound cannot be converted from one rate to the other (`args`: the two rates in Hz; `system`: why)

    // A take's WAV file. `file` names it.
    wavUnreadable,       // it cannot be opened as sound (`system`: libsndfile's text)
    wavBadFormat,        // its header gives no channel or no rate (`args`: the channels, the rate in Hz)
    wavTooLong,          // it holds more frames than can be played (`args`: the frames)
    wavCutShort,         // it holds fewer frames than its header says (`args`: those read, those declared; `system`)
    wavEmpty,            // it holds no frame at all
    wavWriteFailed,      // the sound library could not write it (`system`: its text)
    wavSizeWrong,        // written, it holds other than the bytes it should (`args`: its bytes, those it should hold)

    // The review's pictures of a take.
    outOfMemory,         // not memory enough for the work
    nothingToDraw,       // a view of no width or of no time (`args`: the width in pixels, from and to in ms)

    // Not a kind: how many there are, for tables over all of them.
    count
};

struct Reason {
    ReasonKind kind = ReasonKind::other;
    QString file;      // the file or folder concerned; empty when none
    int line = 0;      // 1-based line in `file`; 0 when none
    QString column;    // the column or field concerned; empty when none
    int code = 0;      // the system's error number, for the file kinds
    QString system;    // the system's or library's own text for the failure
    QStringList args;  // the kind's further details, as its comment says
    QString english;   // the whole diagnostic, for standard error

    // A reason of `kind` about `file`, with its English diagnostic.
    static Reason of(ReasonKind kind, QString file, QString english)
    {
        Reason r;
        r.kind = kind;
        r.file = std::move(file);
        r.english = std::move(english);
        return r;
    }

    // The same reason inside a larger step: `context` goes before the
    // English diagnostic ("<context>: <english>"); the kind and details stay.
    Reason within(const QString& context) const
    {
        Reason r = *this;
        r.english = context + QStringLiteral(": ") + english;
        return r;
    }
};

} // namespace orvanti
