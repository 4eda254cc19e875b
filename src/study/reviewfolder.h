#pragma once
// What the review reads of a recording folder: the take list, the labels,
// the examiner's marks, the voice key's ends of speech and the take files as
// they were read, and the folder's scoring lock. Pure file work, done on a
// worker; the model (reviewmodel.h) holds what comes back.
#include "core/cancel.h"
#include "storage/filestamp.h"
#include "storage/folderlock.h"
#include "folder/scores.h"
#include "folder/takelist.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvanti {

// Everything the review reads from a folder. Pure file work: on a worker.
struct ReviewFolder {
    TakeList takes;
    ScoreLabels labels;
    // Whose marks these are: a second examiner's review holds only its own,
    // read from and written to scores-second.csv, never the first one's.
    Examiner examiner = Examiner::first;
    ScoreMarks marks;
    // The header of the marks file as it was read (parseScores), so that a
    // write keeps its columns in their place; empty without a file.
    QStringList marksColumns;
    // The end of speech of the folder's takes, by the voice key.
    SpeechEnds ends;
    // The takes (by item number) whose file holds speech in its first 50 ms,
    // and those whose peak lies below silentBelowDbfs: read from the files
    // with the ends.
    QSet<QString> speechAtStart, silent;
    // The take files as they were read, by item number.
    QMap<QString, FileStamp> files;
    // Held while this review scores the folder (openReviewFolder); null
    // when it is read-only.
    std::shared_ptr<FolderLock> lock;
    // Why the marks cannot be written: the marks file is read-only, the
    // folder is held by another window, or it takes no file. Empty: they can.
    std::optional<Reason> readOnly;
    // The scratch files of cut-off saves that were removed, and those that
    // could not be, one line each for standard error.
    QStringList notes;
};

// The take files of `list` as they are now, by item number.
QMap<QString, FileStamp> takeFiles(const TakeList& list);

// What the files of a folder's takes tell of their voice: the voice key's
// end of speech of every take whose file can be read, in ms from the take's
// start (just after its last frame of speech), the takes with speech at
// their start and the silent ones. Reads every take: on a worker. Stops
// before the next take once `cancel` is cancelled, with those read so far.
struct TakeVoices {
    SpeechEnds ends;
    QSet<QString> speechAtStart, silent;
};
TakeVoices findTakeVoices(const TakeList& list, const CancelToken& cancel = {});
inline SpeechEnds findSpeechEnds(const TakeList& list) { return findTakeVoices(list).ends; }
// Fails when the journal, the labels or the examiner's marks file cannot be
// read, so that a marks file that cannot be understood is never written
// over; a checked onset outside its take is such a failure
// (checkOnsetsWithinTakes), and so is a header that names a column twice. The ends of speech (findSpeechEnds, which reads every take) are
// found only when `findEnds` holds. Fails with kind cancelled when `cancel`
// is cancelled before it ends (between two takes). With `skippedMarks`, a
// bad row of the marks file is left out and named there instead
// (readScores), for a reader that never writes the marks (the export).
Result<ReviewFolder> readReviewFolder(const QString& folder, bool findEnds = true, Examiner examiner = Examiner::first,
                                      const CancelToken& cancel = {}, QList<Reason>* skippedMarks = nullptr);

// Scratch files younger than this are left alone when a folder is opened:
// they may belong to a save under way (a take being saved while the review
// opens, a write of scores.csv in another window). A save takes seconds at
// most.
inline constexpr std::chrono::minutes scratchKeptFor{2};

// readReviewFolder for scoring: takes the folder's scoring lock of the
// examiner (scoringLockFileNameOf) for `who` first, then reads the folder
// holding it, so that no other window writes marks between the read and
// the first write; holding it, removes the scratch files that a killed save
// left in the folder and its replaced/ (older than scratchKeptFor). Opens
// read-only from the start, saying why in ReviewFolder::readOnly, when the
// examiner's marks file is marked read-only (no write permission at all: a
// finished scoring closed by its supervisor), when another window holds
// that examiner's lock, when the lock cannot be made, or when the marks
// file's header names a column twice (the folder is then read without its
// marks, the file left as it is); the lock is then not held. A first
// and a second examiner each hold a lock of their own and may score the
// folder at the same time. `sighting` as for FolderLock::take. Pure file
// work: on a worker. A cancelled read releases the lock.
Result<ReviewFolder> openReviewFolder(const QString& folder, const QString& who, Examiner examiner = Examiner::first,
                                      const CancelToken& cancel = {}, LockSighting* sighting = nullptr);

// The takes of a folder read again while it is reviewed: the take list, its
// files, and the end of speech of the takes whose file differs from
// `before` (those are read whole). On a worker; cancelled as
// readReviewFolder is.
struct TakesNow {
    TakeList takes;
    QMap<QString, FileStamp> files;
    SpeechEnds ends; // of the takes changed
    QSet<QString> speechAtStart, silent; // among the takes changed
};
Result<TakesNow> readTakesNow(const QString& folder, const QMap<QString, FileStamp>& before,
                              const CancelToken& cancel = {});

} // namespace orvanti
