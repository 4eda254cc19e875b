#include "study/reviewmodel.h"

#include "audio/voicekey.h"
#include "audio/wavfile.h"

#include "storage/atomicfile.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace orvanti {

SpeechEnds findSpeechEnds(const TakeList& list)
{
    SpeechEnds ends;
    for (const TakeEntry& take : list.takes) {
        if (take.missing)
            continue;
        const auto read = readWav(list.folder + u'/' + take.file);
        if (!read || read.value().rate <= 0 || read.value().channels != 1)
            continue;
        const VoiceOnset voice = findVoiceOnset(read.value().samples, read.value().rate);
        if (voice.endFrame)
            ends.insert(take.itemno, static_cast<double>(*voice.endFrame + 1) * 1000.0 / read.value().rate);
    }
    return ends;
}

Result<ReviewFolder> readReviewFolder(const QString& folder, bool findEnds)
{
    using R = Result<ReviewFolder>;
    ReviewFolder data;
    auto takes = readTakeList(folder);
    if (!takes)
        return R::fail(takes.error());
    auto labels = readScoreLabels(folder);
    if (!labels)
        return R::fail(labels.error());
    auto marks = readScores(folder);
    if (!marks)
        return R::fail(marks.error());
    data.takes = std::move(takes).value();
    data.labels = std::move(labels).value();
    data.marks = std::move(marks).value();
    if (findEnds)
        data.ends = findSpeechEnds(data.takes);
    return R::ok(std::move(data));
}

BackgroundWriter::BackgroundWriter(std::function<void(const QString&, const Status&)> done)
    : done_(std::move(done)), thread_([this] { run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::submit(const QString& path, const QByteArray& bytes)
{
    {
        std::lock_guard lock(mutex_);
        const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == path; });
        if (same != pending_.end())
            same->second = bytes;
        else
            pending_.append({path, bytes});
    }
    wake_.notify_one();
}

Status BackgroundWriter::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.isEmpty() && !busy_; });
    return last_;
}

void BackgroundWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.isEmpty(); });
        if (pending_.isEmpty()) // and stopping: everything given is written
            return;
        const auto [path, bytes] = pending_.takeFirst();
        busy_ = true;
        lock.unlock();
        const Status written = writeFileAtomic(path, bytes);
        if (done_)
            done_(path, written);
        lock.lock();
        busy_ = false;
        last_ = written;
        if (pending_.isEmpty())
            idle_.notify_all();
    }
}

double msAtPixel(double x, int width, double startMs, double endMs)
{
    if (width < 1 || !(endMs > startMs))
        return std::round(startMs * 10) / 10;
    const double ms = startMs + std::clamp(x, 0.0, static_cast<double>(width)) / width * (endMs - startMs);
    return std::clamp(std::round(ms * 10) / 10, startMs, endMs);
}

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
    selected_ = i;
    return true;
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

std::optional<double> ReviewModel::durationMs(int i) const { return responseDurationMs(onsetMs(i), speechEndMs(i)); }

void ReviewModel::setTakeLengthMs(int i, double ms)
{
    if (i >= 0 && i < count() && ms >= 0)
        lengths_.insert(i, ms);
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

std::optional<double> ReviewModel::lengthMs(int i) const
{
    const auto found = lengths_.constFind(i);
    return found != lengths_.constEnd() ? std::optional<double>(*found) : take(i).lengthMs();
}

ScoreMark& ReviewModel::editMark(int i)
{
    const TakeEntry& t = take(i);
    const bool again = reRecorded(i);
    ScoreMark& m = data_.marks[t.itemno];
    m.itemno = t.itemno;
    if (again) {
        // Onset and score were given for an earlier take of the item.
        m.checkedOnsetMs.reset();
        m.score.clear();
    }
    return m;
}

void ReviewModel::changed()
{
    ScoreMark& m = data_.marks[take(selected_).itemno];
    m.takeSaved = take(selected_).recorded;
    m.checkedAt = now_();
    m.checkedBy = examiner_;
    if (save_)
        save_(folder() + u'/' + scoresFileName, scoresBytes());
}

bool ReviewModel::setOnsetMs(double ms)
{
    if (selected_ < 0 || !std::isfinite(ms))
        return false;
    double onset = std::max(0.0, std::round(ms * 10) / 10);
    if (const auto length = lengthMs(selected_))
        onset = std::min(onset, std::floor(*length * 10) / 10);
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
    if (selected_ < 0)
        return false;
    return setOnsetMs(onsetMs(selected_).value_or(0) + deltaMs);
}

bool ReviewModel::scoreKey(int key)
{
    if (selected_ < 0)
        return false;
    const QString label = data_.labels.labelOf(key);
    if (label.isEmpty())
        return false;
    editMark(selected_).score = label;
    changed();
    return true;
}

bool ReviewModel::setNote(const QString& note)
{
    if (selected_ < 0)
        return false;
    const ScoreMark* m = mark(selected_);
    if ((m ? m->note : QString()) == note)
        return false;
    editMark(selected_).note = note;
    changed();
    return true;
}

bool ReviewModel::nextUnscored()
{
    for (int step = 1; step <= count(); ++step) {
        const int i = (std::max(selected_, 0) + step) % count();
        if (!scored(i) && !take(i).missing) {
            selected_ = i;
            return true;
        }
    }
    return false;
}

bool ReviewModel::key(int qtKey, int modifiers)
{
    const int shift = Qt::ShiftModifier;
    const int others = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifiers & others)
        return false;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return !(modifiers & shift) && scoreKey(qtKey - Qt::Key_0);
    if (qtKey == Qt::Key_Left || qtKey == Qt::Key_Right) {
        const double step = (modifiers & shift) ? 10 : 1;
        return nudgeOnsetMs(qtKey == Qt::Key_Left ? -step : step);
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return nextUnscored();
    return false;
}

QByteArray ReviewModel::scoresBytes() const { return scoresFile(data_.takes, data_.marks, data_.ends); }

} // namespace orvanti
