#pragma once
// What a capture or a playback gives back, and their options; the devices
// as the sound system lists them, and how an action names the one it uses.
// The work itself runs on the audio thread (audioengine.h).
#include "audio/take.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace orvanti {

// A device as the examiner chose it: by its name and its host API's name
// ("ALSA", "MME", ...), which stay the same from one start to the next while
// PortAudio's device numbers do not. An empty name is the system's default.
struct DeviceRef {
    QString name;
    QString hostApi;
    bool isDefault() const { return name.isEmpty(); }
    bool operator==(const DeviceRef&) const = default;
};

struct DeviceInfo {
    QString name;
    QString hostApi;
    // What the system calls the device, where it says more than the name
    // ("USB headset microphone" for ALSA's PCM "headsetmic", from the PCM's
    // hint); empty where it gives none, or only the name again.
    QString description;
    int inputChannels = 0;
    int outputChannels = 0;
    double defaultRate = 0;
    bool defaultInput = false;  // the system's default input device
    bool defaultOutput = false; // the system's default output device
    DeviceRef ref() const { return DeviceRef{name, hostApi}; }
    // The description where there is one, else the name: how the device is
    // shown first.
    const QString& shownName() const { return description.isEmpty() ? name : description; }
};

// The devices PortAudio lists, in its order.
struct DeviceList {
    QList<DeviceInfo> devices;
    // What could not be learned of the devices, for standard error (the
    // descriptions, when the system's hints cannot be read); the devices
    // are listed all the same.
    QStringList notes;
    // The device `ref` names among the inputs (or outputs): the default one
    // for an empty name; for a name with an empty host API, the first of
    // that name. Empty when there is none. By the name alone: a choice is
    // kept by the device's name, which stays when its description changes.
    std::optional<DeviceInfo> find(const DeviceRef& ref, bool input) const;
    // The input (or output) that `text` names, as the examiner types it: the
    // first of that name, else the first of that description. Empty when
    // none has either.
    std::optional<DeviceInfo> named(const QString& text, bool input) const;
};

struct CaptureOptions {
    DeviceRef device; // the input; the default when empty
    // Capture at the device's default rate and convert, even when the device
    // would take the asked rate itself. Lets the conversion path run on a
    // device that accepts every rate.
    bool forceDeviceRate = false;
    // A playback or a level meter that runs when the capture is asked for
    // is stopped first, and the capture starts once its stream is closed:
    // what it played is never recorded. Without, the capture is refused then.
    bool stopPlayback = false;
};

struct Capture {
    Take take;              // mono, exactly seconds x rate frames at `rate`
    double deviceRate = 0;  // the rate the device ran at
    long overflows = 0;     // reads that reported paInputOverflowed (frames lost)
    DeviceRef device;       // the device that captured the take, by its own name (never empty)
    // When Pa_StartStream returned: frames are captured from about then on.
    std::chrono::steady_clock::time_point streamRunning{};
    // When the take's first frame was captured, estimated as the return of the
    // first read less the frames the stream had delivered by then (that block
    // and those already waiting behind it) at the device rate. The sound
    // path's own latency lies before that, so the true moment is no later.
    std::chrono::steady_clock::time_point firstFrame{};
    // How far the frames read fell behind the stream's own running at the
    // last read: the time since Pa_StartStream returned less the frames
    // read, in seconds. A capture whose first frames come late (on the test
    // rig, a PulseAudio stream opened just after the session was renewed
    // delivered its first frames 1.6 s after it started, then at real-time
    // pace, with frames from its start: no PortAudio time says so, and the
    // frames' times read off the stream were 1.6 s late) shows here, and then
    // no frame's time is known: `timed()` is false, and the take gets no
    // picture-to-capture time. (An armed stream, which keeps running, is not
    // judged so: its first frames are not any take's.)
    double lagSeconds = 0;
    bool timed() const;
};

// The most a stream may fall behind its own running (Capture::lagSeconds)
// and still have its frames timed: its first block (50 ms), the host's
// buffer (PortAudio reports 100 ms for ALSA at a high latency) and a slow
// first read, with room; a path that holds back more is not timed.
inline constexpr double maxStreamLagSeconds = 0.3;

inline bool Capture::timed() const { return lagSeconds <= maxStreamLagSeconds; }

// Why a capture or a playback failed, as the examiner is told it.
enum class AudioFault {
    other,      // anything else (an invalid request, a conversion error)
    noDevice,   // there is no default input (output) device
    cannotOpen, // the device or the sound system could not be opened or started
    stopped,    // the device stopped delivering (taking) sound in the middle
    cancelled,  // the program stopped the action (AudioEngine::stop)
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
    DeviceRef device; // the output; the default when empty    // Play at the device's default rate through conversion, even when the
    // device would take the take's own rate.
    bool forceDeviceRate = false;
};

struct Playback {
    double deviceRate = 0;     // the rate the device ran at
    double outputLatency = 0;  // seconds, as PortAudio reported for the stream
    long underflows = 0;       // writes that reported paOutputUnderflowed
    bool stopped = false;      // stopped before its end (AudioEngine::stop)
};

} // namespace orvanti
