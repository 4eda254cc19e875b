#pragma once
// The testing session without its window: the actions, on the one
// AppState, over its parts: stepping through the list (itemdisplay.h),
// recording and playing back (takerecorder.h), and the texts of the boxes
// (texts.h). The window (mainwindow.h) shows what the session tells its
// SessionView and forwards the clicks; the tests drive the session directly.
// Everything here runs on the GUI thread and never waits for the sound
// server, the disk or a decode: those run on worker threads and report back
// through mailboxes.
#include "session/dialogs.h"
#include "session/itemdisplay.h"
#include "session/language.h"
#include "session/sessionview.h"
#include "session/takerecorder.h"
#include "core/executor.h"
#include "core/result.h"
#include "stimuli/appstate.h"
#include "stimuli/stimuluslist.h"
#include "study/listcheck.h"
#include "folder/participant.h"


#include <QImage>
#include <QObject>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <random>


namespace orvanti {

// Removes the scratch files a save cut off by a crash or a kill left in the
// recording folder `folder` and in its replaced/ (removeStaleScratch), and
// says so on stderr, with any file that could not be removed. The takes
// themselves are whole either way.
void clearStaleScratch(const QString& folder);

class Session : public QObject {
public:
    // `pictureSize`: the picture area's size, at which pictures are decoded.
    Session(AppState& st, Dialogs& dialogs, QSize pictureSize, RecorderOptions options = {});
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The window that shows the session; may be null (headless). The view
    // must outlive the session or be reset.
    void setView(SessionView* view);

    AppState& st;
    Dialogs& dialogs;

    // The actions. Each returns at once; rec and playrec end later, through
    // the view and the boxes. From a take's request until it is stored, and
    // during a playback, every action is refused (the window takes no input
    // then anyway).
    // `entryText`: the duration entry as typed, for the take a step starts
    // when the picture starts the take.
    void nextsti(const QString& entryText = {});
    void presti(const QString& entryText = {});
    // `entryText`: the duration entry as typed; empty keeps the last duration.
    void rec(const QString& entryText);
    void playrec();
    void popupwin1(); // choose and load a stimulus list
    void popupwin2(); // ask, then shuffle the presentation order
    void instruction();
    void credits();
    // The two display settings ("隱藏目標詞", "保持圖片比例"): shown at once,
    // and handed to the settings handler to be kept for the next run.
    void setHideCaption(bool hide);
    void setKeepAspect(bool keep);
    // "圖片出現即錄音": each step records from its picture's onset (the
    // window's first painting of it), and the record button shows the item
    // afresh with a new take; kept like the display settings. While on, the
    // input stream stays open; a step waits for it to run once, and is not
    // taken (a box says why) when it cannot be opened.
    void setRecordOnPicture(bool on);
    // "自動進行": with the picture starting the take, one 下一題 runs the
    // list by itself: each take, then a pause of st.gapMs (a blank picture
    // area, the fixation cross for its last fixationLast), then the next
    // item, to the last. Kept like the display settings.
    void setAutoNext(bool on);
    // F8: a list that runs by itself pauses after the take under way (the
    // record button then takes the item again), and goes on, after its
    // pause, at the next F8. 上一題 pauses it too.
    void pauseRun();
    bool runActive() const { return running_; }
    bool runPaused() const { return paused_; }
    static constexpr std::chrono::milliseconds fixationLast{500};
    void setSettingsHandler(std::function<void(const AppState&)> changed) { settingsChanged_ = std::move(changed); }
    // "錄音裝置…": the device dialog; the choice is used from the next take
    // on and handed to the devices handler to be kept for the next run.
    void choosedevices();
    // The devices to use from the start (the settings' or the command
    // line's); checked against the devices there once the window is shown.
    void setDeviceChoice(const DeviceChoice& choice);
    const DeviceChoice& deviceChoice() const { return devices_; }
    void setDevicesHandler(std::function<void(const DeviceChoice&)> changed) { devicesChanged_ = std::move(changed); }
    // Asks for the participant and session ("受試者…"). During a test (after
    // a step or a take) it asks first whether to change; a change starts
    // again at the opening instruction, with the list as it is.
    void chooseparticipant();
    // Setup → 語言: keeps `chosen` for the next start, when every text
    // follows it (the window on show stays as it is), and says so; the
    // language kept already changes nothing.
    void chooselanguage(Language chosen);
    // The language kept for the next start: the one kept between runs
    // (setLanguage; --language changes only the run's) until the examiner
    // chooses another. `keep` keeps a choice between runs.
    Language language() const { return language_; }
    void setLanguage(Language kept, std::function<void(Language)> keep)
    {
        language_ = kept;
        languageChosen_ = std::move(keep);
    }
    // Checks the list in use on a worker (study/listcheck.h) and shows the
    // report in a box once it is done ("檢查資料檔"). Asked again while a
    // check runs, it does nothing.
    void checklist();
    // From the request until its report has been handed to the box: the
    // worker may have ended well before (its report waits for the event loop,
    // or for a take to end).
    bool listCheckRunning() const { return checkPending_; }

    // The participant and session to start with (the command line's or the
    // folder chooser's); nothing else changes.
    void setStudyCodes(const StudyCodes& codes);
    // The folder the next take goes to: picrecwav/, or the participant's
    // (and session's) folder inside it.
    QString recordingDir() const { return recorder_.recordingDir(); }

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
    void prepareNeighbours() { display_.prepareNeighbours(); }
    // The prepared pictures' paths, in no set order.
    QStringList preparedPictures() const { return display_.preparedPictures(); }

    // The window has painted the picture of the item on display, at `when`:
    // the picture onset of that item. Without a window the onset is the
    // moment the picture was handed to the view.
    // With the picture starting the take, that take starts now.
    void picturePainted(std::chrono::steady_clock::time_point when);
    // The window has reported painting the item's picture since its step.
    bool picturePaintedSinceStep() const { return display_.picturePaintedSinceStep(); }
    // The picture of the item on display has been handed to the view.
    bool pictureShown() const { return display_.pictureShown(); }

    // A take (from its request until it is stored) or a playback is running.
    std::optional<AudioAction> busy() const { return recorder_.busy(); }
    // The last take of this run that was captured; empty before.
    const std::optional<TakeRecord>& lastTake() const { return recorder_.lastTake(); }

    // How long the record button leaves the picture area blank before it
    // shows the item afresh, when the picture starts the take.
    static constexpr std::chrono::milliseconds representBlank{500};

private:
    void showListCheck();
    // A step forward (+1) or back (-1); with the picture starting the take,
    // once the input runs, and with a take from the picture's onset.
    void step(int direction, const QString& entryText);
    void armed(bool warm);
    // A list that runs by itself: after a take, the pause and the next step;
    // what the examiner sees of it.
    void takeEnded();
    void scheduleNext();
    // Ends a list that runs by itself, if one runs.
    void stopRun();
    void showRun();
    // Why the input could not be kept open, for the box.
    AudioFault armFault() const;
    // Back to the state before the first step, with the list as it is.
    void restartAtOpening();

    SessionView* view_ = nullptr;
    std::mt19937_64 rng_; // seeded afresh on every run, for the shuffle
    ItemDisplay display_;
    TakeRecorder recorder_;
    // Checks the list off the GUI thread; the report waits in checked_
    // while a take or playback runs.
    Executor checker_;
    std::optional<ListCheck> checked_;
    std::function<void(const AppState&)> settingsChanged_;
    std::function<void(const DeviceChoice&)> devicesChanged_;
    Language language_ = Language::traditionalChinese;
    std::function<void(Language)> languageChosen_;
    DeviceChoice devices_;
    // The chosen devices are looked for among those listed; a missing one
    // gets a box.
    void checkChosenDevices(const DeviceList& list);
    // The picture starts the take: the step waiting for the input to run
    // (+1, -1; 0: none), the entry typed for it, and whether the next
    // painting of the picture starts a take.
    int waitingStep_ = 0;
    QString stepEntry_;
    bool takeAtPaint_ = false;
    // A list that runs by itself: running (started by 下一題), paused, and
    // the pause between two items under way (its generation: a pause or a
    // stop drops the timers of the one before).
    bool running_ = false, paused_ = false, gapPending_ = false, stopped_ = false;
    quint64 gap_ = 0;
    bool checkPending_ = false;       // requested, and its report not yet shown
    bool checkReportWaiting_ = false; // the check ended during a take or playback
};

} // namespace orvanti
