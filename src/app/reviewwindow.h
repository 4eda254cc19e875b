#pragma once
// The review window: every take of a recording folder in a list, and for the
// selected one its picture, waveform, spectrogram, onset line and end of
// speech, with the keys that score it (study/reviewmodel.h). A thin view:
// the folder is read, each take decoded and drawn, and scores.csv written
// off the GUI thread; the model decides everything. Playback runs on the
// program's one audio engine, shared with the main window: while a take or
// a 聽聽看 playback runs there, the play buttons are disabled and
// "play_reason" says why; a take asked for during a playback here stops it.
// Closing the window stops its playback.
//
// Opened for a second examiner (第二評分者), it shows and writes only that
// examiner's marks (scores-second.csv), never the first one's, and writes no
// TextGrids (they carry the first one's scores).
//
// Tests reach the widgets by their object names: "take_list", "signal_view",
// "take_picture", "take_info", "examiner_entry", "answer_entry", "note_entry",
// "play_all_button", "play_onset_button", "play_reason", "textgrid_button", "review_status",
// "review_notice" (why the folder is read-only, or that marks are unsaved),
// "study_picker" (the study's recording folders with their counts),
// "review_progress" ("已評分 n/N") and "auto_advance".
//
// The keyboard stays with scoring: the buttons never take the focus, the
// model's keys act wherever the focus is but in 備註 and 評分者, and Esc
// leaves those two. F5 reads the folder again.
//
// The window follows the folder while it is open (a watcher on the folder
// and its journal): a take saved, saved again or deleted shows as it is now.
// No mark is lost without a word: a failed write of scores.csv shows at once
// and asks to try again or to save the marks to another file; closing waits
// for the writes under way (closeWait at most, then asks).
#include "session/dialogs.h"
#include "audio/audioengine.h"
#include "core/mailbox.h"
#include "core/executor.h"
#include "study/backgroundwriter.h"
#include "study/reviewmodel.h"
#include "folder/studyfolders.h"
#include "study/takesignal.h"

#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QFileSystemWatcher;
class QTimer;
class QLayout;
class QSettings;

namespace orvanti {

class SignalView;

class ReviewWindow : public QWidget {
public:
    // Opens `folder` (a recording folder: picrecwav/ or a participant's);
    // the take list appears once the folder has been read. Pictures are
    // looked for in `pictureDir`. Boxes go through `dialogs` (the Qt boxes
    // when null); the marks are written through `write` (writeFileAtomic
    // when empty), as `examiner`'s.
    ReviewWindow(const QString& folder, QString pictureDir = QStringLiteral("pic/"), QWidget* parent = nullptr,
                 Dialogs* dialogs = nullptr, BackgroundWriter::WriteFile write = {},
                 Examiner examiner = Examiner::first);
    ~ReviewWindow() override;

    // The model once the folder has been read; null before, or when it
    // could not be read (review_status says why).
    const ReviewModel* model() const { return model_.get(); }
    // The signal of the selected take has been drawn.
    bool signalShown() const { return signalShown_; }

    // The longest a close waits for the writes under way before it asks.
    static constexpr std::chrono::seconds closeWait{10};

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opens `folder` (after the marks of the one open are written); one that
    // holds only participants' folders opens the picker instead.
    void openFolder(const QString& folder);
    void folderRead(quint64 opening, Result<ReviewFolder> read);
    // The picker's folders and counts, read again.
    void listStudy(bool pick);
    void studyListed(Result<QList<PickedFolder>> folders, bool pick);
    void reload();
    void showProgress();
    void askForExaminer();
    void refreshList();
    void refreshTake();
    // The list's line of take `i`: its position, item, caption, score and
    // onset, in bold while it is missing, unscored or recorded again.
    void describeRow(QListWidgetItem* item, int i) const;
    void selectRow(int row);
    void signalRead(int take, Result<TakeSignal> signal);
    // Asks the worker for the spectrogram of the part of the selected take
    // in view, at the drawing's width, unless that one was asked for last.
    void drawSpectrum();
    void play(const ReviewModel::PlaySpan& span);
    // Enables or disables the play buttons for what the engine does.
    void showAudioActivity(const AudioActivity& activity);
    void writeTextGrids();
    bool handleKey(int key, int modifiers);
    // Why the last edit was refused, in the status line.
    void explainRefusal();
    void writeReported(quint64 generation, const Status& status);
    // The box of a failed write: try again, save elsewhere, or cancel.
    // True unless cancelled.
    bool askAboutFailure();
    bool saveElsewhere();
    void closeTimedOut();
    // A close whose failed write was not retried nor saved elsewhere: asks
    // whether to close all the same, losing the unsaved marks.
    void closeLosingMarks();
    // The window's parts, made once by the constructor.
    void makeTimers();
    // Where this role's examiner name is kept (QSettings).
    QString examinerKey() const;
    QLayout* makeTopRow(const QSettings& settings);
    QLayout* makeTakePane();
    QLayout* makeButtonRow(const QSettings& settings);
    void layOut(QLayout* top, QLayout* head, QLayout* buttons);
    void connectEntries();
    // After a failed write: the box's choice, then the close that waited for
    // it, or the close that loses the marks when the examiner gave them up.
    void askThenGoOn();
    // review_notice: read-only, unsaved marks, a failed write.
    void showNotice();
    void rescanSoon();
    void rescan();
    void takesRead(Result<TakesNow> now);
    void refreshLock();
    // While another window holds the folder: looks at its lock again
    // (FolderLock::take with what was seen before) and opens the folder
    // afresh once the lock is released or stale.
    void lookAtLock();
    // Where the marks a failed write left unsaved go when the recording
    // folder takes no file: the user's data folder, never a temporary one.
    static QString unsavedMarksFolder();
    // The marks a failed write left unsaved, written beside scores.csv, else
    // in unsavedMarksFolder(); the file they went to, empty when none took
    // them. File work: off the GUI thread, but for the window's last moment.
    static QString rescueUnsaved(const QString& folder, const QByteArray& bytes, int count, const QString& scoresPath);
    // A close that gives the unsaved marks up: they are kept on the worker,
    // the examiner told where, then the window closes.
    void closeKeepingMarks();

    QString folder_;
    // Where the pictures are: pic/ of the test folder above the recording
    // folder, else the one given; empty when neither exists.
    QString pictureDir_;
    const QString givenPictureDir_;
    // Whose marks the window shows and writes: the first examiner's
    // scores.csv, or the second's scores-second.csv, blind to the first's.
    const Examiner whose_;
    // Grows with each folder opened: a job's result for an earlier one is
    // dropped.
    quint64 opening_ = 0;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_ = nullptr;
    BackgroundWriter::WriteFile write_;
    bool closing_ = false;    // a close waits for the writes
    bool closeAnyway_ = false;
    bool rescued_ = false;    // the unsaved marks were kept elsewhere, and the examiner told
    bool rescuing_ = false;
    // What was seen of the lock of the folder another window holds, and
    // whether the window looks at it again (lookAtLock).
    LockSighting sighting_;
    bool watchingLock_ = false, looking_ = false;
    bool asking_ = false;     // the failure box is open
    bool destroying_ = false;
    bool rescanning_ = false, rescanAgain_ = false;
    bool reloadAsked_ = false; // F5: the status says what the rescan found
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* rescanTimer_ = nullptr;
    QTimer* closeTimer_ = nullptr;
    QTimer* lockTimer_ = nullptr;
    std::unique_ptr<ReviewModel> model_;
    std::unique_ptr<BackgroundWriter> writer_;
    // Reads the folder, draws each take, writes the TextGrids. Closed first
    // when the window goes: its jobs are cancelled, and the one under way
    // stops at its next take.
    std::unique_ptr<Executor> worker_ = std::make_unique<Executor>();
    // The folder's read and the drawing of the take selected last: a newer
    // folder or take cancels the one asked for before.
    JobHandle reading_, drawing_;
    // The TextGrids asked for while marks were still being written: written
    // once the writer has reported them.
    bool textGridsWaiting_ = false;
    std::shared_ptr<Mailbox> writes_ = std::make_shared<Mailbox>();
    MailboxWaker writesWaker_{*writes_};
    std::shared_ptr<AudioEngine> engine_ = AudioEngine::shared();
    int audioWatcher_ = 0; // engine_->watch
    quint64 playing_ = 0; // the id of this window's playback; 0 when none
    // Of the selected take; shared with the spectrogram's drawing, which
    // reads its frames on the worker.
    std::shared_ptr<const TakeSignal> signal_;
    // The spectrogram asked for last: its span (ms) and width (px). A new
    // one is asked for when either changes, and the one asked for before is
    // cancelled if not yet started.
    std::pair<double, double> spectrumSpan_;
    int spectrumWidth_ = 0;
    JobHandle spectrum_;
    bool signalShown_ = false;

    QListWidget* takeList_ = nullptr;
    SignalView* signalView_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* info_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* notice_ = nullptr;
    QLineEdit* examiner_ = nullptr;
    QLineEdit* answer_ = nullptr;
    QLineEdit* note_ = nullptr;
    QPushButton* playAll_ = nullptr;
    QPushButton* playOnset_ = nullptr;
    QLabel* playReason_ = nullptr;
    QPushButton* textGrids_ = nullptr;
    QComboBox* picker_ = nullptr;
    QCheckBox* autoAdvance_ = nullptr;
    QLabel* progress_ = nullptr;
};

} // namespace orvanti
