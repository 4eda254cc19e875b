#pragma once
// Praat TextGrids beside the takes: a point tier "onset" and an interval
// tier "response" from the onset to the end of speech, labelled with the
// score. Pure data and file work.
#include "core/cancel.h"
#include "core/result.h"
#include "folder/scores.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanti {

struct TextGridTake {
    double lengthMs = 0;              // the take's length: the TextGrid's span
    std::optional<double> onsetMs;    // empty: no onset (no point, one interval)
    bool onsetChecked = false;        // the point is marked "checked", else "voice_key"
    // The end of speech; empty (or not after the onset): the response runs
    // to the end of the take.
    std::optional<double> endMs;
    QString label;                    // the score's label; empty when not scored
};

// The TextGrid in Praat's long text format, UTF-8 without a byte order mark,
// LF line ends, times in seconds. The "response" tier runs from 0 to the
// length in contiguous intervals: an empty one before the onset, the
// response labelled `label`, an empty one after its end (intervals of no
// length are left out). Without an onset the whole take is one interval
// labelled `label`. The onset is clamped into the take, at most 0.1 ms
// before its end, so that the response keeps a length and its label.
QByteArray textGrid(const TextGridTake& take);

// "w_<itemno>.TextGrid".
QString textGridName(const QString& itemno);

struct TextGridsWritten {
    int written = 0;
    QList<Reason> problems; // one per take not written, naming the file and why
    // The items whose take file is missing: none gets a TextGrid, and one
    // left from an earlier take is removed (those are in `removed`; one that
    // cannot be removed is a problem).
    QStringList missing, removed;
};

// Writes a TextGrid (writeFileAtomic) beside each take of `folder` that is
// there: the onset that holds (checked, else the voice key's), the score
// while it belongs to the take, the end of speech from `ends` where known.
// A take's length comes from the journal, else from its file. A take whose
// item number cannot name a file (checkItemName), or whose file cannot be
// read as a take of this program (checkTakeFile), gets none and is one of
// the problems; nothing is written or removed outside `folder`. Fails when
// the folder cannot be read (readReviewFolder). Once `cancel` is cancelled
// it stops before the next take, failing with kind cancelled; the TextGrids
// written by then stay, each whole.
Result<TextGridsWritten> writeTextGrids(const QString& folder, const SpeechEnds& ends = {}, const CancelToken& cancel = {});

} // namespace orvanti
