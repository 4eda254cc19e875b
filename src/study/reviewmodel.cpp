/*
 * Holds the state of one scoring session and turns keys and edits into changed marks and bytes to
 * write. An edit goes through mayEdit(), which sets the refusal, then remember() for undo,
 * editMark() to get the mark, and changed(), which stamps it, raises the generation and calls
 * save(). The order matters: each step reads what the one before left, and all work on the
 * selected take. The writer's reports come back by generation number and decide which marks count
 * as unsaved. Takes re-read from disk enter through takesChanged(), after which edits of a changed
 * selected take wait for takeShown().
 */
#include "study/reviewmodel.h"

#include "study/reviewdrawing.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace orvanti {

ReviewModel::ReviewModel(ReviewFolder folder, Save save, std::function<QDateTime()> now)
    : data_(std::move(folder)), save_(std::move(save)), now_(std::move(now))
{
    if (count() > 0)
        selected_ = 0;
}

bool ReviewModel::select(int i)
{
    if (i < 0 || i >= count())
        return false;
    if (i != selected_)
        changedUnderView_ = false; // the view draws the take as it is now
    selected_ = i;
    return true;
}

// Drops this model's share of the lock as well as refusing edits: mayEdit() and retrySave() both
// look at readOnly, so nothing more is handed to the writer.
void ReviewModel::lockLost(const Reason& why)
{
    data_.readOnly = why;
    data_.lock.reset();
}

namespace {

// Decides, together with the file stamp, whether takesChanged() reports a take. A field left out
// of this comparison can change without the view hearing of it.
bool sameTake(const TakeEntry& a, const TakeEntry& b)
{
    return a.file == b.file && a.recorded == b.recorded && a.missing == b.missing && a.inJournal == b.inJournal
        && a.voiceOnsetMs == b.voiceOnsetMs && a.frames == b.frames && a.position == b.position && a.retake == b.retake
        && a.fingerprint == b.fingerprint;
}

} // namespace

ReviewModel::Changes ReviewModel::takesChanged(TakesNow now)
{
    Changes out;
    // Points into data_.takes, so that list must not be replaced until the comparison below is
    // done.
    QMap<QString, const TakeEntry*> before;
    for (const TakeEntry& t : data_.takes.takes)
        before.insert(t.itemno, &t);
    for (const TakeEntry& t : now.takes.takes) {
        // Takes the entry out of the map, so that what remains after the loop are the items the
        // new list no longer has.
        const TakeEntry* old = before.take(t.itemno);
        if (!old || !sameTake(*old, t) || data_.files.value(t.itemno) != now.files.value(t.itemno))
            out.items << t.itemno;
    }
    out.items << before.keys(); // gone from the list
    if (out.items.isEmpty())
        return out;
    // A copy of the item number, since the index may mean another take once the list is replaced.
    const QString selectedItem = selected_ >= 0 ? take(selected_).itemno : QString();
    for (const QString& item : std::as_const(out.items)) {
        // What was learned from the old file goes first; a value comes back only where the new
        // reading found one. Otherwise a take that is now silent, or gone, would keep its old end
        // of speech.
        lengths_.remove(item);
        data_.ends.remove(item);
        if (const auto end = speechEndOf(now.ends, item))
            data_.ends.insert(item, *end);
        data_.speechAtStart.remove(item);
        data_.silent.remove(item);
        if (now.speechAtStart.contains(item))
            data_.speechAtStart.insert(item);
        if (now.silent.contains(item))
            data_.silent.insert(item);
    }
    data_.takes = std::move(now.takes);
    data_.files = std::move(now.files);
    int found = -1;
    for (int i = 0; i < count(); ++i)
        if (take(i).itemno == selectedItem)
            found = i;
    // When the selected item is gone the index stays as near as it can: 5 in a list shrunk to 3
    // takes becomes 2, and an empty list gives -1.
    selected_ = found >= 0 ? found : count() > 0 ? std::clamp(selected_, 0, count() - 1) : -1;
    out.selectedChanged = found < 0 || out.items.contains(selectedItem);
    // Also set when the selection fell to another take because its own is gone: the view still
    // draws the old one.
    if (out.selectedChanged && selected_ >= 0)
        changedUnderView_ = true;
    return out;
}

void ReviewModel::takeShown(int i, const FileStamp& shown, double lengthMs)
{
    if (i < 0 || i >= count())
        return;
    setTakeLengthMs(i, lengthMs);
    // Compares with the stamp last read from the folder, so a view that finishes loading an
    // outdated file does not open the take for marking again.
    if (i == selected_)
        changedUnderView_ = shown != file(i);
}

const ScoreMark* ReviewModel::mark(int i) const
{
    return markOf(data_.marks, take(i).itemno);
}

bool ReviewModel::reRecorded(int i) const
{
    const ScoreMark* m = mark(i);
    return m && reRecordedAfterScoring(take(i), *m);
}

// A score given for an earlier recording does not count, which is why nextUnscored() stops at such
// a take and clearScore() leaves it alone.
bool ReviewModel::scored(int i) const
{
    const ScoreMark* m = mark(i);
    return m && m->scored() && !reRecorded(i);
}

std::optional<double> ReviewModel::onsetMs(int i) const { return effectiveOnsetMs(take(i), mark(i)); }

bool ReviewModel::onsetChecked(int i) const
{
    bool checked = false;
    effectiveOnsetMs(take(i), mark(i), &checked);
    return checked;
}

std::optional<double> ReviewModel::latencyMs(int i) const { return take(i).latencyMs(onsetMs(i)); }

std::optional<double> ReviewModel::speechEndMs(int i) const
{
    return speechEndOf(data_.ends, take(i).itemno);
}

QString ReviewModel::answer(int i) const
{
    const ScoreMark* m = mark(i);
    return m && !reRecorded(i) ? m->answer : QString();
}

std::optional<double> ReviewModel::durationMs(int i) const { return responseDurationMs(onsetMs(i), speechEndMs(i)); }

// Refuses a negative length, and NaN too, as it fails the comparison.
void ReviewModel::setTakeLengthMs(int i, double ms)
{
    if (i >= 0 && i < count() && ms >= 0)
        lengths_.insert(take(i).itemno, ms);
}

void ReviewModel::setSpeechEndMs(int i, std::optional<double> ms)
{
    if (i < 0 || i >= count())
        return;
    if (ms)
        data_.ends.insert(take(i).itemno, *ms);
    else
        data_.ends.remove(take(i).itemno);
}

// The length measured from the file wins over the one the take entry gives.
std::optional<double> ReviewModel::lengthMs(int i) const
{
    const auto found = lengths_.constFind(take(i).itemno);
    return found != lengths_.constEnd() ? std::optional<double>(*found) : take(i).lengthMs();
}

ScoreMark& ReviewModel::editMark(int i)
{
    const TakeEntry& t = take(i);
    // Asked before the lookup below, which inserts an empty mark for an item that has none, and
    // before changed() stamps the mark with the present take.
    const bool again = reRecorded(i);
    ScoreMark& m = data_.marks[t.itemno];
    m.itemno = t.itemno;
    if (again) {
        // Onset, score and answer were given for an earlier take of the item.
        m.checkedOnsetMs.reset();
        m.score.clear();
        m.answer.clear();
    }
    return m;
}

// The first reason that holds is the one told, so a read-only folder hides a missing file. Each
// call overwrites refusal_, clearing it when the edit may go on. Without a selection it returns
// false with no refusal to tell.
bool ReviewModel::mayEdit()
{
    refusal_ = selected_ < 0              ? Refusal::none
        : data_.readOnly                  ? Refusal::readOnly
        : changedUnderView_               ? Refusal::takeChanged
        : take(selected_).missing         ? Refusal::missing
                                          : Refusal::none;
    return selected_ >= 0 && refusal_ == Refusal::none;
}

// Must run before editMark(), which may insert a mark or clear the earlier take's values; undo
// could not bring those back.
void ReviewModel::remember()
{
    const QString item = take(selected_).itemno;
    const ScoreMark* m = markOf(data_.marks, item);
    undo_.append({item, m ? std::optional<ScoreMark>(*m) : std::nullopt});
}

// Stamping the mark with the present take's time and fingerprint ties it to this recording; until
// then reRecorded() still judges it by the earlier one.
void ReviewModel::changed()
{
    const QString item = take(selected_).itemno;
    ScoreMark& m = data_.marks[item];
    m.takeSaved = take(selected_).recorded;
    m.takeFingerprint = take(selected_).fingerprint;
    m.checkedAt = now_();
    m.checkedBy = examiner_;
    const bool askExaminer = examiner_.isEmpty() && !askedExaminer_;
    // Set before the callback runs, so that an edit made from within it does not ask again.
    askedExaminer_ = askedExaminer_ || askExaminer;
    ++generation_;
    // Only the latest change of an item is kept, so the counts below are of items, not of edits.
    changedAt_.insert(item, generation_);
    save();
    // Asked last, when the mark is already with the writer. The mark just made keeps its empty
    // name; a name set in the callback goes into later ones.
    if (askExaminer && asks_.examiner)
        asks_.examiner();
}

void ReviewModel::save()
{
    if (save_)
        save_(scoresPath(), scoresBytes(), generation_);
}

bool ReviewModel::retrySave()
{
    if (data_.readOnly) {
        refusal_ = Refusal::readOnly;
        return false;
    }
    // A new number though the marks are the same: if generation 3 failed and this one, 4,
    // succeeds, safe_ becomes 4 and the mark changed at 3 counts as saved.
    ++generation_;
    save();
    return true;
}

void ReviewModel::writeReported(quint64 generation, const Status& status)
{
    // The writer writes in the order given: the latest report tells what
    // scores.csv holds.
    reported_ = std::max(reported_, generation);
    // Each write holds all marks, so a success covers every earlier generation, failed ones
    // included. The maximum keeps a late report of a lower number from turning saved marks back
    // into unsaved ones.
    if (status) {
        safe_ = std::max(safe_, generation);
        inScores_ = std::max(inScores_, generation);
        saveFailure_.reset();
    } else {
        saveFailure_ = status.reason();
    }
}

void ReviewModel::savedElsewhere(quint64 generation)
{
    // inScores_ stays as it is, so notInScoresCount() goes on counting these marks until
    // scores.csv itself is written.
    safe_ = std::max(safe_, generation);
    // Safe elsewhere: what remains to tell is that scores.csv lags, not a failure.
    if (safe_ >= generation_)
        saveFailure_.reset();
}

// An item not changed in this session has generation 0, which is never above safe_.
bool ReviewModel::unsaved(int i) const { return changedAt_.value(take(i).itemno, 0) > safe_; }

int ReviewModel::notInScoresCount() const
{
    int n = 0;
    for (const quint64 at : changedAt_)
        n += at > inScores_ ? 1 : 0;
    return n;
}

int ReviewModel::unsavedCount() const
{
    int n = 0;
    for (const quint64 at : changedAt_)
        n += at > safe_ ? 1 : 0;
    return n;
}

bool ReviewModel::setOnsetMs(double ms)
{
    if (!std::isfinite(ms) || !mayEdit())
        return false;
    // Rounded to a tenth of a millisecond and kept at 0 or above: 412.36 becomes 412.4, and -3
    // becomes 0.
    double onset = std::max(0.0, std::round(ms * 10) / 10);
    // The length is rounded down, not to the nearest, so the limit cannot lie past the take's end:
    // 1500.07 ms allows 1500.0.
    if (const auto length = lengthMs(selected_))
        onset = std::min(onset, std::floor(*length * 10) / 10);
    remember();
    ScoreMark& m = editMark(selected_);
    m.checkedOnsetMs = onset;
    changed();
    return true;
}

bool ReviewModel::setOnsetAtPixel(double x, int width, double startMs, double endMs)
{
    return setOnsetMs(msAtPixel(x, width, startMs, endMs));
}

bool ReviewModel::nudgeOnsetMs(double deltaMs)
{
    if (!mayEdit())
        return false;
    // A take without an onset has no place to move one from: a 0 ms start
    // would make a latency out of nothing.
    const auto onset = onsetMs(selected_);
    if (!onset) {
        refusal_ = Refusal::noOnset;
        return false;
    }
    return setOnsetMs(*onset + deltaMs);
}

bool ReviewModel::scoreKey(int key)
{
    if (selected_ < 0)
        return false;
    // A digit without a label returns before mayEdit(), so it is not reported as a refused edit.
    const QString label = data_.labels.labelOf(key);
    if (label.isEmpty() || !mayEdit())
        return false;
    remember();
    giveScore(editMark(selected_), label, data_.labels, take(selected_).caption);
    changed();
    // Only after changed(), which stamps whichever take is selected.
    if (autoAdvance_)
        nextUnscored();
    return true;
}

bool ReviewModel::setNote(const QString& note)
{
    refusal_ = Refusal::none; // a refusal tells of the last edit only
    if (selected_ < 0)
        return false;
    const ScoreMark* m = mark(selected_);
    // A take without a mark counts as having an empty note, so leaving an empty note field neither
    // creates a mark nor starts a write.
    if ((m ? m->note : QString()) == note || !mayEdit())
        return false;
    remember();
    editMark(selected_).note = note;
    changed();
    return true;
}

bool ReviewModel::clearScore()
{
    if (!mayEdit() || !scored(selected_))
        return false;
    remember();
    // An empty label takes the score away through the same function that gives one.
    giveScore(editMark(selected_), QString(), data_.labels, take(selected_).caption);
    changed();
    return true;
}

bool ReviewModel::resetOnset()
{
    if (!mayEdit() || !onsetChecked(selected_))
        return false;
    remember();
    editMark(selected_).checkedOnsetMs.reset();
    changed();
    return true;
}

bool ReviewModel::undo()
{
    if (undo_.isEmpty())
        return false;
    // A reference into the list: the entry may only be removed after its mark is put back. It also
    // stays there when the undo is refused, so that it can be tried again.
    const Before& last = undo_.back();
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
        if (take(i).itemno == last.itemno)
            found = i;
    // The take is selected before mayEdit(), which judges the selected take. The selection
    // therefore moves even when the edit is then refused.
    if (found < 0 || !select(found) || !mayEdit())
        return false;
    // The mark returns whole, with its earlier time, examiner and take stamp. That is why
    // changed() is not called, and the generation is raised here instead.
    if (last.mark)
        data_.marks.insert(last.itemno, *last.mark);
    else
        data_.marks.remove(last.itemno);
    undo_.removeLast();
    ++generation_;
    // Taking back a change is itself a change to the file, so the item is unsaved until this
    // generation is written.
    changedAt_.insert(take(found).itemno, generation_);
    save();
    return true;
}

bool ReviewModel::setAnswer(const QString& answer)
{
    refusal_ = Refusal::none;
    if (selected_ < 0)
        return false;
    // Trimmed before the comparison, so that adding blanks around the same answer is no edit.
    const QString said = answer.trimmed();
    if (this->answer(selected_) == said || !mayEdit())
        return false;
    remember();
    editMark(selected_).answer = said;
    changed();
    return true;
}

bool ReviewModel::nextUnscored()
{
    // The last step comes back to the selected take itself: with 3 takes and index 2 selected it
    // tries 0, 1, 2. If that one alone is unscored the result is true and the selection stays.
    // With no takes the loop does not run, so there is no division by zero.
    for (int step = 1; step <= count(); ++step) {
        const int i = (std::max(selected_, 0) + step) % count();
        if (!scored(i) && !take(i).missing) {
            select(i);
            return true;
        }
    }
    return false;
}

int ReviewModel::scorableCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += take(i).missing ? 0 : 1;
    return n;
}

int ReviewModel::scoredCount() const
{
    int n = 0;
    // Missing takes are left out even when they have a score, so this never exceeds
    // scorableCount().
    for (int i = 0; i < count(); ++i)
        n += !take(i).missing && scored(i) ? 1 : 0;
    return n;
}

ReviewModel::Flags ReviewModel::flags(int i) const
{
    const TakeEntry& t = take(i);
    const ScoreMark* m = mark(i);
    Flags f;
    f.note = m && !m->note.trimmed().isEmpty();
    f.retake = t.retake || t.journalRows > 1;
    f.speechAtStart = data_.speechAtStart.contains(t.itemno);
    f.silent = data_.silent.contains(t.itemno);
    f.missing = t.missing;
    return f;
}

std::optional<ReviewModel::PlaySpan> ReviewModel::playSpan(bool speechOnly) const
{
    if (selected_ < 0 || take(selected_).missing)
        return std::nullopt;
    if (!speechOnly)
        return PlaySpan{};
    const auto onset = onsetMs(selected_);
    const auto end = speechEndMs(selected_);
    // Without an onset the span starts at 0 and still stops at a known end of speech. An end at or
    // before the start is dropped: onset 420 and end 380 play from 420 to the take's end.
    PlaySpan span{onset.value_or(0), std::nullopt};
    if (end && *end > span.fromMs)
        span.toMs = end;
    return span;
}

// Keeps the zoom a power of two from 1 to maxZoom. Steps past a limit are dropped: 3 steps in from
// 4 stop at 16. Returns whether the zoom changed.
bool ReviewModel::zoomBy(int steps)
{
    int z = zoom_;
    for (; steps > 0 && z < maxZoom; --steps)
        z *= 2;
    for (; steps < 0 && z > 1; ++steps)
        z /= 2;
    return std::exchange(zoom_, z) != z;
}

std::pair<double, double> ReviewModel::shownSpanMs(double lengthMs) const
{
    if (zoom_ <= 1 || !(lengthMs > 0))
        return {0, std::max(lengthMs, 0.0)};
    const double width = lengthMs / zoom_;
    const auto onset = selected_ >= 0 ? onsetMs(selected_) : std::nullopt;
    const double centre = onset ? *onset : lengthMs / 2;
    // Shifts the window rather than shrinking it near the edges. For 2000 ms at zoom 4 the width
    // is 500: an onset at 100 shows 0 to 500, one at 1900 shows 1500 to 2000.
    const double start = std::clamp(centre - width / 2, 0.0, lengthMs - width);
    return {start, start + width};
}

bool ReviewModel::key(int qtKey, int modifiers)
{
    // Cleared for each key, as several paths below return without reaching mayEdit() and would
    // leave an old refusal standing.
    refusal_ = Refusal::none;
    const int shift = Qt::ShiftModifier;
    const int control = Qt::ControlModifier;
    // The keypad's keys come with their own modifier.
    modifiers &= ~static_cast<int>(Qt::KeypadModifier);
    // Needs Control alone; with Shift added, the key falls to the next test and is not taken.
    if (qtKey == Qt::Key_Z && modifiers == control)
        return undo();
    if (modifiers & (control | static_cast<int>(Qt::AltModifier) | static_cast<int>(Qt::MetaModifier)))
        return false;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return !(modifiers & shift) && scoreKey(qtKey - Qt::Key_0);
    if (qtKey == Qt::Key_Left || qtKey == Qt::Key_Right) {
        const double step = (modifiers & shift) ? 10 : 1;
        return nudgeOnsetMs(qtKey == Qt::Key_Left ? -step : step);
    }
    if (qtKey == Qt::Key_Space) {
        const auto span = playSpan(modifiers & shift);
        if (span && asks_.play)
            asks_.play(*span);
        // Taken whenever there is something to play, even if no player was set.
        return span.has_value();
    }
    // Plus is let through because many keyboard layouts need Shift to type it; Key_Equal below
    // serves the same key without Shift.
    if (modifiers & shift && qtKey != Qt::Key_Plus)
        return false;
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return nextUnscored();
    case Qt::Key_Delete:
        return clearScore();
    case resetOnsetKey:
        return resetOnset();
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Taken even at the limit, where the zoom does not change.
        zoomBy(1);
        return true;
    case Qt::Key_Minus:
        zoomBy(-1);
        return true;
    default:
        return false;
    }
}

QByteArray ReviewModel::scoresBytes() const
{
    // Builds the whole file from the present state, with the columns of the file that was read, so
    // any single write is complete by itself.
    return scoresFile(data_.takes, data_.marks, data_.ends, data_.marksColumns);
}

} // namespace orvanti
