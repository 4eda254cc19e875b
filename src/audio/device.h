#pragma once
// Capture from the default input and playback on the default output, through
// PortAudio's blocking API. Both return when the sound has been captured or
// played, and meanwhile call the caller's hook on the calling thread every
// 50 ms or so, which is where a window repaints. Playback runs on the calling
// thread; capture reads on a thread of its own (see captureTake).
#include "audio/take.h"
#include "core/result.h"

#include <chrono>
#include <functional>

namespace orvanti {

// Called on the calling thread, between blocks, with the seconds of sound
// still to come; the values only go down, and a capture that succeeds ends
// with a call at 0.
using BlockHook = std::function<void(double secondsLeft)>;

struct CaptureOptions {
    // Capture at the device's default rate and convert, even when the device
    // would take the asked rate itself. Lets the conversion path run on a
    // device that accepts every rate.
    bool forceDeviceRate = false;
};

struct Capture {
    Take take;              // mono, exactly seconds x rate frames at `rate`
    double deviceRate = 0;  // the rate the device ran at
    long overflows = 0;     // reads that reported paInputOverflowed (frames lost)
    // When Pa_StartStream returned: frames are captured from about then on.
    std::chrono::steady_clock::time_point streamRunning{};
    // When the take's first frame was captured, estimated as the return of the
    // first read less the frames the stream had delivered by then (that block
    // and those already waiting behind it) at the device rate. The sound
    // path's own latency lies before that, so the true moment is no later.
    std::chrono::steady_clock::time_point firstFrame{};
};

// Captures `seconds` x `rate` frames, mono, signed 16-bit, from the default
// input device. If that device refuses `rate` (Pa_IsFormatSupported), it runs
// at its default rate and the take is converted to `rate` (libsamplerate).
//
// The capture fails, rather than waiting for ever, when no block arrives for
// 10 s after the call (opening included) or for 5 s later on, or when the
// take is not complete 15 s after its own length: a sound server that dies
// in the middle of a take can leave PortAudio's read blocked for good. The
// reads run on a thread started for each capture; one that has hung is left
// behind with the stream it holds (it cannot be aborted) and ends, freeing
// the stream, if the read ever returns.
Result<Capture> captureTake(int seconds, int rate, const BlockHook& hook,
                            const CaptureOptions& options = {});

struct PlaybackOptions {
    // Play at the device's default rate through conversion, even when the
    // device would take the take's own rate.
    bool forceDeviceRate = false;
};

struct Playback {
    double deviceRate = 0;     // the rate the device ran at
    double outputLatency = 0;  // seconds, as PortAudio reported for the stream
    long underflows = 0;       // writes that reported paOutputUnderflowed
};

// Plays `take` on the default output device at its own rate (converted to the
// device's default rate if the device refuses it), and returns once the last
// frame has been heard: the ALSA back end drops what is still buffered on
// Pa_StopStream, so a stretch of silence as long as the stream's output
// latency, and 100 ms more, follows the take before the stream is stopped.
Result<Playback> playTake(const Take& take, const BlockHook& hook,
                          const PlaybackOptions& options = {});

} // namespace orvanti
