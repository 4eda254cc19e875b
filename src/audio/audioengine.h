#pragma once
// The audio thread. Every PortAudio call of the program is made there:
// opening and renewing the session, listing the devices, the streams, the
// reads, the writes and closing. The thread that owns the engine (the GUI
// thread) only asks for a capture, a playback, a level meter or the device
// list and hears back through queued calls, so it never waits for the sound
// server. The program has one engine (AudioEngine::shared), which the
// recorder and the review window share, so that only one stream runs at a
// time and one PortAudio session sees the devices as they are.
#include "audio/device.h"
#include "audio/take.h"
#include "core/result.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace orvanti {

// How long an action may go without progress before it is given up: a sound
// server that dies or hangs in the middle of a take can leave PortAudio's
// read or write blocked for good.
struct AudioLimits {
    // From the request to the first block; opening the device included.
    std::chrono::milliseconds firstBlock{10'000};
    // Between two blocks later on.
    std::chrono::milliseconds blockStall{5'000};
    // The whole action beyond its own length.
    std::chrono::milliseconds slack{15'000};
    // How long the destructor waits for the audio thread.
    std::chrono::milliseconds quitWait{1'500};
};

struct StreamStarted {
    // When Pa_StartStream returned.
    std::chrono::steady_clock::time_point streamRunning{};
    double deviceRate = 0;
};

struct BlockProgress {
    double secondsLeft = 0; // of sound still to come; only goes down, 0 after the last block
    double peak = -1;       // the block's peak as a share of full scale (0..1); -1 for playback
};

// What the owner hears of one action, always on the owner's thread. Exactly
// one `finished` follows every accepted start, the take or the failure; the
// others may be empty. A failure calls `lost` first, with why and, for a
// capture, the frames captured before it.
template <class T>
struct AudioHandlers {
    std::function<void(const StreamStarted&)> started;
    std::function<void(const BlockProgress&)> progress;
    std::function<void(AudioLoss)> lost;
    std::function<void(Result<T>)> finished;
};
using CaptureHandlers = AudioHandlers<Capture>;
using PlaybackHandlers = AudioHandlers<Playback>;

// What the engine is doing, as its watchers hear it. A capture that waits
// for a playback to stop already counts as the capture.
struct AudioActivity {
    enum class Kind { idle, capture, playback, meter };
    Kind kind = Kind::idle;
    quint64 id = 0; // the action's, as its start returned it; 0 when idle
};

// Owns the audio thread; lives on the thread that creates it, whose event
// loop must run for the handlers to be called. One action at a time.
//
// An action that makes no progress within the limits ends at once with a
// failure; its thread, stuck inside PortAudio, is left behind with the
// stream and session it holds and makes no further PortAudio call itself.
// A new audio thread serves the next action. Should the stuck thread ever
// return, it hands its stream and session to the new thread, which closes
// them and renews its own session, so that devices attached since are seen;
// while it stays stuck, PortAudio keeps the device list it had (its session
// count never drops to zero), and only a new start of the program sees new
// devices.
//
// Destroying the engine stops a running action (its stream is aborted after
// the block under way, and closed) and waits at most quitWait for the audio
// thread to end its queue; a thread stuck inside PortAudio (a hung sound
// server) is left to the process exit.
class AudioEngine : public QObject {
public:
    // The program's one engine, made at the first call (on the GUI thread)
    // with `limits`, which later calls do not change; it lives as long as
    // one of its holders keeps it.
    static std::shared_ptr<AudioEngine> shared(AudioLimits limits = {});

    // An engine of its own, for the tests of the engine itself.
    explicit AudioEngine(AudioLimits limits = {}, QObject* parent = nullptr);
    ~AudioEngine() override;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Renews the PortAudio session kept open between actions, so that a
    // click does not wait for PortAudio to probe its host APIs (ALSA, JACK:
    // 50 to 200 ms), and each action finds the devices present since the
    // last one ended. Runs on the audio thread; the engine also renews after
    // every action that succeeded. After a failure it ends the session
    // instead, so that the next action opens a session of its own, which
    // sees the devices as they are then.
    void renewSession();

    // True from an accepted start until its `finished` has been called.
    bool busy() const;
    AudioActivity activity() const;
    // `changed` is called on the owner's thread whenever the activity
    // changes, until unwatch with the number returned.
    int watch(std::function<void(const AudioActivity&)> changed);
    void unwatch(int watcher);

    // The starts return the action's id, or 0, with nothing started, while
    // another action runs.
    //
    // Captures `seconds` x `rate` frames, mono, signed 16-bit, from
    // options.device (converted from the device's default rate when it
    // refuses `rate`). With options.stopPlayback, a playback or meter that
    // runs is stopped first (CaptureOptions).
    quint64 startCapture(int seconds, int rate, CaptureHandlers handlers, CaptureOptions options = {});

    // Plays `take` on options.device and finishes once its last frame has
    // been heard, or once stopped (Playback::stopped).
    quint64 startPlayback(Take take, PlaybackHandlers handlers, PlaybackOptions options = {});

    // The level of options.device: `progress` after every block with its
    // peak, until stopped; `finished` then, with a Capture without frames.
    quint64 startMeter(CaptureHandlers handlers, CaptureOptions options = {});

    // Keeps options.device's input stream open and running, its last few
    // seconds held (streamruns.h, runArmed), so that a take can begin at a
    // moment already past, with no device to open in between. `started` once
    // the stream runs, `progress` after every block with its peak, until the
    // stream is stopped or fails; `finished` then. An armed stream without a
    // take gives way to any other start: it is stopped, and the other
    // action starts once its stream is closed (it counts as idle to the
    // watchers meanwhile); the owner arms it again afterwards.
    quint64 startArmed(CaptureHandlers handlers, CaptureOptions options = {});
    // A take of `seconds` from the armed stream `armed`, beginning with the
    // frame captured at `from` (steady_clock, e.g. a picture's onset, no
    // further back than the frames held). Its handlers as for a capture:
    // `progress` with the take's seconds left, `finished` with the take, at
    // the device's rate (Capture::deviceRate; the owner converts it), and its
    // firstFrame the time of its first frame on the stream's clock, at or
    // just before `from`; a take cut off by the stream's failure gives its
    // frames to `lost` first. Returns the take's id (the activity's while it
    // runs), or 0, with nothing asked, when `armed` is not running or has a
    // take already.
    quint64 takeArmed(quint64 armed, std::chrono::steady_clock::time_point from, int seconds,
                      CaptureHandlers handlers);

    // Ends action `id` early: its stream is aborted after the block under
    // way and closed, and its `finished` follows (a capture's as a failure,
    // AudioFault::cancelled). Nothing when that action is not running.
    void stop(quint64 id);
    // As stop, but none of the action's handlers is called any more: for an
    // owner that goes away.
    void forget(quint64 id);

    // The devices as they are now, after the running action: the session is
    // renewed first, so that devices attached or removed since are seen
    // (unless a thread given up inside PortAudio still holds a session).
    void listDevices(std::function<void(Result<DeviceList>)> listed);

    // What the process holds: PortAudio streams opened and not closed, and
    // audio threads running (those given up included).
    static int openStreams();
    static int audioThreads();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orvanti
