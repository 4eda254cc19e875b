/*
 * Reads, applies and writes the scores examiners give to takes, one CSV file per examiner in a
 * recording folder. Label files are parsed into ScoreLabels, which decide what counts as correct
 * when giveScore changes a mark. readScores turns a file into marks by its header, and scoresFile
 * joins marks, takes and speech ends back into rows, carrying along columns the program does not
 * own. Whether a take was recorded again after its mark was made is decided in
 * reRecordedAfterScoring alone; the onset, latency and duration written all follow from it.
 * Readers report faults as a Reason with file, line and column, and can skip bad rows when the
 * caller passes a list for them.
 */
#include "folder/scores.h"

#include "storage/atomicfile.h"
#include "folder/itemfile.h"
#include "storage/csv.h"
#include "storage/folderlock.h"
#include "storage/localtime.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace orvanti {
namespace {

QString where(const QString& source, int line) { return QStringLiteral("%1:%2: ").arg(source).arg(line); }

} // namespace

// One decimal with a dot, whatever the system's locale: 620.46 gives "620.5". No value gives an
// empty cell, which stays distinct from "0.0".
QString msText(std::optional<double> ms) { return ms ? QString::number(*ms, 'f', 1) : QString(); }

// Empty for a key without a label. parseScoreLabels relies on this to find a key given twice,
// which works because it refuses empty labels first.
QString ScoreLabels::labelOf(int key) const
{
    for (const ScoreLabel& l : labels)
        if (l.key == key)
            return l.label;
    return {};
}

std::optional<int> ScoreLabels::keyOf(const QString& label) const
{
    for (const ScoreLabel& l : labels)
        if (l.label == label)
            return l.key;
    return std::nullopt;
}

// A label that is not in the list counts as not correct, and so does the empty label of an
// unscored mark.
bool ScoreLabels::isCorrect(const QString& label) const
{
    for (const ScoreLabel& l : labels)
        if (l.label == label)
            return l.correct;
    return false;
}

ScoreLabels defaultScoreLabels()
{
    return {{{0, QStringLiteral(u"無反應")}, {1, QStringLiteral(u"正確"), true}, {2, QStringLiteral(u"錯誤")},
             {3, QStringLiteral(u"自我更正")}}};
}

namespace {

// A failure of a study file's content, at `line` of `source` (0: the file).
Reason fault(ReasonKind kind, const QString& source, int line, const QString& english, const QString& column = {},
             const QStringList& args = {})
{
    Reason r = Reason::of(kind, source, line > 0 ? where(source, line) + english : source + QStringLiteral(": ") + english);
    r.line = line;
    r.column = column;
    r.args = args;
    return r;
}

} // namespace

Result<ScoreLabels> parseScoreLabels(const QByteArray& bytes, const QString& source)
{
    using R = Result<ScoreLabels>;
    const auto text = csv::decodeUtf8(bytes, source);
    if (!text)
        return R::fail(text.reason());
    const QList<csv::Record> records = csv::split(text.value());
    if (records.isEmpty())
        return R::fail(fault(ReasonKind::badHeader, source, 0,
                             QStringLiteral("the file is empty; it needs the header \"key,label\" and a row per label"), {},
                             {QStringLiteral("key,label")}));
    const QStringList header = records.front().fields;
    if (header.size() < 2 || header.at(0).trimmed() != QStringLiteral("key") || header.at(1).trimmed() != QStringLiteral("label"))
        return R::fail(fault(ReasonKind::badHeader, source, records.front().line,
                             QStringLiteral("the header must be \"key,label\""), {}, {QStringLiteral("key,label")}));
    // A third column counts only under the exact name "correct". Under another name the rows are
    // still held to two cells, so anything written in that column is refused below as an extra
    // cell.
    const bool saysCorrect = header.size() > 2 && header.at(2).trimmed() == QStringLiteral("correct");
    const qsizetype cells = saysCorrect ? 3 : 2;
    ScoreLabels out;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const csv::Record& r = records.at(i);
        // value() gives an empty string for a cell the row lacks, so a short row ends in the key
        // or label refusal below rather than reading past its fields.
        const QString key = r.fields.value(0).trimmed();
        const QString label = r.fields.value(1).trimmed();
        // isDigit() also accepts the digits of other scripts, such as the full-width five
        // (U+FF15). The upper bound leaves only ASCII 0-9, which the subtraction of '0' below
        // depends on.
        if (key.size() != 1 || !key.at(0).isDigit() || key.at(0).unicode() > u'9')
            return R::fail(fault(ReasonKind::badValue, source, r.line,
                                 QStringLiteral("the key \"%1\" is not one digit 0-9").arg(key), QStringLiteral("key"), {key}));
        if (label.isEmpty())
            return R::fail(fault(ReasonKind::missingValue, source, r.line,
                                 QStringLiteral("the label of key %1 is empty").arg(key), QStringLiteral("label")));
        const int k = key.at(0).unicode() - u'0';
        if (!out.labelOf(k).isEmpty())
            return R::fail(fault(ReasonKind::duplicateRow, source, r.line, QStringLiteral("the key %1 comes twice").arg(k),
                                 QStringLiteral("key"), {QString::number(k)}));
        // Labels must be unique because a mark stores the label's text, not its key: with one text
        // under two keys, keyOf and isCorrect could only answer for the first.
        if (out.keyOf(label))
            return R::fail(fault(ReasonKind::duplicateRow, source, r.line,
                                 QStringLiteral("the label \"%1\" comes twice").arg(label), QStringLiteral("label"), {label}));
        // Empty cells past the expected ones are let through, so a row padded with commas still
        // reads; only a cell with text in it is refused.
        for (qsizetype f = cells; f < r.fields.size(); ++f)
            if (!r.fields.at(f).trimmed().isEmpty())
                return R::fail(fault(ReasonKind::extraCells, source, r.line,
                                     saysCorrect ? QStringLiteral("a row holds a key, a label and whether it is correct only")
                                                 : QStringLiteral("a row holds a key and a label only")));
        const QString correct = saysCorrect ? r.fields.value(2).trimmed() : QString();
        if (!correct.isEmpty() && correct != QStringLiteral("0") && correct != QStringLiteral("1"))
            return R::fail(fault(ReasonKind::badValue, source, r.line,
                                 QStringLiteral("the correct cell \"%1\" of key %2 is neither 1, 0 nor empty").arg(correct).arg(k),
                                 QStringLiteral("correct"), {correct}));
        out.labels << ScoreLabel{k, label, correct == QStringLiteral("1")};
    }
    if (out.labels.isEmpty())
        return R::fail(fault(ReasonKind::missingValue, source, 0, QStringLiteral("no label is given"), QStringLiteral("label")));
    // Sorted by key, so the order of the rows in the file has no effect on the result.
    std::sort(out.labels.begin(), out.labels.end(), [](const ScoreLabel& a, const ScoreLabel& b) { return a.key < b.key; });
    if (!saysCorrect) {
        // Key 1 comes first on the keyboard, 0 last.
        const auto first = std::min_element(out.labels.begin(), out.labels.end(), [](const ScoreLabel& a, const ScoreLabel& b) {
            // Maps 1 to 0, 2 to 1, 9 to 8 and 0 to 9. With the keys 0, 2 and 3 these are 9, 1 and
            // 2, so key 2 becomes the correct one.
            return (a.key + 9) % 10 < (b.key + 9) % 10;
        });
        // Always points at a label, since an empty list was refused above. This default holds only
        // for a file without a "correct" column; one that has the column and marks nothing leaves
        // no label correct.
        first->correct = true;
    }
    return R::ok(out);
}

Result<ScoreLabels> readScoreLabels(const QString& folder)
{
    using R = Result<ScoreLabels>;
    // Made absolute so that a relative folder can be climbed by its real parent names.
    QDir dir(QDir(folder).absolutePath());
    // The folders to look in: this one, and those above it up to picrecwav.
    QStringList candidates{dir.path()};
    // From picrecwav/P01/S1 this collects S1, P01 and picrecwav, in that order, so the labels
    // nearest to the takes are tried first.
    for (QDir up = dir; up.dirName() != wavpath && up.cdUp();)
        candidates << up.path();
    // The climb ended at the root without meeting the recordings' folder, so the folders above are
    // unrelated and only the given one is searched.
    if (QDir(candidates.back()).dirName() != wavpath)
        candidates = QStringList{dir.path()};
    // The first label file found decides alone: files are not merged, and one that cannot be read
    // or parsed fails the call instead of giving way to the next folder or to the defaults.
    for (const QString& place : candidates) {
        const QString path = place + u'/' + scoreLabelsFileName;
        auto bytes = csv::readSmallFile(path, "score labels");
        if (!bytes)
            return R::fail(bytes.reason());
        if (bytes.value())
            return parseScoreLabels(*bytes.value(), path);
    }
    return R::ok(defaultScoreLabels());
}

QString scoresFileNameOf(Examiner examiner)
{
    return examiner == Examiner::second ? secondScoresFileName : scoresFileName;
}

// Goes with scoresFileNameOf: each examiner has a scores file and a lock file of their own, so a
// change to one mapping needs a look at the other.
QString scoringLockFileNameOf(Examiner examiner)
{
    return examiner == Examiner::second ? QStringLiteral("scoring-second.lock") : lockFileName;
}

// With the caption "cat", a correct score fills an empty answer with "cat", and changing it to a
// wrong one clears "cat" again. An answer such as "dog" stays through both changes, because it
// differs from the target.
void giveScore(ScoreMark& mark, const QString& label, const ScoreLabels& labels, const QString& caption)
{
    // The target a correct score wrote goes with it: a score of another
    // kind (or none) leaves no answer the participant did not give.
    const bool wasCorrect = mark.scored() && labels.isCorrect(mark.score);
    const QString target = caption.trimmed();
    if (wasCorrect && !labels.isCorrect(label) && !target.isEmpty() && mark.answer.trimmed() == target)
        mark.answer.clear();
    // Replaced only now, since the test for clearing the answer needs the old score. Filling comes
    // last, so it sees the answer as the clearing left it.
    mark.score = label;
    if (labels.isCorrect(label) && mark.answer.trimmed().isEmpty())
        mark.answer = target;
}

// True when the mark belongs to an earlier take of the item than the one there now. Fingerprints
// decide when both sides have one, as they depend on the samples and not on file times; otherwise
// the save times do. When neither pair is complete the mark is taken to fit the take.
bool reRecordedAfterScoring(const TakeEntry& take, const ScoreMark& mark)
{
    if (mark.empty())
        return false;
    if (!mark.takeFingerprint.isEmpty() && !take.fingerprint.isEmpty())
        return mark.takeFingerprint != take.fingerprint;
    if (!mark.takeSaved.isValid() || !take.recorded.isValid())
        return false;
    // Compared as instants, so differing UTC offsets do not matter. Equal times mean the same
    // take; only a later recording outdates the mark.
    return take.recorded.toMSecsSinceEpoch() > mark.takeSaved.toMSecsSinceEpoch();
}

// The examiner's onset wins over the voice key's unless the take was recorded again since, as an
// onset measured in another recording says nothing about this one. `checked` tells the caller
// which was used; the result is empty when the voice key found none either.
std::optional<double> effectiveOnsetMs(const TakeEntry& take, const ScoreMark* mark, bool* checked)
{
    const bool useMark = mark && mark->checkedOnsetMs && !reRecordedAfterScoring(take, *mark);
    if (checked)
        *checked = useMark;
    return useMark ? mark->checkedOnsetMs : take.voiceOnsetMs;
}

// An onset of 620 and an end of 1100 give 480 ms. When a checked onset is moved to 1150, behind
// that end, there is no duration rather than one of -50.
std::optional<double> responseDurationMs(std::optional<double> onsetMs, std::optional<double> endMs)
{
    if (!onsetMs || !endMs || *endMs <= *onsetMs)
        return std::nullopt;
    return *endMs - *onsetMs;
}

// The pointer reaches into `marks` itself, so it must not be kept past a change to them.
const ScoreMark* markOf(const ScoreMarks& marks, const QString& itemno)
{
    const auto found = marks.constFind(itemno);
    return found == marks.constEnd() ? nullptr : &*found;
}

std::optional<double> speechEndOf(const SpeechEnds& ends, const QString& itemno)
{
    const auto found = ends.constFind(itemno);
    return found == ends.constEnd() ? std::nullopt : std::optional<double>(*found);
}

// The order here is a contract with scoresFile: ownCells pairs these names with values by position
// alone. A name added, moved or removed needs the same change in both value lists there. Reading
// goes by name and does not depend on the order.
QStringList scoreColumns()
{
    return {QStringLiteral("participant"),      QStringLiteral("session"),       QStringLiteral("itemno"),
            QStringLiteral("caption"),          QStringLiteral("file"),          QStringLiteral("voice_onset_ms"),
            QStringLiteral("checked_onset_ms"), QStringLiteral("naming_latency_ms"), QStringLiteral("duration_ms"),
            QStringLiteral("score"),            QStringLiteral("note"),          QStringLiteral("checked_at"),
            QStringLiteral("checked_by"),       QStringLiteral("take_saved"),    QStringLiteral("rerecorded_after_scoring"),
            QStringLiteral("answer"),           QStringLiteral("speech_at_start"), QStringLiteral("silent"),
            QStringLiteral("take_fingerprint")};
}

namespace {

// The columns a scores.csv is written with: those of the file read
// (`fileColumns`, in its order; unnamed ones are dropped), then those of
// scoreColumns() it lacks.
QStringList writtenColumns(const QStringList& fileColumns)
{
    // A file with the columns itemno, remark and score keeps those three in place and gets the
    // program's remaining ones behind them, so columns an examiner added or moved survive a save.
    QStringList out;
    for (const QString& name : fileColumns)
        if (!name.trimmed().isEmpty())
            out << name.trimmed();
    for (const QString& own : scoreColumns())
        if (!out.contains(own))
            out << own;
    return out;
}

// One row: the program's cells by column, the others from the mark.
QByteArray scoresLine(const QStringList& columns, const QHash<QString, QString>& own, const ScoreMark* mark)
{
    QStringList fields;
    fields.reserve(columns.size());
    for (const QString& column : columns) {
        // A column of the program takes its own cell even when that is empty; only other columns
        // look into the mark's `others`. Each column yields exactly one field, which keeps the
        // cells under their names.
        const auto found = own.constFind(column);
        fields << (found != own.constEnd() ? *found : mark ? mark->others.value(column) : QString());
    }
    return csv::line(fields);
}

QHash<QString, QString> ownCells(const QStringList& values)
{
    QHash<QString, QString> cells;
    const QStringList names = scoreColumns();
    // value() fills a list that is too short with empty cells at its end, so a forgotten value
    // shows up as shifted columns, not as an error.
    for (qsizetype i = 0; i < names.size(); ++i)
        cells.insert(names.at(i), values.value(i));
    return cells;
}

} // namespace

// Builds the whole file: first a row per take in the list's order, scored or not, then the marks
// whose item has no take in the list. `fileColumns` should be the names parseScores gave back for
// the file being replaced; without them, cells in columns the program does not own are not
// written.
QByteArray scoresFile(const TakeList& list, const ScoreMarks& marks, const SpeechEnds& ends, const QStringList& fileColumns)
{
    const QStringList columns = writtenColumns(fileColumns);
    QByteArray out = QByteArrayLiteral("\xEF\xBB\xBF") + csv::line(columns);
    QSet<QString> written;
    for (const TakeEntry& take : list.takes) {
        const ScoreMark* mark = markOf(marks, take.itemno);
        // Latency and duration are both counted from this onset, while the voice key's and the
        // examiner's own values are written unchanged in their two columns.
        const std::optional<double> onset = effectiveOnsetMs(take, mark);
        const std::optional<double> endMs = speechEndOf(ends, take.itemno);
        // An outdated mark keeps its score and is flagged in its row. It is not given the new
        // take's fingerprint, which would make it look as if it had been made on that take.
        const bool again = mark && reRecordedAfterScoring(take, *mark);
        // A mark of an earlier version learns the fingerprint of the take it
        // was made on.
        const QString fingerprint = !mark ? QString()
            : !mark->takeFingerprint.isEmpty() ? mark->takeFingerprint
            : !mark->empty() && !again ? take.fingerprint
                                       : QString();
        out += scoresLine(columns,
                          ownCells({list.participant, list.session, take.itemno, take.caption, take.file,
                                    msText(take.voiceOnsetMs), mark ? msText(mark->checkedOnsetMs) : QString(),
                                    msText(take.latencyMs(onset)), msText(responseDurationMs(onset, endMs)),
                                    mark ? mark->score : QString(), mark ? mark->note : QString(),
                                    mark ? localTimeText(mark->checkedAt) : QString(), mark ? mark->checkedBy : QString(),
                                    mark ? localTimeText(mark->takeSaved) : QString(),
                                    again ? QStringLiteral("1") : QStringLiteral("0"), mark ? mark->answer : QString(),
                                    take.speechAtStart ? QStringLiteral("1") : QStringLiteral("0"),
                                    take.silent ? QStringLiteral("1") : QStringLiteral("0"), fingerprint}),
                          mark);
        written.insert(take.itemno);
    }
    // Marks of items without a take are written too, so that scoring work is not lost when a take
    // is absent from the list. Their cells about the take stay empty, and with no take to compare,
    // the re-recorded flag is "0".
    for (const ScoreMark& mark : marks) {
        if (written.contains(mark.itemno) || !mark.kept())
            continue;
        out += scoresLine(columns,
                          ownCells({list.participant, list.session, mark.itemno, {}, {}, {}, msText(mark.checkedOnsetMs),
                                    {}, {}, mark.score, mark.note, localTimeText(mark.checkedAt), mark.checkedBy,
                                    localTimeText(mark.takeSaved), QStringLiteral("0"), mark.answer, {}, {},
                                    mark.takeFingerprint}),
                          &mark);
    }
    return out;
}

namespace {

// The names of a marks file's header, trimmed. A byte order mark inside a
// name (files joined one after another) is no part of it.
QStringList scoresHeaderNames(const QStringList& header)
{
    QStringList names;
    for (const QString& name : header) {
        QString clean = name.trimmed();
        while (clean.startsWith(QChar(0xFEFF)))
            clean = clean.mid(1).trimmed();
        names << clean;
    }
    return names;
}

// Why a marks file's header (its `names`, on `line`) cannot be read: a
// column named twice, so that which of its cells counts cannot be told, or
// no item number. Nothing when it can be.
std::optional<Reason> scoresHeaderFault(const QStringList& names, const QString& source, int line)
{
    // indexOf gives the first place of a name, so a differing index means a repeat. Unnamed
    // columns may repeat, as nothing is read from them.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!names.at(i).isEmpty() && names.indexOf(names.at(i)) != i)
            return fault(ReasonKind::listDuplicateColumn, source, line,
                         QStringLiteral("the header names \"%1\" twice, so which of its cells counts cannot be "
                                        "told; the file is left as it is")
                             .arg(names.at(i)),
                         names.at(i));
    if (!names.contains(QStringLiteral("itemno")))
        return fault(ReasonKind::badHeader, source, line, QStringLiteral("the header names no \"itemno\""), {},
                     {QStringLiteral("itemno,…")});
    return std::nullopt;
}

// Reads the rows of one marks file into marks, by its header.
class MarkRows {
public:
    // `names` are the cleaned header names and `width` the header's number of cells. Columns that
    // are not the program's are remembered by index as well as name, so that markOf can carry
    // their cells over.
    MarkRows(const QStringList& names, qsizetype width, const QString& source)
        : col_(names), width_(width), source_(source)
    {
        // The columns this program does not own, by their place in the header.
        const QStringList own = scoreColumns();
        for (qsizetype i = 0; i < names.size(); ++i)
            if (!names.at(i).isEmpty() && !own.contains(names.at(i)))
                foreign_.append({i, names.at(i)});
    }

    // The mark of row `r`, or why it cannot be read; `marks`: those of the
    // rows before it.
    Result<ScoreMark> markOf(const csv::Record& r, const ScoreMarks& marks) const
    {
        using M = Result<ScoreMark>;
        const qsizetype width = csv::significantWidth(r.fields, width_);
        // Checked before any cell is used: in a row cut short, a missing checked onset or note
        // would otherwise read as one left empty, and the next save would make that loss
        // permanent.
        if (!r.ended || width != width_)
            return M::fail(fault(ReasonKind::rowCut, source_, r.line,
                                 QStringLiteral("the row is cut off (%1 of %2 fields)").arg(width).arg(width_)));
        ScoreMark mark;
        mark.line = r.line;
        if (Status item = readItem(r, mark); !item)
            return M::fail(item.reason());
        if (Status onset = readCheckedOnset(r, mark); !onset)
            return M::fail(onset.reason());
        mark.score = get(r, "score");
        mark.answer = get(r, "answer");
        mark.note = get(r, "note");
        mark.checkedBy = get(r, "checked_by");
        // Brought to the lowercase form pcmFingerprint writes, because reRecordedAfterScoring
        // compares the two texts exactly; a capital letter would otherwise make the take look
        // recorded again.
        mark.takeFingerprint = get(r, "take_fingerprint").trimmed().toLower();
        // Empty cells are not stored, as scoresLine writes an empty cell for a name missing from
        // `others` anyway.
        for (const auto& [index, name] : foreign_)
            if (const QString cell = r.fields.value(index); !cell.isEmpty())
                mark.others.insert(name, cell);
        if (Status times = readTimes(r, mark); !times)
            return M::fail(times.reason());
        // Tested against the kept rows before this one, so when bad rows are skipped the first
        // mark of an item stands and later ones are reported. A row with nothing to keep is no
        // duplicate.
        if (mark.kept() && marks.contains(mark.itemno))
            return M::fail(fault(ReasonKind::duplicateRow, source_, r.line,
                                 QStringLiteral("the item \"%1\" comes twice").arg(mark.itemno), QStringLiteral("itemno"),
                                 {mark.itemno}));
        return M::ok(mark);
    }

private:
    QString get(const csv::Record& r, const char* name) const { return col_.get(r.fields, name); }

    // The row's item, which must be able to name a file: marks are matched
    // to takes by item number, which names the take's files, and one that
    // cannot name a file is no take's.
    Status readItem(const csv::Record& r, ScoreMark& mark) const
    {
        mark.itemno = itemKey(get(r, "itemno"));
        if (mark.itemno.isEmpty())
            return Status::fail(fault(ReasonKind::missingValue, source_, r.line, QStringLiteral("the row names no item"),
                                      QStringLiteral("itemno")));
        // The name check knows nothing of the file, so its reason is completed here with the
        // source and line, like the other faults of a row.
        if (const Status name = checkItemName(mark.itemno); !name) {
            Reason why = name.reason();
            why.file = source_;
            why.line = r.line;
            why.english = where(source_, r.line) + why.english;
            return Status::fail(why);
        }
        return Status::ok();
    }

    // The checked onset, ms: empty, or a number of at least 0.
    Status readCheckedOnset(const csv::Record& r, ScoreMark& mark) const
    {
        const QString onset = get(r, "checked_onset_ms").trimmed();
        if (onset.isEmpty())
            return Status::ok();
        bool ok = false;
        const double ms = onset.toDouble(&ok);
        if (!ok || !std::isfinite(ms) || ms < 0)
            return Status::fail(fault(ReasonKind::badValue, source_, r.line,
                                      QStringLiteral("the checked onset \"%1\" is no number of ms").arg(onset),
                                      QStringLiteral("checked_onset_ms"), {onset}));
        mark.checkedOnsetMs = ms;
        return Status::ok();
    }

    // When the mark was made and when its take was saved: empty, or a time
    // as localTimeText writes it.
    Status readTimes(const csv::Record& r, ScoreMark& mark) const
    {
        // Each column name is paired with the address of the field it fills, so both times follow
        // the same rules. A time that cannot be read fails the row, and the half-filled mark is
        // dropped with it.
        for (const auto& [name, time] : {std::pair{"checked_at", &mark.checkedAt}, std::pair{"take_saved", &mark.takeSaved}}) {
            const QString t = get(r, name).trimmed();
            if (t.isEmpty())
                continue;
            *time = QDateTime::fromString(t, Qt::ISODateWithMs);
            if (!time->isValid())
                return Status::fail(fault(ReasonKind::badValue, source_, r.line,
                                          QStringLiteral("the time \"%1\" in %2 cannot be read").arg(t, QLatin1String(name)),
                                          QLatin1String(name), {t}));
        }
        return Status::ok();
    }

    csv::Columns col_;
    qsizetype width_; // the header's cells
    QString source_;
    QList<std::pair<qsizetype, QString>> foreign_;
};

} // namespace

// `skipped` chooses how strict the reading is. Without it the first bad row fails the whole text;
// with it each bad row is reported there and the others are kept. A faulty header fails either
// way, since no cell could be placed.
Result<ScoreMarks> parseScores(const QString& text, const QString& source, QList<Reason>* skipped, QStringList* columns)
{
    using R = Result<ScoreMarks>;
    ScoreMarks marks;
    // Cleared before anything can fail and filled only once the header is accepted, so names of an
    // earlier call never remain after a refusal.
    if (columns)
        columns->clear();
    const csv::Table table = csv::readTable(text);
    // A text without a header is no fault: it simply holds no marks.
    if (table.header.isEmpty())
        return R::ok(marks);
    const QStringList names = scoresHeaderNames(table.header);
    if (auto refused = scoresHeaderFault(names, source, table.headerLine))
        return R::fail(std::move(*refused));
    if (columns)
        *columns = names;
    const MarkRows rows(names, table.header.size(), source);
    for (const csv::Record& r : table.rows) {
        auto mark = rows.markOf(r, marks);
        if (!mark) {
            if (!skipped)
                return R::fail(mark.reason());
            Reason why = mark.reason();
            why.english += QStringLiteral("; the row is skipped");
            *skipped << why;
            continue;
        }
        // Rows without anything to keep, such as those written for takes not yet scored, are still
        // checked but give no mark.
        if (mark.value().kept())
            marks.insert(mark.value().itemno, mark.value());
    }
    return R::ok(marks);
}

// A file that does not exist gives no marks and succeeds, as nothing has been scored yet;
// `columns` is then left as it was passed. A file that cannot be read or decoded is a failure, so
// that it is not mistaken for an empty one.
Result<ScoreMarks> readScores(const QString& folder, Examiner examiner, QList<Reason>* skipped, QStringList* columns)
{
    using R = Result<ScoreMarks>;
    const QString path = folder + u'/' + scoresFileNameOf(examiner);
    auto bytes = csv::readSmallFile(path, examiner == Examiner::second ? "second examiner's scores" : "scores");
    if (!bytes)
        return R::fail(bytes.reason());
    if (!bytes.value())
        return R::ok(ScoreMarks{});
    const auto text = csv::decodeUtf8(*bytes.value(), path);
    if (!text)
        return R::fail(text.reason());
    return parseScores(text.value(), path, skipped, columns);
}

// Needs the takes as well as the marks, so it is a step of its own after readScores. Marks without
// a take, without a checked onset or made on an earlier recording are passed over, as there is no
// matching length to hold them against.
Status checkOnsetsWithinTakes(const TakeList& list, ScoreMarks& marks, const QString& source, QList<Reason>* skipped)
{
    for (const TakeEntry& take : list.takes) {
        const auto found = marks.find(take.itemno);
        if (found == marks.end() || !found->checkedOnsetMs || reRecordedAfterScoring(take, *found))
            continue;
        // For a take of 1500.07 ms the limit is 1500.0: an onset of 1500.0 passes and 1500.1 does
        // not. A take of unknown length is not judged.
        const auto length = take.lengthMs();
        // Onsets are kept to 0.1 ms within the take (ReviewModel::setOnsetMs).
        if (!length || *found->checkedOnsetMs <= std::floor(*length * 10) / 10)
            continue;
        const QString onset = msText(found->checkedOnsetMs);
        Reason why = fault(ReasonKind::badValue, source, found->line,
                           QStringLiteral("the checked onset %1 ms of item \"%2\" lies outside its take, which is %3 ms long")
                               .arg(onset, take.itemno, msText(length)),
                           QStringLiteral("checked_onset_ms"), {onset});
        // Without `skipped` the first onset outside its take fails the call and `marks` stays
        // unchanged.
        if (!skipped)
            return Status::fail(why);
        why.english += QStringLiteral("; the checked onset is left out");
        *skipped << why;
        // Only the onset goes; the score, answer and note stay, and effectiveOnsetMs falls back to
        // the voice key's value.
        found->checkedOnsetMs.reset();
    }
    return Status::ok();
}

// Replaces the examiner's whole file, so `bytes` must be the complete content that scoresFile
// builds, not just the changed rows.
Status writeScores(const QString& folder, const QByteArray& bytes, Examiner examiner)
{
    return writeFileAtomic(folder + u'/' + scoresFileNameOf(examiner), bytes);
}

} // namespace orvanti
