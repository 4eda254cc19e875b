#pragma once
// How far two examiners agree who scored the same takes blind: the first's
// marks in scores.csv, the second's in scores-second.csv beside it, in the
// same form (readScores with Examiner::second). Pure arithmetic.
#include "core/result.h"
#include "folder/scores.h"
#include "folder/takelist.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvanti {

// One take that both examiners scored, with the onset that holds for each
// (the one they checked, else the voice key's).
struct MarkPair {
    QString first, second; // the labels
    std::optional<double> firstOnsetMs, secondOnsetMs;
};

// The takes of `list` that both scored, in list order. A mark given to an
// earlier take of the item (recorded again since) is no mark of this take.
QList<MarkPair> markPairs(const TakeList& list, const ScoreMarks& first, const ScoreMarks& second);

struct Agreement {
    int both = 0;     // the takes both scored
    int agreed = 0;   // of these, with the same label
    // agreed / both, a share of 0 to 1 (--agreement prints it as a percent);
    // empty when no take was scored by both.
    std::optional<double> share;
    // Cohen's kappa over the labels: (po - pe) / (1 - pe), pe from each
    // examiner's share of each label. Empty when no take was scored by both,
    // and when pe is 1 (both gave one and the same label to every take:
    // agreement by chance alone is then certain, and kappa is undefined;
    // share is 1 then).
    std::optional<double> kappa;
    // Over the takes both scored with an onset for each: how many, the
    // median of |first - second| in ms, and the shares (0 to 1) within 10 ms
    // and within 20 ms (inclusive). Empty when there is none.
    int onsets = 0;
    std::optional<double> medianOnsetDiffMs;
    std::optional<double> within10, within20;
};
Agreement agreementOf(const QList<MarkPair>& pairs);

} // namespace orvanti
