#pragma once
// The examiner's marks on the takes of a recording folder: the score labels,
// a mark per item (checked onset, score, what was said, note, who and when),
// and scores.csv beside the journal, always written whole; a second examiner
// scoring the same takes blind keeps marks of the same form in
// scores-second.csv. Pure data and file work.
#include "core/result.h"
#include "study/takelist.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvanti {

// The labels a score key gives.
inline const QString scoreLabelsFileName = QStringLiteral("score-labels.csv");

struct ScoreLabel {
    int key = 0; // 0-9, the digit key that gives it
    QString label;
    bool correct = false; // counts as a correct answer in the summaries
};

struct ScoreLabels {
    QList<ScoreLabel> labels; // in key order

    // Whether a take scored `label` counts as correct; false for a label
    // that is not one of these.
    bool isCorrect(const QString& label) const;

    // The label of `key`; empty when no label has that key.
    QString labelOf(int key) const;
    // The key of `label`; empty when no label reads so.
    std::optional<int> keyOf(const QString& label) const;
};

// 1 正確, 2 錯誤, 3 自我更正, 0 無反應; only 正確 is correct.
ScoreLabels defaultScoreLabels();

// A labels file: CSV in UTF-8 with the header "key,label" and one row per
// label, the key a digit 0-9, and optionally a third column "correct": 1 for
// a label that counts as a correct answer, 0 or empty for one that does not.
// Without that column only the first label in the keyboard's order (key 1,
// 2, ... 9, then 0) counts as correct, so that a file listing 0 無反應 first
// does not make it the correct one. Refused, with "source:line: reason",
// when a key is not a single digit, a label is empty or a key or a label
// comes twice, a correct cell is neither 1, 0 nor empty, or no label is
// given at all.
Result<ScoreLabels> parseScoreLabels(const QByteArray& bytes, const QString& source);

// The labels for the recording folder `folder`: score-labels.csv in the
// folder itself, else in each folder above it up to the nearest one named
// picrecwav (so that one file there serves every participant), else the
// built-in ones. A labels file that cannot be read or is refused is a
// failure: scoring with other labels than the examiner set would be wrong.
Result<ScoreLabels> readScoreLabels(const QString& folder);

inline const QString scoresFileName = QStringLiteral("scores.csv");
inline const QString secondScoresFileName = QStringLiteral("scores-second.csv");

// Whose marks: the examiner of the study (scores.csv), or a second one who
// scores the same takes blind for the agreement of the two
// (scores-second.csv), never seeing the first one's marks.
enum class Examiner { first, second };

// scores.csv or scores-second.csv.
QString scoresFileNameOf(Examiner examiner);
// The scoring lock each examiner holds a folder with (FolderLock::take):
// scoring.lock, or scoring-second.lock for the second examiner. Each lock
// guards its own marks file only, so that the two can score a folder at the
// same time (each in a window of their own) but never two windows one file.
QString scoringLockFileNameOf(Examiner examiner);

// The examiner's mark on the take of one item.
struct ScoreMark {
    QString itemno;
    std::optional<double> checkedOnsetMs; // within the take; empty: the voice key's stands
    QString score;            // the label; empty: not scored
    QString answer;           // what the participant said; empty: not written down
    QString note;
    QDateTime checkedAt;      // the last change
    QString checkedBy;
    // When the take that was marked was saved (TakeEntry::recorded). A take
    // saved later is one recorded again after it was marked.
    QDateTime takeSaved;

    bool scored() const { return !score.isEmpty(); }
    bool empty() const { return !checkedOnsetMs && score.isEmpty() && answer.isEmpty() && note.isEmpty(); }
};

// Gives `mark` the score `label`. A label that counts as correct (`labels`)
// means the participant said the target word: an empty answer becomes
// `caption`, the take's target. Any other label, and an answer already
// written down, leave the answer to the examiner.
void giveScore(ScoreMark& mark, const QString& label, const ScoreLabels& labels, const QString& caption);

using ScoreMarks = QMap<QString, ScoreMark>; // by item number

// The mark of `itemno`; null when it has none.
const ScoreMark* markOf(const ScoreMarks& marks, const QString& itemno);

// The take was saved after it was scored: its score (and checked onset)
// belong to an earlier take, until it is scored again.
bool reRecordedAfterScoring(const TakeEntry& take, const ScoreMark& mark);

// The onset that holds for `take`: the checked one when the mark belongs to
// this take, else the voice key's. `checked` tells which.
std::optional<double> effectiveOnsetMs(const TakeEntry& take, const ScoreMark* mark, bool* checked = nullptr);

// end - onset, when both are known and the end lies after the onset.
std::optional<double> responseDurationMs(std::optional<double> onsetMs, std::optional<double> endMs);

// The end of speech of each take by item number, in ms from the take's
// start (the voice key's, findSpeechEnds); a take without one has no
// duration.
using SpeechEnds = QMap<QString, double>;

// The end of speech of `itemno`; empty when unknown.
std::optional<double> speechEndOf(const SpeechEnds& ends, const QString& itemno);

// The columns of scores.csv, in order.
QStringList scoreColumns();

// scores.csv for the takes of `list` and the `marks`: a header, a row per
// take in list order (marked or not), then a row per mark whose item has no
// take in the list any more, so that no mark is ever dropped. UTF-8 with a
// byte order mark, CRLF, numbers with a dot and one decimal, times in ISO
// 8601 with the UTC offset.
QByteArray scoresFile(const TakeList& list, const ScoreMarks& marks, const SpeechEnds& ends = {});

// The marks in a scores.csv (or scores-second.csv); rows without a checked
// onset, a score, an answer or a note give none. A file without the
// "answer" column (one written before the answer was kept) has no answers;
// empty cells beyond the header at a row's end are not counted. Refused
// with "source:line: reason" for a header without "itemno", a row cut off,
// an item twice, an item number that cannot name a file (checkItemName), a
// number or a time that cannot be read: the file is then left as it is, and
// not written over. With `skipped`, only a header without "itemno" is
// refused: a bad row is left out and its reason (ending "; the row is
// skipped") added to `skipped`, for the readers that never write the file
// (the export).
Result<ScoreMarks> parseScores(const QString& text, const QString& source, QList<Reason>* skipped = nullptr);

// Reads the marks file of `examiner` in `folder`; a missing file holds no
// marks. The one reader of both examiners' files; `skipped` as for
// parseScores.
Result<ScoreMarks> readScores(const QString& folder, Examiner examiner = Examiner::first,
                              QList<Reason>* skipped = nullptr);

// Writes `bytes` as the marks file of `examiner` in `folder` whole
// (writeFileAtomic): a kill at any moment leaves the previous version or
// this one.
Status writeScores(const QString& folder, const QByteArray& bytes, Examiner examiner = Examiner::first);

// A number of ms as the study's files write it: one decimal, a dot; empty
// for none.
QString msText(std::optional<double> ms);

} // namespace orvanti
