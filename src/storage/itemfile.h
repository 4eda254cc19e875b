#pragma once
// Where a take goes, and the checks made before anything is captured.
#include "core/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanti {

// The folder of the recordings, relative to the working directory. It must
// exist: the program never creates it.
inline const QString wavpath = QStringLiteral("picrecwav");

// "partial": the folder inside a recording folder for takes cut off by a
// failure of the sound device.
inline const QString partialFolder = QStringLiteral("partial");

// "w_<itemno>.wav": the name of one item's recording file.
QString recordingFileName(const QString& itemno);
// "<dir>/w_<itemno>.wav": the recording file of one item.
QString recordingPath(const QString& dir, const QString& itemno);

// Refuses an item number that cannot safely name a file of its own inside
// the recording directory: empty, "." or "..", holding '/', '\\', NUL, any
// other control character or a lone surrogate, or making "w_<itemno>.wav"
// longer than 255 bytes in UTF-8. The reason is of kind badName, its `args`
// the item number and the rule broken: "empty", "dots", "separator",
// "control", "surrogate" or "long".
Status checkItemName(const QString& itemno);

// Names of the program's own scratch files in the recording directory, as
// mkstemp templates (the six X become letters and digits): a take being
// saved, before it is renamed to its w_<itemno>.wav; and the writability
// probe of checkRecordingDir.
inline constexpr char saveScratchTemplate[] = ".rec-XXXXXX.part";
inline constexpr char probeScratchTemplate[] = ".orvanti-probe-XXXXXX";

// What is wrong with a recording directory, so that the examiner is told
// the remedy: a folder to create, or one to make writable.
enum class DirFault { none, missing, notFolder, notWritable };
struct DirCheck {
    DirFault fault = DirFault::none;
    QString reason;  // the system's reason, for notWritable (e.g. "Read-only file system")
    QString message; // the whole diagnostic, naming the folder; empty when fine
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

struct ScratchCleanup {
    QStringList removed;  // file names, without the directory
    QStringList problems; // one message per file that could not be removed
};

// Removes the scratch files that a save (or probe) cut off by a crash or a
// kill leaves in `dir`: regular files whose names fit one of the two
// templates above, and nothing else; a take (w_*.wav) is never touched. A
// missing directory holds nothing to remove. With `modifiedBefore` valid,
// only files last changed before it: a save under way in this process (the
// recorder's, while the review opens its folder) keeps its scratch file.
ScratchCleanup removeStaleScratch(const QString& dir, const QDateTime& modifiedBefore = {});

} // namespace orvanti
