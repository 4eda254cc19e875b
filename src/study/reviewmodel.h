#pragma once
// The review of a recording folder without widgets: which take is selected,
// its onset (checked by the examiner or the voice key's), its score, what
// was said and a note, and the keys that change them. The window forwards
// its events here and paints what this says; a test drives it the same way.
// Every change is handed to a writer that puts the examiner's marks file
// (scores.csv, or scores-second.csv for a second examiner) on disk off the
// GUI thread.
#include "study/reviewfolder.h"
#include "folder/scores.h"

#include <QByteArray>
#include <QSet>
#include <QDateTime>
#include <QString>
#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvanti {

class ReviewModel {
public:
    // Gives scores.csv's new bytes to be written (BackgroundWriter::submit
    // or, in a test, anything), numbered by a generation that grows with
    // each; the outcome comes back through writeReported. `now` gives the
    // time a mark is checked.
    using Save = std::function<void(const QString& path, const QByteArray& bytes, quint64 generation)>;
    ReviewModel(ReviewFolder folder, Save save,
                std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

    const QString& folder() const { return data_.takes.folder; }
    Examiner role() const { return data_.examiner; }
    // The marks file this review writes: scores.csv, or scores-second.csv.
    QString scoresPath() const { return folder() + u'/' + scoresFileNameOf(data_.examiner); }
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
    // What the participant said on take `i`; empty when not written down,
    // and when the answer was given for an earlier take of the item.
    QString answer(int i) const;

    // The take file of take `i` as the review last read it.
    FileStamp file(int i) const { return data_.files.value(take(i).itemno); }
    const QMap<QString, FileStamp>& files() const { return data_.files; }

    // Why nothing can be marked; empty while marks are written.
    const std::optional<Reason>& readOnly() const { return data_.readOnly; }
    // The lock this review holds the folder with; null when read-only.
    const std::shared_ptr<FolderLock>& lock() const { return data_.lock; }
    // The lock was lost (FolderLock::refresh failed with heldByOther):
    // read-only from now on, for `why`.
    void lockLost(const Reason& why);

    // The takes as the folder holds them now (readTakesNow): takes saved,
    // saved again or deleted since the folder was read. The selection stays
    // on its item. A mark made on an earlier take of an item stays that
    // take's (its take_saved), so that it shows as recorded again.
    struct Changes {
        QStringList items;         // the items whose take changed, came or went
        bool selectedChanged = false; // the selected take is one of them
    };
    Changes takesChanged(TakesNow now);
    // The view shows take `i` as read from `shown` (its length `lengthMs`).
    // Once the selected take changed on disk, its marks are refused until
    // the view shows the take as it is now.
    void takeShown(int i, const FileStamp& shown, double lengthMs);
    // The selected take changed on disk after the view showed it.
    bool selectedChangedUnderView() const { return changedUnderView_; }

    // Why the last edit was refused: the folder is read-only, the take
    // changed on disk under the view, its file is missing, or an arrow key
    // was pressed on a take without an onset (one comes only from a click).
    enum class Refusal { none, readOnly, takeChanged, missing, noOnset };
    Refusal refusal() const { return refusal_; }

    // Each write of scores.csv, as the writer reports it (generation as
    // given to Save). A mark is unsaved from its change until bytes that
    // hold it are on disk.
    void writeReported(quint64 generation, const Status& status);
    // Bytes holding the marks up to `generation` were saved to another file.
    void savedElsewhere(quint64 generation);
    bool unsaved(int i) const;
    int unsavedCount() const;
    // The marks scores.csv itself lacks: unsaved, or saved only to another file.
    int notInScoresCount() const;
    // Given to Save, not yet reported.
    bool writesPending() const { return reported_ < generation_; }
    // The latest write of scores.csv failed (and none succeeded since).
    const std::optional<Reason>& saveFailure() const { return saveFailure_; }
    // Gives scores.csv to Save again; false when read-only.
    bool retrySave();
    // Nothing pending, nothing unsaved: the window may close.
    bool closable() const { return !writesPending() && unsavedCount() == 0; }
    quint64 generation() const { return generation_; }

    // The examiner's name, written with each mark from now on.
    void setExaminer(const QString& name) { examiner_ = name; }
    const QString& examiner() const { return examiner_; }
    // Each score moves on to the next unscored take (nextUnscored).
    void setAutoAdvance(bool on) { autoAdvance_ = on; }
    bool autoAdvance() const { return autoAdvance_; }

    // The takes that can be scored (those whose file is there), and how many
    // of them are.
    int scorableCount() const;
    int scoredCount() const;
    // What the list shows beside a take.
    struct Flags {
        bool note = false, retake = false, speechAtStart = false, silent = false, missing = false;
    };
    Flags flags(int i) const;
    // The take's length once its file is read (bounds the onset); the
    // journal's frames and rate give it before.
    void setTakeLengthMs(int i, double ms);
    // The end of speech of take `i`, within the take; empty: unknown. The
    // folder's are the voice key's (ReviewFolder::ends).
    void setSpeechEndMs(int i, std::optional<double> ms);

    // The edits of the selected take; each writes scores.csv and stamps the
    // mark with the time, the examiner and the take's own time. On a take
    // recorded again after it was scored, the first edit drops the earlier
    // take's checked onset, score and answer (the note stays). False when nothing
    // changed (no take selected, a key without a label, the same note).
    bool setOnsetAtPixel(double x, int width, double startMs, double endMs);
    bool setOnsetMs(double ms);
    bool nudgeOnsetMs(double deltaMs);
    // A score key fills an empty answer with the caption when its label
    // counts as correct (giveScore).
    bool scoreKey(int key);
    bool setNote(const QString& note);
    // Clears the score (the onset and the note stay).
    bool clearScore();
    // Puts the onset back to the voice key's: the checked one goes.
    bool resetOnset();
    // Takes back the last change to the marks that is not taken back yet,
    // selecting its take: repeated, back through the session. False when
    // there is none left (or the take is gone).
    bool undo();
    bool canUndo() const { return !undo_.isEmpty(); }
    // What the participant said, blanks around it dropped.
    bool setAnswer(const QString& answer);
    // Selects the next take after the selected one (going round) that is
    // not scored and not missing; false when there is none.
    bool nextUnscored();

    // What the window is asked to play of the selected take: from `fromMs`
    // to `toMs` (empty: to the end).
    struct PlaySpan {
        double fromMs = 0;
        std::optional<double> toMs;
        bool operator==(const PlaySpan&) const = default;
    };
    // The whole take; with `speechOnly`, from the onset to the end of speech
    // (the end when either is unknown, or the end lies before the onset).
    // Empty for a missing take.
    std::optional<PlaySpan> playSpan(bool speechOnly) const;
    // What the model asks of its owner, within the call that asks: to play
    // a span of the selected take (the Space keys), and once, at the first
    // mark made without a name, for the examiner's name.
    struct Asks {
        std::function<void(const PlaySpan&)> play;
        std::function<void()> examiner;
    };
    void setAsks(Asks asks) { asks_ = std::move(asks); }

    // The keys, written so in the window's help line.
    static constexpr int resetOnsetKey = Qt::Key_R;
    // A key as the window gets it (Qt::Key and Qt::KeyboardModifiers as
    // integers): a digit scores, ←/→ nudge the onset by 1 ms and with Shift
    // by 10 ms, Enter (Return or the keypad's) moves to the next unscored
    // take, Space asks to play the take and Shift+Space its speech
    // (Asks::play), Delete clears the score, resetOnsetKey puts the
    // onset back to the voice key's, Ctrl+Z undoes, + and - zoom. True when
    // the key was taken.
    bool key(int qtKey, int modifiers);

    // The zoom of the drawing: 1 shows the whole take, each step in doubles
    // it, up to maxZoom.
    static constexpr int maxZoom = 16;
    int zoom() const { return zoom_; }
    bool zoomBy(int steps);
    // The part of the selected take the drawing shows, in ms, for a take
    // `lengthMs` long: all of it unzoomed, else 1/zoom of it centred on the
    // onset (the middle when there is none), kept within the take.
    std::pair<double, double> shownSpanMs(double lengthMs) const;

    // scores.csv as it stands now.
    QByteArray scoresBytes() const;

private:
    bool mayEdit();
    // Keeps the selected take's mark as it is before an edit, for undo.
    void remember();
    ScoreMark& editMark(int i);
    void changed();
    void save();
    std::optional<double> lengthMs(int i) const;

    ReviewFolder data_;
    Save save_;
    std::function<QDateTime()> now_;
    QString examiner_;
    int selected_ = -1;
    QMap<QString, double> lengths_; // by item number
    bool changedUnderView_ = false;
    Refusal refusal_ = Refusal::none;
    quint64 generation_ = 0; // the last given to Save
    quint64 inScores_ = 0;   // the last generation the writer put in scores.csv itself
    quint64 reported_ = 0;   // the last reported
    quint64 safe_ = 0;       // the last whose bytes are on disk somewhere
    QMap<QString, quint64> changedAt_; // the generation of each item's last change
    std::optional<Reason> saveFailure_;
    bool autoAdvance_ = false;
    bool askedExaminer_ = false;
    Asks asks_;
    int zoom_ = 1;
    struct Before {
        QString itemno;
        std::optional<ScoreMark> mark; // empty: the item had none
    };
    QList<Before> undo_; // the oldest first
};

} // namespace orvanti
