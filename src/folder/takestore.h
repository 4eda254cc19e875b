#pragma once
// Storing a take once it has been captured: what the take measures, its
// save and its journal row. These calls block on the disk and on the
// analysis; the program runs them on its store worker, never on the GUI
// thread.
#include "folder/itemfile.h" // partialFolder
#include "folder/journal.h"
#include "audio/level.h"
#include "audio/take.h"
#include "audio/wavfile.h"
#include "core/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanti {

struct TakeAnalysis {
    TakeLevel level;
    // The voice key's onset within the take; empty when it found no speech.
    std::optional<double> voiceOnsetMs;
    // Just after the voice key's last frame of speech, ms within the take;
    // empty when it found no speech.
    std::optional<double> speechEndMs;
    bool speechAtStart = false; // speech already in the take's first 50 ms
};
TakeAnalysis analyseTake(const Take& take);
// The row's level, voice-onset and end-of-speech columns and its flags
// (speech at the start, silent) from `analysis`.
void recordAnalysis(JournalRow& row, const TakeAnalysis& analysis);

struct StoredTake {
    QString path;      // where the take went; empty when the save failed
    QString warning;   // the take may not be on disk yet (SavedTake::warning)
    QString replaced;  // where the earlier take was kept; empty when none
    QString journal;   // the journal the row went to (or failed to)
    Status journaled = Status::ok();
    // The journal could not take the row in its own form and was converted
    // first (appendJournal); the examiner is told where the original is.
    std::optional<JournalConversion> journalConverted;
};

// Saves `take` to row.file, keeping an earlier take there under replaced/,
// then appends `row` to the journal of the take's folder, completed with
// the time of the save, what was replaced and the take's frames and rate
// (the level and the onset are the caller's, from analyseTake). A failed
// save writes no row and leaves row.file as it was.
Result<StoredTake> storeTake(const Take& take, JournalRow row);

// "<folder>/partial/w_<itemno>_<yyyyMMdd-HHmmss>.wav" for a take cut off at
// `time`; "-2", "-3", ... before ".wav" when that name is taken.
QString partialPath(const QString& folder, const QString& itemno, const QDateTime& time);

// Saves the frames captured before a failure of the sound device under
// partialPath (the folder is made when missing), never as the item's
// w_<itemno>.wav, and appends `row` marked partial, with that file, to the
// journal of row.file's folder.
Result<StoredTake> storePartialTake(const Take& take, JournalRow row);

} // namespace orvanti
