/*
 * Runs helper programs (pulseaudio, paplay, parec, sox, pactl) as child processes to build a
 * private sound path, and measures the 16-bit samples that pass through it. Sound played into the
 * inject sink comes out of its monitor as the default source; what a program plays goes to the
 * speaker sink, whose monitor is recorded. Each helper's pid is held by a Child, which ends and
 * reaps it when destroyed. Recorders write raw samples to files in the server's directory, and
 * waits poll the size or content of those files against a deadline. The server has to be started
 * first, because it sets the environment the helpers inherit.
 */
#include "support/soundpath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Passed to posix_spawnp, so each child sees the variables that PulseServer::start() sets with
// setenv.
extern char** environ;

namespace orvanti::soundpath {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The loop runs the Goertzel recurrence on the windowed samples; the window keeps energy from
// other frequencies from leaking into the result. A sine of amplitude A gives a magnitude of about
// A * wsum / 2, so doubling it and dividing by wsum gives A back, whatever the length.
double toneAmplitude(std::span<const std::int16_t> samples, double rate, double freq)
{
    const auto n = samples.size();
    // With a single sample, n - 1 in the window would be a division by zero.
    if (n < 2)
        return 0;
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0, wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
        wsum += hann;
        const double s0 = hann * samples[i] / 32768.0 + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // Rounding can push a power near zero slightly below it, and the square root would then be
    // NaN.
    return 2.0 * std::sqrt(std::max(0.0, power)) / wsum;
}

// The phase is computed from the frame index rather than summed up, so no error builds up over
// long tones. Scaling by 32767 keeps a peak of 1.0 within 16 bits.
std::vector<std::int16_t> makeTone(double freq, double rate, long long frames, double amplitude)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (long long i = 0; i < frames; ++i) {
        const double v = amplitude * 32767.0 *
                         std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / rate);
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v));
    }
    return out;
}

// Quiet samples between two loud ones count as part of the span: loud samples at 10 and 50 alone
// give first 10, last 50 and 41 frames. Without a loud sample both ends stay -1 and frames() is 0.
SoundSpan soundSpan(std::span<const std::int16_t> samples, int threshold)
{
    SoundSpan span;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        if (std::abs(static_cast<int>(samples[i])) >= threshold) {
            if (span.first < 0)
                span.first = static_cast<long long>(i);
            span.last = static_cast<long long>(i);
        }
    }
    return span;
}

// A failed start is printed and returned as a Child without a pid, so callers check running().
// That tells only that the process was started and not yet reaped, not that it is still alive.
// argv has to name at least the program.
Child Child::spawn(const std::vector<std::string>& argv, const std::string& stdoutFile,
                   const std::string& stderrFile)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncated at each start, so a recorder's file holds nothing from an earlier run under the
    // same name. Stderr below is appended instead, which keeps the server's log across a restart.
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.empty() ? "/dev/null" : stdoutFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.empty() ? "/dev/null" : stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The pointers refer to the strings in argv, which outlive the call; the list has to end with
    // a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc == 0)
        c.pid_ = pid;
    else
        std::fprintf(stderr, "soundpath: cannot start %s: %s\n", args[0], std::strerror(rc));
    return c;
}

Child::~Child() { stop(); }

// The source gives up the pid, or its destructor would stop the process that now belongs to this
// object.
Child::Child(Child&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

// Stops the process held so far, which can block for as long as stop() does. Without the self
// check, an object assigned to itself would end its own child.
Child& Child::operator=(Child&& other) noexcept
{
    if (this != &other) {
        stop();
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

// Polls 100 times, 50 ms apart, so a child has about 5 s to act on SIGTERM before SIGKILL. The
// result is the raw wait status, not an exit code, and 0 when there is no child.
int Child::stop()
{
    if (pid_ <= 0)
        return 0;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        // An error other than an interruption means there is nothing left to wait for, so it ends
        // the loop too. Clearing the pid keeps later calls from signalling a process that has
        // since been given the same number.
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            pid_ = -1;
            return status;
        }
        std::this_thread::sleep_for(50ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

// Has no time limit. A child that exits with 3 gives 3; one ended by a signal gives -1, as does a
// call without a child.
int Child::wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// SIGKILL also ends a process halted by SIGSTOP, so this works on a frozen server.
void Child::kill()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

void Child::signal(int signal) const
{
    // With a pid of -1, the system call would signal every process this user may signal.
    if (pid_ > 0)
        ::kill(pid_, signal);
}

std::unique_ptr<PulseServer> PulseServer::start(std::string& error)
{
    // Owned from here on, so each early return below runs the destructor, which stops what was
    // started and removes the directory. The constructor is private, which rules out make_unique.
    std::unique_ptr<PulseServer> p(new PulseServer);
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/orvanti-pulse-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        error = std::string("mkdtemp: ") + std::strerror(errno);
        return nullptr;
    }
    p->dir_ = tmpl;
    const std::string run = p->dir_ + "/run";
    const std::string home = p->dir_ + "/home";
    fs::create_directories(run);
    fs::create_directories(home);
    // The runtime directory holds the server's socket and is expected to be open to its owner
    // alone.
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);

    const std::string script = p->dir_ + "/server.pa";
    {
        // The inner scope closes the file, so the script is complete on disk before the server
        // reads it.
        std::ofstream pa(script);
        pa << "load-module module-native-protocol-unix auth-anonymous=1\n"
              "load-module module-null-sink sink_name=inject\n"
              "load-module module-null-sink sink_name=speaker\n"
              "set-default-source inject.monitor\n"
              "set-default-sink speaker\n";
    }
    // Everything in this process that speaks to PulseAudio (the ALSA pulse
    // plugin under PortAudio, the pa tools started below) finds this server.
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + run + "/pulse/native").c_str(), 1);
    ::unsetenv("PULSE_SINK");
    ::unsetenv("PULSE_SOURCE");

    // Has to follow the environment changes: the server and the probes that launch() starts
    // inherit them.
    if (!p->launch(error))
        return nullptr;
    return p;
}

namespace {

// How long the sound path gets for an event (the server answering, a monitor
// delivering data) before a test gives up: it bounds a hang, nothing more.
constexpr auto waitBound = 120s;

// A file that cannot be examined counts as empty, so a caller polling for data goes on waiting
// until its deadline.
std::uintmax_t sizeOf(const std::string& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

// Starts a new pactl every round, as one that met no server has exited with an error. The deadline
// is checked after a probe, so at least one is made.
bool PulseServer::answers(std::string& error) const
{
    const auto deadline = std::chrono::steady_clock::now() + waitBound;
    for (;;) {
        Child probe = Child::spawn({"pactl", "info"});
        if (probe.wait() == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline) {
            std::ifstream log(dir_ + "/server.log");
            error = "pulseaudio did not answer within " + std::to_string(waitBound.count()) + " s; its log:\n" +
                    std::string(std::istreambuf_iterator<char>(log), {});
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
}

// Starts its recorder once and does not retry, so the server has to answer already. The recorder
// ends with the local Child on either return.
bool PulseServer::delivers(const std::string& device, std::string& error) const
{
    const std::string file = dir_ + "/probe-" + device + ".raw";
    Child probe = Child::spawn({"parec", "-d", device, "--raw", "--format=s16le", "--channels=1", "--rate=22050",
                                "--latency-msec=20"},
                               file);
    const auto deadline = std::chrono::steady_clock::now() + waitBound;
    // In bytes: 22050 frames of 2 bytes, divided by 10, is 4410.
    while (sizeOf(file) < 22050 * 2 / 10) { // 100 ms of frames
        if (std::chrono::steady_clock::now() > deadline) {
            error = device + " delivered no data within " + std::to_string(waitBound.count()) + " s";
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool PulseServer::launch(std::string& error)
{
    const std::string script = dir_ + "/server.pa";
    // Kept in the foreground so that the pid held here is the server's own; freeze(), thaw() and
    // kill() signal that pid directly.
    server_ = Child::spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "-F",
                               script, "--use-pid-file=no", "--system=no", "--disallow-exit"},
                              {}, dir_ + "/server.log");
    // Only shows that the process was started. The checks below run in order: first that it
    // answers, then that each monitor delivers.
    if (!server_.running()) {
        error = "pulseaudio could not be started";
        return false;
    }
    // The null sinks take a moment before their monitors deliver sound:
    // wait until both do, rather than for a time that fits one machine.
    return answers(error) && delivers("inject.monitor", error) && delivers("speaker.monitor", error);
}

// Reaps all four processes but leaves the directory and the environment in place, which restart()
// relies on.
void PulseServer::kill()
{
    recorder_.kill();
    tone_.kill();
    player_.kill();
    server_.kill();
}

// A stopped process does not act on SIGTERM until it is continued, so destroying a frozen server
// takes the full wait in stop() before SIGKILL ends it.
void PulseServer::freeze() { server_.signal(SIGSTOP); }

bool PulseServer::thaw(std::string& error)
{
    // Has to come before the checks, since a stopped server cannot answer them.
    server_.signal(SIGCONT);
    // The server catches up on the time it was stopped: it is back once it
    // answers and its monitors deliver again.
    return answers(error) && delivers("inject.monitor", error) && delivers("speaker.monitor", error);
}

bool PulseServer::restart(std::string& error)
{
    // Does nothing when kill() has already reaped the server; otherwise it makes sure the old one
    // is gone before a new one takes over its socket.
    server_.kill();
    return launch(error);
}

// Clients go first, then the server, and the directory last, because they use files in it. Errors
// of the removal go into ec rather than being thrown from a destructor.
PulseServer::~PulseServer()
{
    recorder_.stop();
    tone_.stop();
    player_.stop();
    server_.stop();
    std::error_code ec;
    if (!dir_.empty())
        fs::remove_all(dir_, ec);
}

bool PulseServer::startTone(double freq, std::string& error, const std::string& wave, double volume)
{
    // Assigning to tone_ below would also stop the old player, but only after the new one had been
    // started, and the two would overlap.
    stopTone();
    // The name carries the wave, whole hertz and whole percent of volume, so a tone asked for
    // again reuses its file: a 440 Hz sine at 0.5 is tone-sine-440-50.wav.
    const std::string file = dir_ + "/tone-" + wave + "-" + std::to_string(static_cast<int>(freq)) + "-" +
                             std::to_string(static_cast<int>(volume * 100)) + ".wav";
    if (!fs::exists(file)) {
        Child sox = Child::spawn({"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", file, "synth",
                                  "300", wave, std::to_string(freq), "vol", std::to_string(volume)});
        if (sox.wait() != 0) {
            error = "sox could not make the tone";
            return false;
        }
    }
    // Half a second buffered in the server: with 20 ms, a paplay starved by a
    // busy machine (a build beside the tests) let gaps of silence into the
    // tone, and a take of it measured a third of its level. The buffer of a
    // stopped tone goes with its stream, so the next tone starts clean.
    tone_ = Child::spawn({"paplay", "--latency-msec=500", "-d", "inject", file});
    if (!tone_.running()) {
        error = "paplay could not be started";
        return false;
    }
    // The tone flows once it reaches the default source (the inject sink's
    // monitor); on a loaded machine paplay can take well over a second to
    // get there, so a fixed wait would let a take start in silence.
    const auto loudEnough = static_cast<int>(std::min(volume, 1.0) * 32767 / 4);
    // The threshold is a quarter of the tone's peak: volume 0.5 gives 4095, and anything from 1.0
    // up gives 8191. Only loudness is checked, so other sound in the inject sink would satisfy it
    // too.
    if (!waitForSound("inject.monitor", loudEnough, error)) {
        error = "the tone did not reach the default source: " + error;
        return false;
    }
    return true;
}

// Reads the whole probe file again each round, so a loud sample counts wherever it fell since the
// probe started.
bool PulseServer::waitForSound(const std::string& monitor, int threshold, std::string& error) const
{
    const std::string probeFile = dir_ + "/sound-probe.raw";
    Child probe = Child::spawn({"parec", "-d", monitor, "--raw", "--format=s16le", "--channels=1",
                                "--rate=22050", "--latency-msec=20"},
                               probeFile);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        std::ifstream in(probeFile, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Rounds down, so a sample of which only one byte is written yet is left for the next
        // round: 5 bytes give 2 samples.
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty())
            std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        if (soundSpan(samples, threshold).frames() > 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline) {
            error = "no sound reached " + monitor + " within 20 s";
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
}

void PulseServer::stopTone() { tone_.stop(); }

// Returns when the player process has started, which can be before its sound reaches the sink.
bool PulseServer::playOnce(const std::string& path, std::string& error)
{
    player_.stop();
    // Half a second buffered in the server, as for the tone: a player
    // starved by a busy machine would let gaps of silence into the file.
    player_ = Child::spawn({"paplay", "--latency-msec=500", "-d", "inject", path});
    if (!player_.running()) {
        error = "paplay could not be started for " + path;
        return false;
    }
    return true;
}

// The exit status is collected once: a second call, or one after stopPlaying(), finds no child and
// returns false.
bool PulseServer::waitPlayed() { return player_.wait() == 0; }

void PulseServer::stopPlaying() { player_.stop(); }

bool PulseServer::startSinkRecording(int rate, std::string& error)
{
    recorder_.stop();
    // File and rate are kept for stopSinkRecording(), which reads the one and sizes its wait by
    // the other.
    recordFile_ = dir_ + "/sink.raw";
    recordRate_ = rate;
    recorder_ = Child::spawn({"parec", "-d", "speaker.monitor", "--raw", "--format=s16le",
                              "--channels=1", "--rate=" + std::to_string(rate), "--latency-msec=20"},
                             recordFile_);
    if (!recorder_.running()) {
        error = "parec could not be started";
        return false;
    }
    // The sink's monitor delivers silence all the time, so data in the file
    // show that the recorder runs; 100 ms of it, and what is played from now
    // on is recorded from its first frame.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::error_code ec;
    // Counted in bytes: a tenth of a second of 2-byte frames is rate / 5, so 44100 gives 8820.
    while (fs::file_size(recordFile_, ec) < static_cast<std::uintmax_t>(rate / 5)) {
        if (std::chrono::steady_clock::now() > deadline) {
            error = "parec delivered no data within 20 s";
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::vector<std::int16_t> PulseServer::stopSinkRecording()
{
    // Lets the last played frames pass through the sink's monitor first: the
    // recorder writes the monitor's frames in order, so once 300 ms more of
    // them have arrived, everything played before this call is in the file.
    const std::uintmax_t wanted = sizeOf(recordFile_) + static_cast<std::uintmax_t>(recordRate_) * 2 * 3 / 10;
    // At 44100 the extra 300 ms are 26460 bytes. After PulseServer::kill() the recorder no longer
    // counts as running, so the loop is skipped and what was recorded until then is returned.
    const auto deadline = std::chrono::steady_clock::now() + waitBound;
    while (recorder_.running() && sizeOf(recordFile_) < wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    // Ended before the file is read, so it no longer grows during the read.
    recorder_.stop();
    std::ifstream in(recordFile_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

namespace {
std::unique_ptr<PulseServer>& sharedServer()
{
    // Created empty on the first call; a server still held when the process exits is stopped by
    // the destructor of this static.
    static std::unique_ptr<PulseServer> server;
    return server;
}
} // namespace

PulseServer* shared() { return sharedServer().get(); }

bool startShared(std::string& error)
{
    // A failed start leaves the pointer null, so a later call tries again. With a server already
    // running, error is left untouched.
    if (!sharedServer())
        sharedServer() = PulseServer::start(error);
    return sharedServer() != nullptr;
}

// Pointers obtained from shared() dangle after this.
void stopShared() { sharedServer().reset(); }


// A std::thread destroyed while still joinable ends the program, so the poller has to be joined
// first.
Arrivals::~Arrivals() { stop(); }

// May be called twice, as by firstLoud() and then the destructor. Since stop_ is not set back, an
// object serves for one start().
void Arrivals::stop()
{
    stop_ = true;
    if (poller_.joinable())
        poller_.join();
    recorder_.stop();
}

std::uintmax_t Arrivals::size() const
{
    std::error_code ec;
    const auto n = fs::file_size(path_, ec);
    return ec ? 0 : n;
}

// The poller starts only after 4410 bytes have arrived, so its log begins with a recorder known to
// deliver.
bool Arrivals::start(std::string& error)
{
    path_ = server_.dir() + "/arrivals.raw";
    recorder_ = Child::spawn({"parec", "-d", "inject.monitor", "--raw", "--format=s16le", "--channels=1", "--rate=22050",
                              "--latency-msec=10"},
                             path_);
    if (!recorder_.running()) {
        error = "parec could not be started";
        return false;
    }
    // 100 ms of the monitor's frames: it runs.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (size() < 4410) {
        if (std::chrono::steady_clock::now() > deadline) {
            error = "parec delivered nothing within 20 s";
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    // This thread alone writes sizes_, and firstLoud() reads it after joining the thread, so the
    // log needs no lock.
    poller_ = std::thread([this] {
        while (!stop_) {
            sizes_.emplace_back(std::chrono::steady_clock::now(), size());
            std::this_thread::sleep_for(1ms);
        }
    });
    return true;
}

std::optional<std::chrono::steady_clock::time_point> Arrivals::firstLoud(std::chrono::steady_clock::time_point since,
                                                                         int threshold)
{
    // Joins the poller first, so that the log and the file no longer change while they are read.
    stop();
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the frames the file did not hold yet at `since` count.
    std::uintmax_t from = 0;
    // The log is in time order, so this ends with the size in the last entry not later than
    // `since`, or 0 when every entry is later.
    for (const auto& [at, held] : sizes_)
        if (at <= since)
            from = held;
    // Turns the byte offset into a frame index, so 4410 bytes start the search at frame 2205. The
    // condition requires both bytes of a frame to be present.
    for (std::uintmax_t i = from / 2; 2 * i + 1 < bytes.size(); ++i) {
        std::int16_t v;
        std::memcpy(&v, bytes.data() + 2 * i, 2);
        if (std::abs(static_cast<int>(v)) < threshold)
            continue;
        // Finds the first logged size that reaches past the frame's start: frame 3000 begins at
        // byte 6000, so with sizes 5880 and then 6320 the second entry's time is returned.
        for (const auto& [at, held] : sizes_)
            if (held > 2 * i)
                return at;
        // The frame was written after the poller's last look, so no time is known for it.
        return std::nullopt;
    }
    return std::nullopt;
}

bool writeWordAfter(const std::string& path, int silenceMs)
{
    constexpr int rate = 22050;
    // 400 ms gives 8820 frames. silenceMs must not be negative, as the cast would turn it into a
    // huge count.
    const auto first = static_cast<std::size_t>(silenceMs) * rate / 1000;
    std::vector<std::int16_t> frames(first + static_cast<std::size_t>(2.0 * rate), 0);
    for (std::size_t i = first; i < first + static_cast<std::size_t>(0.4 * rate); ++i) {
        double v = 0;
        // The five peaks, 7000 down to 1400, add up to less than 16000, so the sum fits in 16 bits
        // whatever the phases.
        for (int h = 1; h <= 5; ++h)
            v += 7000.0 / h * std::sin(2 * std::numbers::pi * 180 * h * static_cast<double>(i) / rate);
        frames[i] = static_cast<std::int16_t>(std::lround(v));
    }
    // A plain PCM WAV header, little-endian.
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, so the header comes out right on a
    // little-endian machine.
    const auto u32 = [&](std::uint32_t x) { out.write(reinterpret_cast<const char*>(&x), 4); };
    const auto u16 = [&](std::uint16_t x) { out.write(reinterpret_cast<const char*>(&x), 2); };
    const auto data = static_cast<std::uint32_t>(frames.size() * 2);
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, and the samples.
    u32(36 + data);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    out.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(data));
    // A stream keeps its error state, so a failed open or an earlier failed write shows here as
    // well.
    return static_cast<bool>(out);
}

} // namespace orvanti::soundpath
