#pragma once
// Where a take goes, and the checks made before anything is captured.
#include "core/result.h"
#include "storage/scratch.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanti {

// The folder of the recordings, relative to the working directory. It must
// exist: the program never creates it.
inline const QString wavpath = QStringLiteral("picrecwav");

// "w_<itemno>.wav": the name of one item's recording file.
QString recordingFileName(const QString& itemno);
// "<dir>/w_<itemno>.wav": the recording file of one item.
QString recordingPath(const QString& dir, const QString& itemno);

// "partial": the folder inside a recording folder for takes cut off by a
// failure of the sound device. (The earlier takes go to "replaced",
// versions.h.)
inline const QString partialFolder = QStringLiteral("partial");

// The rules checkPortableName refuses a name by, as its failure's second
// argument: what texts says to the examiner.
namespace namerule {
inline constexpr char empty[] = "empty";             // nothing left
inline constexpr char dotName[] = "dotName";         // "." or ".."
inline constexpr char leadingDot[] = "leadingDot";   // ".x": hidden on POSIX
inline constexpr char separator[] = "separator";     // '/' or '\'
inline constexpr char control[] = "control";         // a control character (NUL, tab, line break ...)
inline constexpr char surrogate[] = "surrogate";     // a lone UTF-16 surrogate
inline constexpr char windowsChar[] = "windowsChar"; // one of <>:"|?* (the third argument)
inline constexpr char trailing[] = "trailing";       // ends with '.' or ' ', which Windows drops
inline constexpr char device[] = "device";           // CON, NUL, COM1 ... with or without an extension
inline constexpr char tooLong[] = "tooLong";         // the file or folder name over 255 bytes of UTF-8
// Said of participant and session codes only (folder/participant.h).
inline constexpr char codeTooLong[] = "codeTooLong";     // over maxCodeLength characters (the third argument)
inline constexpr char ownFolder[] = "ownFolder";         // "replaced" or "partial", the program's own folders
inline constexpr char noParticipant[] = "noParticipant"; // a session without a participant
} // namespace namerule

// The one rule for a name that becomes a file or folder name of a study
// (a participant's code, a session's, an item number), the same on every
// system so that a study's folder can move between them: refused when
// empty; "." or ".."; holding '/', '\\', a control character, an unpaired
// surrogate or one of <>:"|?*; beginning with '.'; ending with '.' or a
// blank; a name Windows reserves for a device (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9 and the superscript digits, in any case, also with an extension:
// "nul.txt"); or longer than 255 bytes in UTF-8. On NTFS "1:2" would write
// an alternate data stream of "w_1", and "CON" opens the console.
//
// A refusal has kind badName, args {name, rule (namerule), detail}: the
// character for windowsChar. Its English message says "\"<name>\" cannot
// name a file or folder: <why>".
Status checkPortableName(const QString& name);

// Refuses an item number that cannot safely name a file of its own inside
// the recording directory: one that checkPortableName refuses, or that makes
// "w_<itemno>.wav" longer than 255 bytes in UTF-8 (namerule::tooLong). The
// failure is checkPortableName's with column "itemno", and its message
// says "item number \"<itemno>\" cannot name a recording file: <why>".
Status checkItemName(const QString& itemno);

// An item number as every reader of a study's files matches it (journal,
// scores.csv, take file names): blanks around it dropped, as the stimulus
// list drops them around an unquoted cell, so that " 1 " written by hand is
// item 1.
inline QString itemKey(const QString& itemno) { return itemno.trimmed(); }

// What is wrong with a recording directory, so that the examiner is told
// the remedy: a folder to create, or one to make writable.
enum class DirFault { none, missing, notFolder, notWritable };
struct DirCheck {
    DirFault fault = DirFault::none;
    QString reason;  // the system's reason, for notWritable (e.g. "Read-only file system")
    QString message; // the whole diagnostic, naming the folder; empty when fine
    Reason probe;    // for notWritable: the scratch file's failure, with the system's kind
};
DirCheck inspectRecordingDir(const QString& dir);

// The recording directory must already exist (it is never created) and must
// take a new file. Writability is tested by creating and removing a scratch
// file, since a permission check says nothing for root or a read-only mount.
Status checkRecordingDir(const QString& dir);

// Creates the folder `dir` inside a recording folder that exists (a
// participant's or a session's folder), and flushes its parent so that the
// new folder lasts. A folder that exists already is fine. The failure names
// the folder and gives the system's reason.
Status makeSubfolder(const QString& dir);

} // namespace orvanti
