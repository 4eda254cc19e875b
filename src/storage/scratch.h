#pragma once
// The scratch files of the crash-safe saves, and their removal after a cut.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvanti {

// Names of the program's own scratch files in a folder, as
// mkstemp templates (the six X become letters and digits): a take being
// saved, before it is renamed to its w_<itemno>.wav; and the writability
// probe of a folder (checkRecordingDir).
inline constexpr char saveScratchTemplate[] = ".rec-XXXXXX.part";
inline constexpr char probeScratchTemplate[] = ".orvanti-probe-XXXXXX";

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
