#pragma once
// Private to orvanti_audio: one capture or playback as the audio thread runs
// it, through PortAudio's blocking API, and what it shares with the thread
// that watches it. Only the audio thread (audioengine.cpp) calls these.
#include "audio/device.h"
#include "audio/pasession.h"
#include "core/result.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace orvanti {

// What the audio thread and the watching (GUI) thread share for one action.
// The watcher may give the action up (a sound server that hangs can block a
// read or a write for ever); the audio thread then makes no further
// PortAudio call for it.
struct StreamRun {
    using Clock = std::chrono::steady_clock;

    // Device frames moved so far, and the total the action moves, at the
    // device rate (0 until the stream is open).
    std::atomic<long long> framesDone{0};
    std::atomic<long long> framesWanted{0};
    std::atomic<double> deviceRate{0};
    // Closing once the reads or writes are over and the stream is being
    // stopped and closed (the audio thread sets it).
    enum class Phase { Running, Closing };
    std::atomic<Phase> phase{Phase::Running};
    // Set by the watcher when it gives up; never cleared.
    std::atomic<bool> givenUp{false};
    // Set by the owner to end the action early (AudioEngine::stop): the
    // audio thread aborts the stream after the block under way, closes it,
    // and returns.
    std::atomic<bool> stopAsked{false};

    bool abandoned() const { return givenUp.load(); }

    // Why the action failed; set by the audio thread before it returns a
    // failure (the watcher decides for an action it gives up).
    std::atomic<AudioFault> fault{AudioFault::other};
    // A capture's frames at the device rate, sized by the audio thread
    // before framesWanted is set. Frames [0, framesDone) are final once
    // framesDone says so: the watcher may copy them even while the audio
    // thread is stuck in a later read (which writes only beyond them).
    std::vector<std::int16_t> captured;
};

// The takes of an armed stream (runArmed): the owner asks for one, the
// audio thread gathers it. Everything under `mutex`, which the audio thread
// holds only between its reads, never inside PortAudio.
struct ArmedTakes {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    struct Ask {
        quint64 id = 0;
        Clock::time_point from; // the take begins with the frame captured then
        int seconds = 0;
    };
    std::optional<Ask> asked; // set by the owner; taken up at the next block
    // The take under way: its id (0: none), its frames so far at the device
    // rate, how many it wants, and when its first frame was captured.
    quint64 running = 0;
    std::vector<std::int16_t> frames;
    long long wanted = 0;
    Clock::time_point firstFrame{};
    long overflows = 0;
};

// Called on the audio thread: once the stream runs, and after every block,
// with the seconds of sound still to come and the block's peak as a share of
// full scale (0..1; a playback reports -1). The seconds only go down.
struct RunHooks {
    std::function<void(std::chrono::steady_clock::time_point streamRunning, double deviceRate)> started;
    std::function<void(double secondsLeft, double peak)> block;
    // An armed stream's take `id` is complete (its frames at the device
    // rate), or cannot be had.
    std::function<void(quint64 id, Result<Capture> take)> taken;
};

// The devices of the open PortAudio session.
DeviceList listDevices();

// Captures `seconds` x `rate` frames, mono, signed 16-bit, from
// options.device (the default input when empty; a named device that is not
// there fails with AudioFault::noDevice, and nothing is captured from
// another). If that device refuses `rate`, it runs at its default rate and
// the take is converted to `rate` (libsamplerate). `session` and `stream`
// receive the handles, so that the caller can leave them open when the run
// was given up (closing a hung stream can block for good). Checks after every
// blocking PortAudio call whether the run was given up, and then returns a
// failure without another PortAudio call.
Result<Capture> runCapture(StreamRun& run, std::optional<PaSession>& session,
                           std::optional<PaStreamHandle>& stream, int seconds, int rate,
                           const CaptureOptions& options, const RunHooks& hooks);

// Reads options.device (the default input when empty) in blocks and reports
// each block's peak through hooks.block, until the run is stopped; then
// returns the frames read, empty.
Result<Capture> runMeter(StreamRun& run, std::optional<PaSession>& session,
                         std::optional<PaStreamHandle>& stream, const CaptureOptions& options,
                         const RunHooks& hooks);

// Keeps options.device's input running (at 22 050 Hz, or the device's own
// rate when it refuses that) until the run is stopped, holding the last
// armedSeconds of its frames and their times on a StreamClock, so that a
// take asked for in `takes` can begin at a moment already past (a picture's
// onset): its frames from the one captured then, for its seconds, at the
// device rate, through hooks.taken. A take whose moment lies further back
// than the frames held fails; one asked while the stream stops fails as
// stopped. hooks.block reports every block's peak, and a take's seconds
// left while one runs. Returns once stopped, with a Capture without frames.
inline constexpr double armedSeconds = 5.0;
Result<Capture> runArmed(StreamRun& run, std::optional<PaSession>& session, std::optional<PaStreamHandle>& stream,
                         ArmedTakes& takes, const CaptureOptions& options, const RunHooks& hooks);

// Plays `take` on options.device (the default output when empty), at its own rate (converted to the
// device's default rate if the device refuses it), and returns once the last
// frame has been heard: the ALSA back end drops what is still buffered on
// Pa_StopStream, so a stretch of silence as long as the stream's output
// latency, and 100 ms more, follows the take before the stream is stopped.
// Handles and giving up as for runCapture.
Result<Playback> runPlayback(StreamRun& run, std::optional<PaSession>& session,
                             std::optional<PaStreamHandle>& stream, const Take& take,
                             const PlaybackOptions& options, const RunHooks& hooks);

} // namespace orvanti
