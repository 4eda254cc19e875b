#pragma once
// What a capture or a playback on the default devices gives back, and their
// options. The work itself runs on the audio thread (audioengine.h).
#include "audio/take.h"
#include "core/result.h"

#include <chrono>

namespace orvanti {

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

// Why a capture or a playback failed, as the examiner is told it.
enum class AudioFault {
    other,      // anything else (an invalid request, a conversion error)
    noDevice,   // there is no default input (output) device
    cannotOpen, // the device or the sound system could not be opened or started
    stopped,    // the device stopped delivering (taking) sound in the middle
};

// What a failed action leaves: why, and for a capture the frames captured
// before the failure, mono, at the device's rate (empty when none).
struct AudioLoss {
    AudioFault fault = AudioFault::other;
    std::vector<std::int16_t> frames;
    double deviceRate = 0;
    int rate = 0; // the rate the capture was asked for
};

// The frames of `loss` as a take at the rate the capture was asked for,
// converted (libsamplerate) when the device ran at another: slow for a long
// take, so never on the GUI thread. Empty when there are none or the
// conversion fails.
Take partialTake(const AudioLoss& loss);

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

} // namespace orvanti
