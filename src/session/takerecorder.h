#pragma once
// Recording a take and playing it back: the checks before a take, the
// capture and the playback on the audio thread, and the storing of the take
// (its analysis, its save, its journal row) on the store worker. Runs on the
// GUI thread and never waits for either: both report back through
// mailboxes. From the request until the take is stored, and during a
// playback, the recorder is busy and the session refuses every action.
#include "session/dialogs.h"
#include "session/sessionview.h"
#include "audio/audioengine.h"
#include "folder/journal.h"
#include "folder/takestore.h"
#include "core/executor.h"
#include "stimuli/appstate.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>


namespace orvanti {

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

// What the item on display gives a take.
struct TakeContext {
    std::optional<std::chrono::steady_clock::time_point> pictureOnset;
    bool retake = false; // a take has been captured at this step already
};

struct RecorderOptions {
    RecorderOptions(AudioLimits l = {}, std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : limits(l), storeDelay(delay)
    {
    }
    AudioLimits limits;
    // Holds every store job for this long first: lets a test act while a
    // take is being stored. Zero in the program.
    std::chrono::milliseconds storeDelay;
};

struct FolderVerdict;

class TakeRecorder {
public:
    TakeRecorder(AppState& st, Dialogs& dialogs, RecorderOptions options = {});
    ~TakeRecorder();
    TakeRecorder(const TakeRecorder&) = delete;
    TakeRecorder& operator=(const TakeRecorder&) = delete;

    void setView(SessionView* view);
    // Called once the recorder is no longer busy, before any box about the
    // action: what waited for the action (a report) can follow it.
    void setIdleHandler(std::function<void()> idle) { idle_ = std::move(idle); }

    // rec and playrec as the session's actions; `captured` is called once a
    // take has been captured (whatever then comes of its save).
    void rec(const QString& entryText, const TakeContext& context, std::function<void()> captured);
    void playrec();

    // The picture starts the take. While on, the input stream is kept open
    // and running (AudioEngine::startArmed), so that no device has to open
    // between the picture and the take's first frame; it gives way to a
    // playback or the device dialog and is armed again after them. A stream
    // that cannot be armed (no device) is tried again at the next arm().
    void setRecordOnPicture(bool on);
    void arm();
    // The armed stream runs: a step may show its picture.
    bool warm() const { return warm_; }
    // Called with true once the armed stream runs, after each arming, and
    // with false when it could not be armed (armFailure).
    void setArmHandler(std::function<void(bool warm)> armed) { armHandler_ = std::move(armed); }
    // Why the stream could not be armed the last time, for a step that
    // waits for it; empty while it runs or is being armed.
    const std::optional<AudioLoss>& armFailure() const { return armFailure_; }
    // A take as rec makes it, of the frames of the armed stream from `onset`
    // (the painting of the item's picture) on: its first frame is the one
    // captured at the onset, on the stream's clock, so its picture to
    // capture lies between 0 and minus one frame (plus the clock's error).
    void recFromOnset(const QString& entryText, std::chrono::steady_clock::time_point onset, const TakeContext& context,
                      std::function<void()> captured);
    // The folder the next take goes to (see Session::recordingDir).
    QString recordingDir() const;

    void renewAudio() { engine_->renewSession(); }
    // The program's audio engine, shared with the review window.
    AudioEngine& engine() { return *engine_; }
    // The devices takes are recorded from and played to; empty: the default.
    void setDevices(const DeviceRef& input, const DeviceRef& output)
    {
        input_ = input;
        output_ = output;
    }
    const DeviceRef& inputDevice() const { return input_; }
    const DeviceRef& outputDevice() const { return output_; }
    std::optional<AudioAction> busy() const { return busy_; }
    const std::optional<TakeRecord>& lastTake() const { return lastTake_; }
    void forgetLastTake() { lastTake_.reset(); }

    // Checks on the store worker that the folder the next take goes to is
    // writable (making a participant's folder): when the folder or the
    // participant is chosen. A take whose folder has not been found
    // writable so is checked first, before its capture.
    void checkFolder();

private:
    struct Pending; // a captured take on its way to the disk
    // The checks of a take and its row as rec makes them; null, with the
    // examiner told why, when the take is refused.
    std::shared_ptr<Pending> prepare(const QString& entryText, const TakeContext& context,
                                     std::function<void()> captured);
    // Starts `start` once the take's folder is known to be writable.
    void whenFolderReady(std::shared_ptr<Pending> pending, std::function<void(std::shared_ptr<Pending>)> start);
    CaptureHandlers captureHandlers(std::shared_ptr<Pending> pending);
    void startCapture(std::shared_ptr<Pending> pending);
    void startArmedTake(std::shared_ptr<Pending> pending, std::chrono::steady_clock::time_point onset);
    void armedEnded(Result<Capture> result);
    void folderChecked(const QString& folder, const FolderVerdict& verdict);
    // Whether the folder's volume holds a take of st.seconds; else the
    // examiner is told, with the space left, and false.
    bool enoughSpace(const QString& folder);
    void refuseFolder(const FolderVerdict& verdict);
    void captureEnded(std::shared_ptr<Pending> pending, Result<Capture> captured);
    void store(std::shared_ptr<Pending> pending);
    void stored(std::shared_ptr<Pending> pending, Result<StoredTake> result);
    void storePartial(std::shared_ptr<Pending> pending);
    // Writes the take that could not be saved to `folder` (another folder
    // the examiner chose, or the data folder's 未存錄音), off the GUI
    // thread, and says where; one that cannot be written there either is
    // offered again.
    void keepUnsaved(std::shared_ptr<Pending> pending, const QString& folder);
    void partialStored(std::shared_ptr<Pending> pending, Result<StoredTake> result);
    void playEnded(Result<Playback> played);
    void begin(AudioAction action, double seconds);
    // Tells the view that `action` of `seconds` is under way (audioStarted).
    void tellView(AudioAction action, double seconds);
    void end(AudioAction action);
    // A journal row that could not be written, or a file that may not be on
    // disk yet: to stderr and in a box.
    void warnSaveProblems(const StoredTake& saved);
    void warnAfterStore(const Pending& pending, const StoredTake& saved);

    AppState& st;
    Dialogs& dialogs;
    const RecorderOptions options_;
    SessionView* view_ = nullptr;
    std::function<void()> idle_;
    std::shared_ptr<AudioEngine> engine_;
    DeviceRef input_, output_;
    // Analyses, saves and journals each take, in order. Closing runs the
    // takes given to their end (a take being written is never cut off),
    // for as long as a save can take on a slow disk.
    Executor storer_{Executor::Options{1, Executor::Pending::finish, std::chrono::seconds(30)}};
    std::optional<AudioAction> busy_;
    bool viewTold_ = false; // the view has had audioStarted for the action under way
    std::optional<TakeRecord> lastTake_;
    AudioLoss lastLoss_; // of the failed action that is ending
    bool folderReady_ = false; // readyFor_ was found writable by the last check
    qint64 bytesFree_ = -1;    // on readyFor_'s volume at that check; -1 when unknown
    QString readyFor_;
    // The armed stream of the picture's takes.
    bool recordOnPicture_ = false;
    quint64 armedId_ = 0;
    bool warm_ = false;
    std::optional<AudioLoss> armFailure_;
    AudioLoss armLoss_; // of the armed stream that is ending
    std::function<void(bool)> armHandler_;
    int engineWatch_ = 0;
    // The context of the timers that arm again (the recorder is no QObject).
    std::unique_ptr<QObject> timers_ = std::make_unique<QObject>();
};

} // namespace orvanti
