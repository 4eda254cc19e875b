#pragma once
// Test support shared by the audio tests and benchmarks: a private, headless
// PulseAudio server that is the default sound device for this process (its
// default source can be fed a tone, its default sink recorded), and the
// signal measures used to check what went through it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvanti::soundpath {

// Amplitude (0..1 of full scale) of the component at `freq` Hz, by the
// Goertzel algorithm over the whole span with a Hann window.
double toneAmplitude(std::span<const std::int16_t> samples, double rate, double freq);

// A sine of `amplitude` (0..1 of full scale), `frames` frames long.
std::vector<std::int16_t> makeTone(double freq, double rate, long long frames, double amplitude);

struct SoundSpan {
    long long first = -1; // first frame above the threshold; -1 when there is none
    long long last = -1;  // last frame above the threshold
    long long frames() const { return first < 0 ? 0 : last - first + 1; }
};
// The stretch from the first to the last sample whose magnitude reaches
// `threshold` (in sample units).
SoundSpan soundSpan(std::span<const std::int16_t> samples, int threshold);

// A child process started with posix_spawnp; stdout and stderr may go to files.
class Child {
public:
    Child() = default;
    static Child spawn(const std::vector<std::string>& argv, const std::string& stdoutFile = {},
                       const std::string& stderrFile = {});
    ~Child();
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // SIGTERM, then wait (SIGKILL after a few seconds). Returns the wait status.
    int stop();
    // Waits for the child to exit by itself; returns its exit code or -1.
    int wait();
    // SIGKILL and reap, for a crash that leaves no chance to clean up.
    void kill();
    // Sends `signal` without waiting.
    void signal(int signal) const;

private:
    pid_t pid_ = -1;
};

// The headless PulseAudio server. start() makes a private runtime and home
// directory, points XDG_RUNTIME_DIR, HOME and PULSE_SERVER of this process
// at it (so that PortAudio's ALSA "default" device reaches it through the
// pulse plugin), starts the server as a direct child and waits until it
// answers and its null sinks run. The destructor stops the server and
// removes the directory.
class PulseServer {
public:
    static std::unique_ptr<PulseServer> start(std::string& error);
    ~PulseServer();

    // Plays a tone of `freq` Hz into the default source until stopTone(); waits
    // until it flows. `wave` is a sox synth type ("sine", "square"), `volume`
    // its peak as a share of full scale.
    bool startTone(double freq, std::string& error, const std::string& wave = "sine",
                   double volume = 0.5);
    void stopTone();
    // Waits until `monitor` (e.g. "speaker.monitor") carries a sample of at
    // least `threshold` in magnitude; false after 20 s without.
    bool waitForSound(const std::string& monitor, int threshold, std::string& error) const;

    // Plays the WAV file at `path` once into the inject sink (and so into
    // the default source), beside any tone; returns once the player runs.
    bool playOnce(const std::string& path, std::string& error);
    // Waits until that playback has ended; true when the whole file played.
    bool waitPlayed();
    // Ends that playback now, if it still runs.
    void stopPlaying();

    // Records the default sink, mono 16-bit at `rate`, until stopSinkRecording().
    bool startSinkRecording(int rate, std::string& error);
    std::vector<std::int16_t> stopSinkRecording();

    // The server dies at once (SIGKILL), as a crashed sound server would;
    // clients in the middle of a stream lose it. The tone, the player and
    // the recorder die with it.
    void kill();
    // The server stops answering (SIGSTOP) until thaw() (SIGCONT), as a hung
    // sound server would; its clients keep their connections.
    void freeze();
    // SIGCONT, then waits until the server answers and delivers sound again.
    bool thaw(std::string& error);
    // Starts the server again in the same directory, with the same
    // environment, after kill(); waits as start() does.
    bool restart(std::string& error);

    const std::string& dir() const { return dir_; }

private:
    PulseServer() = default;
    bool launch(std::string& error);
    // Waits until the server answers a client (pactl info).
    bool answers(std::string& error) const;
    // Waits until `device` (a monitor) delivers 100 ms of frames to a recorder.
    bool delivers(const std::string& device, std::string& error) const;
    std::string dir_;
    Child server_;
    Child tone_;
    Child player_;
    Child recorder_;
    std::string recordFile_;
    int recordRate_ = 0;
};

// When the sound that reaches the default source arrives, as another client
// of the server hears it: a recorder of the source (the inject sink's
// monitor), whose file's growth is logged against the steady clock every
// millisecond. The first loud frame arrived no later than the moment the
// file first held it: an upper bound on when it reached the source, late by
// the recorder's own latency (10 ms asked).
class Arrivals {
public:
    explicit Arrivals(PulseServer& server) : server_(server) {}
    ~Arrivals();
    Arrivals(const Arrivals&) = delete;
    Arrivals& operator=(const Arrivals&) = delete;
    bool start(std::string& error);
    // Stops recording; when the first frame of at least `threshold` in
    // magnitude recorded after `since` arrived; empty when none came.
    std::optional<std::chrono::steady_clock::time_point> firstLoud(std::chrono::steady_clock::time_point since,
                                                                   int threshold);

private:
    std::uintmax_t size() const;
    void stop();
    PulseServer& server_;
    std::string path_;
    Child recorder_;
    std::thread poller_;
    std::atomic<bool> stop_{false};
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::uintmax_t>> sizes_;
};

// Writes a WAV file at `path` (22 050 Hz, mono): `silenceMs` of silence,
// then a voiced word-like burst of 400 ms (180 Hz and four harmonics, peak
// near -6 dBFS), then 1.6 s of silence.
bool writeWordAfter(const std::string& path, int silenceMs);

// The one server of a test or benchmark process; null until startShared().
PulseServer* shared();
bool startShared(std::string& error);
void stopShared();

} // namespace orvanti::soundpath
