#pragma once
// The recording folders of a study: where they are below picrecwav/, as the
// review's picker lists them, and where a recording folder's study keeps its
// pictures. Pure file work: on a worker.
#include "core/result.h"
#include "folder/scores.h"

#include <QList>
#include <QString>

namespace orvanti {

// The recording folders under `wavFolder` (picrecwav/): itself and the
// participants' and sessions' folders below it (never replaced/) that hold
// a journal or a take, in no particular order.
QStringList recordingFolders(const QString& wavFolder);

// Compares text as people sort codes: runs of digits by their value.
int naturalCompare(const QString& a, const QString& b);

// The test folder that holds `recordingFolder` (picrecwav/ itself or a
// participant's or session's folder below it): the folder above the
// nearest picrecwav, made absolute. Empty when no folder above is named so.
QString testFolderOf(const QString& recordingFolder);

// The folder the pictures of `recordingFolder` are in: pic/ of its test
// folder; empty when it has none.
QString pictureFolderOf(const QString& recordingFolder);

// picrecwav/ of the study `folder` belongs to (the nearest one above it or
// itself); else `folder` itself.
QString studyRootOf(const QString& folder);

struct PickedFolder {
    QString path;   // absolute
    QString label;  // below picrecwav/: "P01", "P01/S2"; "picrecwav" for itself
    int scored = 0; // takes scored
    int total = 0;  // takes whose file is there
};

// The recording folders under `root` with their counts of `examiner`'s
// marks (a second examiner counts only their own, scores-second.csv),
// ordered by label as people sort codes (P2 before P10). Fails when a
// folder's journal or marks cannot be read.
Result<QList<PickedFolder>> studyFolders(const QString& root, Examiner examiner = Examiner::first);

// `folder` holds no take of its own but participants' folders that do: the
// review opens it on the picker.
bool holdsOnlyParticipants(const QString& folder);

} // namespace orvanti
