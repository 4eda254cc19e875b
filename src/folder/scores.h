#pragma once
// The examiner's marks on the takes of a recording folder: the score labels,
// a mark per item (checked onset, score, what was said, note, who and when),
// and scores.csv beside the journal, always written whole; a second examiner
// scoring the same takes blind keeps marks of the same form in
// scores-second.csv. Pure data and file work.
#include "core/result.h"
#include "folder/takelist.h"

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
    // The fingerprint of the take that was marked (TakeEntry::fingerprint);
    // empty in marks of an earlier version, or on a take without one.
    QString takeFingerprint;
    // The cells of the columns this program does not own (an examiner's own
    // column), by the column's name: written back as they were read.
    QMap<QString, QString> others;
    // The line of the marks file the mark was read from; 0 for a new one.
    int line = 0;

    bool scored() const { return !score.isEmpty(); }
    bool empty() const { return !checkedOnsetMs && score.isEmpty() && answer.isEmpty() && note.isEmpty(); }
    // Holds a mark or a cell of the examiner's own columns: a row to keep.
    bool kept() const { return !empty() || !others.isEmpty(); }
};

// Gives `mark` the score `label` (empty: no score). A label that counts as
// correct (`labels`) means the participant said the target word: an empty
// answer becomes `caption`, the take's target. A correct score changed to
// one that is not (or taken away) takes that target with it: an answer that
// is the target is cleared. Any other answer written down stays the
// examiner's.
void giveScore(ScoreMark& mark, const QString& label, const ScoreLabels& labels, const QString& caption);

using ScoreMarks = QMap<QString, ScoreMark>; // by item number

// The mark of `itemno`; null when it has none.
const ScoreMark* markOf(const ScoreMarks& marks, const QString& itemno);

// The take is another than the one that was scored: its score (and checked
// onset) belong to an earlier take, until it is scored again. Told by the
// takes' fingerprints when both the mark and the take have one, so that a
// copy, a restore or a sync that changes the files' times changes nothing;
// else by the time the take was saved, later than the mark's take_saved.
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
// 8601 with the UTC offset. With `fileColumns` (the header of the file as it
// was read, parseScores), its columns keep their order, the columns this
// program does not own among them with each mark's cells (ScoreMark::others),
// and scoreColumns() it lacks follow at the end. A mark's take_fingerprint
// is its own, else, for a mark of an earlier version on the take it was
// made on, the take's.
QByteArray scoresFile(const TakeList& list, const ScoreMarks& marks, const SpeechEnds& ends = {},
                      const QStringList& fileColumns = {});

// The marks in a scores.csv (or scores-second.csv); rows without a checked
// onset, a score, an answer, a note or a cell of a column of the examiner's
// own give none. Item numbers are matched as itemKey gives them (" 1 " is
// 1). A file without the "answer" column (one written before the answer was
// kept) has no answers; empty cells beyond the header at a row's end are
// not counted. Refused with "source:line: reason" for a header without
// "itemno" or one that names a column twice (kind listDuplicateColumn,
// `column` that name: which of its cells counts cannot be told), a row cut
// off, an item twice, an item number that cannot name a file
// (checkItemName), a number or a time that cannot be read: the file is then
// left as it is, and not written over. With `skipped`, only the header is
// refused: a bad row is left out and its reason (ending "; the row is
// skipped") added to `skipped`, for the readers that never write the file
// (the export). `columns`, when given, receives the header's names
// (trimmed; empty for an empty file), for scoresFile.
Result<ScoreMarks> parseScores(const QString& text, const QString& source, QList<Reason>* skipped = nullptr,
                               QStringList* columns = nullptr);

// Reads the marks file of `examiner` in `folder`; a missing file holds no
// marks. The one reader of both examiners' files; `skipped` and `columns`
// as for parseScores.
Result<ScoreMarks> readScores(const QString& folder, Examiner examiner = Examiner::first,
                              QList<Reason>* skipped = nullptr, QStringList* columns = nullptr);

// Refuses a checked onset that lies outside its take (beyond the take's
// length, when the journal gives it) on a take it was made on: kind
// badValue, the marks file `source` and the mark's line named. With
// `skipped`, the checked onset is dropped instead (the voice key's then
// holds) and the reason added there, for the readers that never write the
// file.
Status checkOnsetsWithinTakes(const TakeList& list, ScoreMarks& marks, const QString& source,
                              QList<Reason>* skipped = nullptr);

// Writes `bytes` as the marks file of `examiner` in `folder` whole
// (writeFileAtomic): a kill at any moment leaves the previous version or
// this one.
Status writeScores(const QString& folder, const QByteArray& bytes, Examiner examiner = Examiner::first);

// A number of ms as the study's files write it: one decimal, a dot; empty
// for none.
QString msText(std::optional<double> ms);

} // namespace orvanti
