#pragma once
// The review of a recording folder as a whole, without widgets: the
// ReviewModel of the folder open, the writer of its marks, the one executor
// all its file work runs on, the watch on the folder, the folder's lock and
// the way a close, a failed write and the examiner's boxes go. The review
// window forwards its input here and shows what the signals say; a test
// drives it the same way, headless.
//
// A score's way to disk: a key comes in (key), the model changes the mark
// and gives scores.csv's bytes to the writer, which writes them on the
// executor; the outcome comes back through the executor's mailbox to the
// model (writeReported), and the signals tell the window. No mark is lost
// without a word: a failed write is told at once (writeFailed, the notice)
// and asks to try again, to save the marks to another file, or to cancel;
// a close waits for the writes under way (closeWait at most, then asks),
// and marks given up are kept beside scores.csv, else in the user's data
// folder, and the examiner told where.
//
// Everything here runs on the GUI thread, which never waits for a file but
// at the session's last moment (its destructor), for the writes under way.
#include "session/dialogs.h"
#include "audio/audioengine.h"
#include "core/executor.h"
#include "storage/folderlock.h"
#include "study/backgroundwriter.h"
#include "study/reviewmodel.h"
#include "folder/studyfolders.h"
#include "study/takesignal.h"
#include "study/textgrid.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace orvanti {

struct TakeDrawing;

class ReviewSession : public QObject {
    Q_OBJECT
public:
    // Boxes go through `dialogs`; the marks are written through `write`
    // (writeFileAtomic when empty), as `examiner`'s. Pictures are looked for
    // in pic/ of the test folder above the recording folder, else in
    // `pictureDir`. Takes play on `engine` (none: nothing plays, as for the
    // tests of the review's logic).
    ReviewSession(Dialogs& dialogs, QString pictureDir = QStringLiteral("pic/"), BackgroundWriter::WriteFile write = {},
                  Examiner examiner = Examiner::first, std::shared_ptr<AudioEngine> engine = AudioEngine::shared(),
                  QObject* parent = nullptr);
    // Stops the playback and the reads; waits for the writes under way
    // (BackgroundWriter::closeBound at most, then the worker's own bound) and
    // keeps the marks they left unsaved beside scores.csv, else in
    // unsavedMarksFolder(). On the GUI thread: the window's last moment.
    ~ReviewSession() override;

    // The longest a close waits for the writes under way before it asks.
    static constexpr std::chrono::seconds closeWait{10};
    // A save renames the take, then appends its row: the folder is read
    // again once it has been quiet this long.
    static constexpr std::chrono::milliseconds rescanDelay{150};
    // Where the marks a failed write left unsaved go when the recording
    // folder takes no file: the user's data folder, never a temporary one.
    static QString unsavedMarksFolder();

    // What is open, and what the window shows of it.
    const QString& folder() const { return folder_; }
    Examiner role() const { return whose_; }
    // The model once the folder has been read; null before, or when it
    // could not be read (the status says why).
    const ReviewModel* model() const { return model_.get(); }
    // The signal of the selected take, once drawn (signalDrawn); null before.
    const TakeSignal* takeSignal() const { return signal_.get(); }
    bool signalShown() const { return signal_ != nullptr; }
    const QString& status() const { return status_; }
    const QString& notice() const { return notice_; }
    bool canPlay() const { return playReason_.isEmpty() && !playing_; }
    const QString& playReason() const { return playReason_; }
    // The marks can be edited (the folder is not read-only).
    bool editable() const { return model_ && !model_->readOnly(); }
    // The window may close: nothing pending and nothing unsaved, or the
    // examiner agreed to a close that keeps the marks elsewhere.
    bool closable() const;

    // The window's input.
    // Opens `folder` (once the marks of the one open are written); one that
    // holds only participants' folders asks for a pick (studyListed).
    void openFolder(const QString& folder);
    // The picker's choice: another folder, or none.
    void pick(const QString& folder);
    void select(int row);
    // A key as the window gets it (ReviewModel::key), and F5, which reads
    // the folder again. True when taken.
    bool key(int key, int modifiers);
    // A click on the drawing of `width` px showing startMs..endMs.
    void click(double x, int width, double startMs, double endMs);
    void zoom(int steps);
    void setNote(const QString& note);
    void setAnswer(const QString& answer);
    // The examiner's name as typed, and the end of its typing.
    void setExaminer(const QString& name);
    void examinerEntered();
    void setAutoAdvance(bool on);
    // The play buttons: the whole take, or its speech.
    void play(bool speechOnly);
    void writeTextGrids();
    // The spectrogram of the part of the selected take in view, at the
    // drawing's width `width` (px), unless that one was asked for last.
    void drawSpectrum(int width);
    // The window asks to close: true when it may, at once. Otherwise the
    // close waits for the writes or a box, and closeNow() comes when it may.
    bool askToClose();
    // Refreshes the folder's lock, or looks at another window's lock of it
    // (every refreshEvery, and as the examiner's name is entered).
    void refreshLock();

signals:
    // Another folder is being opened: whatever the window showed of the one
    // before goes, the progress too.
    void folderChanged();
    // The take list was read, or read again: every line may have changed.
    void itemsChanged();
    // The folder's first reading is shown.
    void folderShown();
    // Take `row`'s marks changed: its line and, when selected, its details.
    void takeChanged(int row);
    // Take `row` is selected (as asked, or by a key): its drawing follows.
    void selected(int row);
    // The selected take's picture, or why there is none (`text`).
    void pictureShown(const QImage& picture, const QString& text);
    // The selected take's signal is drawn (signal()).
    void signalDrawn();
    void spectrumDrawn(const Result<QImage>& spectrum, std::pair<double, double> span);
    // A span of the selected take is asked to play (a Space key or a button).
    void playRequested(const ReviewModel::PlaySpan& span);
    void playStateChanged();
    // An edit was refused; the status says why.
    void refused(ReviewModel::Refusal refusal);
    // A write of the marks failed: told at once, before any box.
    void writeFailed(const Reason& why);
    void noticeChanged(const QString& notice);
    // The folder turned read-only (the lock was lost), or editable.
    void editableChanged(bool editable);
    // The first mark was made without an examiner's name.
    void examinerWanted();
    void progressChanged(int scored, int total);
    void statusChanged(const QString& status);
    // The study's folders with their counts, for the picker; with `pick`
    // the examiner is asked to pick one.
    void studyListed(const QList<PickedFolder>& folders, const QString& open, bool pick);
    void textGridsBusy(bool busy);
    // The window may close now (after askToClose returned false).
    void closeNow();

private:
    void clearFolder();
    void startReading(const QString& folder);
    void folderRead(Result<ReviewFolder> read);
    void makeModel(ReviewFolder read);
    void watchFolder();
    void listStudy(bool pick);
    void reload();
    void setStatus(const QString& status);
    void showNotice();
    void showProgress();
    // The selected take's marks changed: its line, its details, the progress.
    void afterEdit();
    // After an entry's edit: what changed, or why it was refused (a text
    // that stays the same is neither).
    void edited(bool changed);
    void explainRefusal();
    void drawSelected(int row);
    void takeDrawn(int row, const std::shared_ptr<TakeDrawing>& drawing, const QString& picname);
    void playSpan(const ReviewModel::PlaySpan& span);
    void showAudioActivity(const AudioActivity& activity);
    void textGridsDone(Result<TextGridsWritten> written);
    void writeReported(quint64 generation, const Status& status);
    // After a failed write: the box's choice, then the close that waited for
    // it, or the close that loses the marks when the examiner gave them up.
    void askThenGoOn();
    // The box of a failed write: try again, save elsewhere, or cancel.
    // True unless cancelled.
    bool askAboutFailure();
    bool saveElsewhere();
    void savedElsewhereReported(const QString& path, quint64 generation, const Status& saved);
    void closeTimedOut();
    // A close whose failed write was not retried nor saved elsewhere: asks
    // whether to close all the same, keeping the marks elsewhere.
    void closeLosingMarks();
    // A close that gives the unsaved marks up: they are kept on the worker,
    // the examiner told where, then the window closes.
    void closeKeepingMarks();
    void closeIfDone();
    void rescanSoon();
    void rescan();
    void takesRead(Result<TakesNow> now);
    // While another window holds the folder: looks at its lock again
    // (FolderLock::take with what was seen before) and opens the folder
    // afresh once the lock is released or stale.
    void lookAtLock();
    void lockRefreshed(const Status& refreshed);

    Dialogs& dialogs_;
    const QString givenPictureDir_;
    BackgroundWriter::WriteFile write_;
    const Examiner whose_;
    QString folder_;
    // Where the pictures are: pic/ of the test folder above the recording
    // folder, else the one given; empty when neither exists.
    QString pictureDir_;
    QString examiner_;
    bool autoAdvance_ = false;
    QString status_, notice_;
    // Grows with each folder opened: a job's result for an earlier one is
    // dropped.
    quint64 opening_ = 0;

    bool closing_ = false; // a close waits for the writes
    bool closeAnyway_ = false;
    bool rescued_ = false; // the unsaved marks were kept elsewhere, and the examiner told
    bool rescuing_ = false;
    bool asking_ = false;  // the failure box is open
    bool destroying_ = false;
    bool rescanning_ = false, rescanAgain_ = false;
    bool reloadAsked_ = false; // F5: the status says what the rescan found
    // What was seen of the lock of the folder another window holds, and
    // whether the session looks at it again (lookAtLock).
    LockSighting sighting_;
    bool watchingLock_ = false, looking_ = false;
    bool refreshing_ = false; // a refresh of the lock is under way
    quint64 listings_ = 0;    // grows with each listing of the study's folders
    // The TextGrids asked for while marks were still being written: written
    // once the writer has reported them.
    bool textGridsWaiting_ = false;

    // Two threads, so that a write of the marks seldom waits behind the
    // drawing of a long take (a drawing no longer wanted is cancelled; one
    // under way ends first). Closed last, by the destructor, after the
    // writer's finish.
    Executor worker_{Executor::Options{2, Executor::Pending::cancel, std::chrono::seconds(2)}};
    // The folder's read, the drawing and the spectrogram of the take selected
    // last, and the TextGrids: cancelled when they no longer matter, and as
    // the session goes, before it waits for the writes. The session never
    // cancels the writer's jobs; one still queued when the destructor's wait
    // ends is dropped with the worker, and its marks go to the rescue file.
    JobHandle reading_, drawing_, spectrum_, textGrids_;
    std::unique_ptr<BackgroundWriter> writer_;
    std::unique_ptr<ReviewModel> model_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
    QTimer rescanTimer_, closeTimer_, lockTimer_;

    std::shared_ptr<AudioEngine> engine_;
    int audioWatcher_ = 0; // engine_->watch
    quint64 playing_ = 0;  // the id of this session's playback; 0 when none
    QString playReason_;
    // Of the selected take; shared with the spectrogram's drawing, which
    // reads its frames on the worker.
    std::shared_ptr<const TakeSignal> signal_;
    // The spectrogram asked for last: its span (ms) and width (px).
    std::pair<double, double> spectrumSpan_;
    int spectrumWidth_ = 0;
};

} // namespace orvanti
