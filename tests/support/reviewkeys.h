#pragma once
// The review's keys and the rows of scores.csv they give, one case per
// sequence, for the model's test and the session's alike: a folder of three
// takes (1 with a voice onset, 2 without one, 3 a retake), the keys, and
// scores.csv, the selection and the playbacks asked for afterwards.
#include "study/reviewmodel.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

namespace orvanti::testing {

// Records the three takes in `folder`.
void recordThreeTakes(const QString& folder);
// The rows of scores.csv in `folder` as "itemno|checked_onset_ms|score|naming_latency_ms|rerecorded".
QStringList scoreRowsOnDisk(const QString& folder);

struct Key {
    int key;
    int modifiers = 0;
    double clickMs = -1; // with key 0: a click that sets the onset there
};
// Not keys: a click on the drawing at `ms`, and the list's selection.
inline Key click(double ms) { return {0, 0, ms}; }
inline Key pick(int take) { return {-1, take}; }
struct KeysCase {
    const char* name;
    std::vector<Key> keys;
    QStringList rows; // scores.csv after them; empty: never written
    int selected;     // the take selected at the end
    bool autoAdvance = false;
    bool thirdMissing = false; // w_3.wav deleted before the review
    QStringList plays = {};    // what the Space keys asked to play, "from-to"
};
inline void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

// A playback asked for, as KeysCase::plays writes it.
QString playText(const ReviewModel::PlaySpan& span);

const std::vector<KeysCase>& keysCases();

} // namespace orvanti::testing
