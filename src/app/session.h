#pragma once
// The testing session without its window: the actions and every decision
// they make, on the one AppState. The window (mainwindow.h) shows what the
// session tells its SessionView and forwards the clicks; the tests drive the
// session directly. Everything here runs on the GUI thread and never waits
// for the sound server: captures and playbacks run on the audio thread
// (AudioEngine) and end through queued calls.
#include "app/dialogs.h"
#include "audio/audioengine.h"
#include "audio/journal.h"
#include "audio/level.h"
#include "core/result.h"
#include "stimuli/appstate.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"
#include "study/listcheck.h"
#include "study/participant.h"

#include <QFutureWatcher>

#include <QImage>
#include <QObject>
#include <QSize>

#include <chrono>
#include <optional>
#include <random>

class QWidget;

namespace orvanti {

enum class AudioAction { recording, playing };

// Removes the scratch files a save cut off by a crash or a kill left in the
// recording folder `folder` and in its replaced/ (removeStaleScratch), and
// says so on stderr, with any file that could not be removed. The takes
// themselves are whole either way.
void clearStaleScratch(const QString& folder);

// What the session tells its window, on the GUI thread.
class SessionView {
public:
    virtual ~SessionView() = default;
    // A step has put a new item on display (st.caption, st.showno, ...);
    // `picture` is its picture at the picture area's size, or why not.
    virtual void showItem(const AppState& st, const Result<QImage>& picture) = 0;
    // The position or the list changed without a new item on display (a
    // failed step, a new list, a shuffle): what depends on it (next_button).
    virtual void showPosition(const AppState& st) = 0;
    // A take or a playback of `seconds` has been started: the controls take
    // no input until audioEnded.
    virtual void audioStarted(AudioAction action, double seconds) = 0;
    // After every block: the seconds still to come, and the block's peak as
    // a share of full scale (0..1; -1 for a playback).
    virtual void audioProgress(AudioAction action, double secondsLeft, double peak) = 0;
    // The take or playback is over (before any box about it is shown).
    virtual void audioEnded(AudioAction action) = 0;
    // The participant or session changed (st.participant, st.session).
    virtual void showStudy(const AppState& st) { (void)st; }
    // The session is back at its start, before the first step: the opening
    // instruction, no caption, no picture, position 0.
    virtual void showOpening(const AppState& st) { (void)st; }
};

// What the last take of rec measured, from the moment rec was asked.
struct TakeRecord {
    using TimePoint = std::chrono::steady_clock::time_point;
    QString path;
    TimePoint requested{};     // when rec started the capture
    TimePoint streamRunning{}; // see Capture
    TimePoint firstFrame{};    // see Capture
    long overflows = 0;
    TakeLevel level;
    QString replaced; // where the earlier take of the item was kept; empty when none
    // From the painting of the item's picture to the first frame; empty when
    // no item had been shown.
    std::optional<double> pictureToCaptureMs;
    // The voice key's onset within the take (voicekey.h); empty when it found
    // no speech. speechAtStart: speech already in the first 50 ms.
    std::optional<double> voiceOnsetMs;
    bool speechAtStart = false;
    bool journaled = false; // the take's row is in the journal
};

class Session : public QObject {
public:
    // `pictureSize`: the picture area's size, at which pictures are decoded.
    Session(AppState& st, Dialogs& dialogs, QSize pictureSize, AudioLimits limits = {});
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The window that shows the session, and the parent of its boxes. Both
    // may be null (headless); the view must outlive the session or be reset.
    void setView(SessionView* view, QWidget* dialogParent);

    AppState& st;
    Dialogs& dialogs;

    // The actions. Each returns at once; rec and playrec end later, through
    // the view and the boxes. While a take or a playback runs, every action
    // is refused (the window takes no input then anyway).
    void nextsti();
    void presti();
    // `entryText`: the duration entry as typed; empty keeps the last duration.
    void rec(const QString& entryText);
    void playrec();
    void popupwin1(); // choose and load a stimulus list
    void popupwin2(); // ask, then shuffle the presentation order
    void instruction();
    void credits();
    // Asks for the participant and session ("受試者…"). During a test (after
    // a step or a take) it asks first whether to change; a change starts
    // again at the opening instruction, with the list as it is.
    void chooseparticipant();
    // Checks the list in use on a worker (study/listcheck.h) and shows the
    // report in a box once it is done ("檢查資料檔"). Asked again while a
    // check runs, it does nothing.
    void checklist();
    bool listCheckRunning() const { return checkWatcher_.isRunning(); }

    // The participant and session to start with (the command line's or the
    // folder chooser's); nothing else changes.
    void setStudyCodes(const StudyCodes& codes);
    // The folder the next take goes to: picrecwav/, or the participant's
    // (and session's) folder inside it.
    QString recordingDir() const;

    // Loads st.csvfile at start-up; notes are reported once the event loop runs.
    Status loadStartList();
    // Tells what a list load noticed: a Big5 list on stderr; captions or
    // picture names turned into "??" on stderr and in a box, shown now or,
    // with `later`, once the event loop runs.
    void reportListNotes(const ListNotes& notes, bool later);

    // Once the window has first been painted: the audio session is prepared
    // and the neighbouring pictures decoded, so that neither delays the
    // window's first paint.
    void windowShown();
    // Starts decoding the pictures of the next and previous positions, and
    // drops any other prepared picture but the one on display.
    void prepareNeighbours();
    // The prepared pictures' paths, in no set order.
    QStringList preparedPictures() const { return prefetch_.held(); }

    // The window has painted the picture area since the last step put an
    // item on display, at `when`: the picture onset of that item. Without a
    // window the onset is the moment the step showed the item.
    void picturePainted(std::chrono::steady_clock::time_point when);
    // The window has reported painting the item on display since its step.
    bool picturePaintedSinceStep() const { return onsetPainted_; }

    // A take or a playback is running.
    std::optional<AudioAction> busy() const { return busy_; }
    // The last take of this run that was captured; empty before.
    const std::optional<TakeRecord>& lastTake() const { return lastTake_; }

private:
    void showStep(const Status& step);
    // `row`: the journal row with what was on display at the request; its
    // `file` is where the take goes.
    void recFinished(std::chrono::steady_clock::time_point requested, JournalRow row,
                     std::optional<std::chrono::steady_clock::time_point> pictureOnset, Result<Capture> captured);
    void playFinished(Result<Playback> played);
    void endAudio(AudioAction action);
    void showListCheck();
    // Back to the state before the first step, with the list as it is.
    void restartAtOpening();

    SessionView* view_ = nullptr;
    QWidget* dialogParent_ = nullptr;
    std::mt19937_64 rng_; // seeded afresh on every run, for the shuffle
    PicturePrefetch prefetch_;
    AudioEngine engine_;
    std::optional<AudioAction> busy_;
    std::optional<TakeRecord> lastTake_;
    std::optional<std::chrono::steady_clock::time_point> pictureOnset_;
    bool onsetPainted_ = false; // pictureOnset_ is the window's painting
    // A take has been captured since the item on display was stepped to: the
    // next take at this step is a retake.
    bool takenAtStep_ = false;
    QFutureWatcher<ListCheck> checkWatcher_;
    bool checkReportWaiting_ = false; // the check ended during a take or playback
};

} // namespace orvanti
