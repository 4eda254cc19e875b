#pragma once
// The review of a recording folder without widgets: which take is selected,
// its onset (checked by the examiner or the voice key's), its score and
// note, and the keys that change them. The window forwards its events here
// and paints what this says; a test drives it the same way. Every change is
// handed to a writer that puts scores.csv on disk off the GUI thread.
#include "study/scores.h"
#include "study/takelist.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orvanti {

// Everything the review reads from a folder. Pure file work: on a worker.
struct ReviewFolder {
    TakeList takes;
    ScoreLabels labels;
    ScoreMarks marks;
    // The end of speech of the folder's takes, by the voice key.
    SpeechEnds ends;
};

// The voice key's end of speech of every take of `list` whose file can be
// read, in ms from the take's start (just after its last frame of speech).
// Reads every take: on a worker.
SpeechEnds findSpeechEnds(const TakeList& list);
// Fails when the journal, the labels or scores.csv cannot be read, so that a
// scores.csv that cannot be understood is never written over. The ends of
// speech (findSpeechEnds, which reads every take) are found only when
// `findEnds` holds.
Result<ReviewFolder> readReviewFolder(const QString& folder, bool findEnds = true);

// Writes files on a thread of its own, the latest bytes given for a path
// replacing any not yet written, so that a burst of keys costs one write.
// The writes go through writeFileAtomic.
class BackgroundWriter {
public:
    // `done` is called on the writer's thread after each write with the
    // path and the outcome; it must not call back into the writer.
    explicit BackgroundWriter(std::function<void(const QString& path, const Status& status)> done = {});
    // Writes what is pending, then ends the thread.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Returns at once.
    void submit(const QString& path, const QByteArray& bytes);
    // Blocks until nothing is pending or being written; gives the outcome of
    // the last write (ok when there was none). For tests and the command
    // line, never the GUI thread.
    Status waitIdle();

private:
    void run();
    std::function<void(const QString&, const Status&)> done_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    QList<std::pair<QString, QByteArray>> pending_;
    bool busy_ = false, stop_ = false;
    Status last_ = Status::ok();
    std::thread thread_;
};

// The ms a click at `x` pixels (0 at the left edge of the drawing, fractions
// allowed) stands for in a drawing `width` pixels wide that shows the take
// from `startMs` to `endMs`: linear, clamped to the shown span, rounded to
// 0.1 ms (the journal's resolution).
double msAtPixel(double x, int width, double startMs, double endMs);

class ReviewModel {
public:
    // Gives scores.csv's new bytes to be written (BackgroundWriter::submit
    // or, in a test, anything); `now` gives the time a mark is checked.
    using Save = std::function<void(const QString& path, const QByteArray& bytes)>;
    ReviewModel(ReviewFolder folder, Save save,
                std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

    const QString& folder() const { return data_.takes.folder; }
    int count() const { return static_cast<int>(data_.takes.takes.size()); }
    const TakeEntry& take(int i) const { return data_.takes.takes.at(i); }
    // The selected take; -1 when the folder has none.
    int selected() const { return selected_; }
    bool select(int i);

    // The mark of take `i`, or nullptr.
    const ScoreMark* mark(int i) const;
    bool scored(int i) const;
    // Recorded again after it was scored: its old score is shown but it
    // counts as unscored until a score key is pressed on it.
    bool reRecorded(int i) const;
    std::optional<double> onsetMs(int i) const;
    bool onsetChecked(int i) const;
    std::optional<double> latencyMs(int i) const;
    std::optional<double> durationMs(int i) const;
    std::optional<double> speechEndMs(int i) const;

    // The examiner's name, written with each mark from now on.
    void setExaminer(const QString& name) { examiner_ = name; }
    // The take's length once its file is read (bounds the onset); the
    // journal's frames and rate give it before.
    void setTakeLengthMs(int i, double ms);
    // The end of speech of take `i`, within the take; empty: unknown. The
    // folder's are the voice key's (ReviewFolder::ends).
    void setSpeechEndMs(int i, std::optional<double> ms);

    // The edits of the selected take; each writes scores.csv and stamps the
    // mark with the time, the examiner and the take's own time. On a take
    // recorded again after it was scored, the first edit drops the earlier
    // take's checked onset and score (the note stays). False when nothing
    // changed (no take selected, a key without a label, the same note).
    bool setOnsetAtPixel(double x, int width, double startMs, double endMs);
    bool setOnsetMs(double ms);
    bool nudgeOnsetMs(double deltaMs);
    bool scoreKey(int key);
    bool setNote(const QString& note);
    // Selects the next take after the selected one (going round) that is
    // not scored and not missing; false when there is none.
    bool nextUnscored();

    // A key as the window gets it (Qt::Key and Qt::KeyboardModifiers as
    // integers): a digit scores, ←/→ nudge the onset by 1 ms and with Shift
    // by 10 ms, Enter (Return or the keypad's) moves to the next unscored
    // take. True when the key was taken.
    bool key(int qtKey, int modifiers);

    // scores.csv as it stands now.
    QByteArray scoresBytes() const;

private:
    ScoreMark& editMark(int i);
    void changed();
    std::optional<double> lengthMs(int i) const;

    ReviewFolder data_;
    Save save_;
    std::function<QDateTime()> now_;
    QString examiner_;
    int selected_ = -1;
    QMap<int, double> lengths_;
};

} // namespace orvanti
