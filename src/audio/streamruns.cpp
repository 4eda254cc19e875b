#include "audio/streamruns.h"

#include "audio/devicenames.h"
#include "audio/resample.h"
#include "audio/streamclock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace orvanti {

namespace {

constexpr double blockSecondsWanted = 0.05; // short blocks keep the window repainting

unsigned long blockFramesAt(double rate)
{
    return static_cast<unsigned long>(std::max(64.0, std::round(rate * blockSecondsWanted)));
}

// The rate a stream on `info` runs at: `wanted` when the device takes it (and
// `force` is off), else the device's default rate. Fails when the device
// takes neither. Exactly one of `input` / `output` is set.
Result<double> pickRate(const PaStreamParameters* input, const PaStreamParameters* output,
                        const PaDeviceInfo& info, double wanted, bool force, const QString& what)
{
    double rate = wanted;
    if (force || Pa_IsFormatSupported(input, output, rate) != paFormatIsSupported)
        rate = info.defaultSampleRate;
    if (const PaError err = Pa_IsFormatSupported(input, output, rate); err != paFormatIsSupported) {
        const PaHostApiInfo* api = Pa_GetHostApiInfo(info.hostApi);
        return Result<double>::fail(paReason(ReasonKind::deviceRateRefused,
                                             QStringLiteral("%1 \"%2\" takes neither %3 Hz nor its own %4 Hz")
                                                 .arg(what, QString::fromUtf8(info.name))
                                                 .arg(wanted)
                                                 .arg(info.defaultSampleRate),
                                             err,
                                             {deviceNameText(info.name, api ? api->type : paInDevelopment),
                                              QString::number(wanted, 'g', 12),
                                              QString::number(info.defaultSampleRate, 'g', 12)}));
    }
    return Result<double>::ok(rate);
}

// The device an action uses, found afresh at every action: PortAudio's
// device numbers change whenever its session is renewed.
struct Resolved {
    PaDeviceIndex index = paNoDevice;
    const PaDeviceInfo* info = nullptr;
    DeviceRef ref; // its own name and host API
};

DeviceRef refOf(const PaDeviceInfo& info)
{
    const PaHostApiInfo* api = Pa_GetHostApiInfo(info.hostApi);
    return DeviceRef{deviceNameText(info.name, api ? api->type : paInDevelopment),
                     api ? QString::fromUtf8(api->name) : QString()};
}

Result<Resolved> resolveDevice(const DeviceRef& wanted, bool input)
{
    using R = Result<Resolved>;
    const QString kind = input ? QStringLiteral("input") : QStringLiteral("output");
    const auto channels = [input](const PaDeviceInfo& info) {
        return input ? info.maxInputChannels : info.maxOutputChannels;
    };
    // Not there: the name asked for, empty for the system's default.
    const auto missing = [&](const QString& english) {
        Reason r = Reason::of(input ? ReasonKind::inputDeviceMissing : ReasonKind::outputDeviceMissing, {}, english);
        r.args = QStringList{wanted.name};
        return R::fail(std::move(r));
    };
    Resolved found;
    if (wanted.isDefault()) {
        found.index = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
        if (found.index == paNoDevice)
            return missing(QStringLiteral("there is no default %1 device").arg(kind));
        found.info = Pa_GetDeviceInfo(found.index);
        if (!found.info || channels(*found.info) < 1)
            return missing(QStringLiteral("the default %1 device has no %1 channel").arg(kind));
        found.ref = refOf(*found.info);
        return R::ok(found);
    }
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info || channels(*info) < 1)
            continue;
        const DeviceRef ref = refOf(*info);
        if (ref.name == wanted.name && (wanted.hostApi.isEmpty() || ref.hostApi == wanted.hostApi)) {
            found.index = i;
            found.info = info;
            found.ref = ref;
            return R::ok(found);
        }
    }
    return missing(QStringLiteral("the %1 device \"%2\" (%3) is not there")
                       .arg(kind, wanted.name, wanted.hostApi.isEmpty() ? QStringLiteral("any host API") : wanted.hostApi));
}

// An action given up by its caller, which is told nothing any more.
const Reason givenUpCapture = Reason::of(ReasonKind::cancelled, {}, QStringLiteral("capture: given up by the caller"));
const Reason givenUpPlayback = Reason::of(ReasonKind::cancelled, {}, QStringLiteral("playback: given up by the caller"));

// The peak magnitude of a block as a share of full scale (32768).
double blockPeak(const std::int16_t* samples, std::size_t count)
{
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak / 32768.0;
}

// The first step of an action: the session (kept in `session` even when the
// action is given up meanwhile, so that its owner closes it) and the device,
// each failure with its fault. `input` chooses the capture's or the
// playback's words and device kind.
Result<Resolved> openSessionAndDevice(StreamRun& run, std::optional<PaSession>& session, const DeviceRef& device,
                                      bool input)
{
    using R = Result<Resolved>;
    auto opened = PaSession::open();
    if (opened)
        session.emplace(std::move(opened).value());
    if (run.abandoned())
        return R::fail(input ? givenUpCapture : givenUpPlayback);
    run.fault = AudioFault::cannotOpen;
    if (!session)
        return R::fail(opened.reason());
    auto resolved = resolveDevice(device, input);
    if (!resolved) {
        run.fault = AudioFault::noDevice;
        return R::fail(resolved.reason().within(input ? QStringLiteral("capture") : QStringLiteral("playback")));
    }
    return resolved;
}

struct OpenedInput {
    double deviceRate = 0;
    DeviceRef device;
};

// Opens the session and an input stream on options.device at `rate`, or at
// the device's default rate when it refuses `rate` (or options force it).
Result<OpenedInput> openInput(StreamRun& run, std::optional<PaSession>& session,
                              std::optional<PaStreamHandle>& stream, int rate, const CaptureOptions& options)
{
    using R = Result<OpenedInput>;
    const auto resolved = openSessionAndDevice(run, session, options.device, true);
    if (!resolved)
        return R::fail(resolved.reason());
    const PaDeviceInfo* info = resolved.value().info;

    PaStreamParameters params{};
    params.device = resolved.value().index;
    params.channelCount = 1;
    params.sampleFormat = paInt16;
    // The high latency gives a large buffer, which rides out a slow repaint
    // between two reads; a recording has no use for low latency.
    params.suggestedLatency = info->defaultHighInputLatency;

    // The stream is opened at the asked rate straight away, without asking
    // Pa_IsFormatSupported first: that opens the device too, which through
    // PulseAudio adds 15 to 25 ms between the click and the first frame.
    // Only when the device refuses the rate (or conversion is forced) is the
    // rate picked and the stream opened again, with pickRate's messages.
    const QString what = QStringLiteral("capture from \"%1\"").arg(resolved.value().ref.name);
    double deviceRate = rate;
    if (!options.forceDeviceRate) {
        if (auto direct = PaStreamHandle::open(&params, nullptr, deviceRate, blockFramesAt(deviceRate), what))
            stream.emplace(std::move(direct).value());
        if (run.abandoned())
            return R::fail(givenUpCapture);
    }
    if (!stream) {
        const auto picked = pickRate(&params, nullptr, *info, rate, options.forceDeviceRate,
                                     QStringLiteral("capture: the input device"));
        if (run.abandoned())
            return R::fail(givenUpCapture);
        if (!picked)
            return R::fail(picked.reason());
        deviceRate = picked.value();
        auto reopened = PaStreamHandle::open(&params, nullptr, deviceRate, blockFramesAt(deviceRate), what);
        if (reopened)
            stream.emplace(std::move(reopened).value());
        if (run.abandoned())
            return R::fail(givenUpCapture);
        if (!stream)
            return R::fail(reopened.reason());
    }
    return R::ok(OpenedInput{deviceRate, resolved.value().ref});
}

// A capture the program stopped before its end.
const Reason stoppedCapture = Reason::of(ReasonKind::cancelled, {}, QStringLiteral("capture: stopped by the program"));

// The frames a capture of `seconds` at `rate` reads from a device that runs
// at `deviceRate`.
struct CaptureSize {
    bool convert = false;       // the device runs at another rate
    long long wantFrames = 0;   // of the take, at `rate`
    long long deviceFrames = 0; // read, at the device rate
    unsigned long block = 0;    // frames per read
};

CaptureSize captureSize(int seconds, int rate, double deviceRate)
{
    CaptureSize size;
    size.convert = deviceRate != static_cast<double>(rate);
    size.wantFrames = static_cast<long long>(seconds) * rate;
    // When converting, a few frames more than the exact share feed the
    // converter's tail; the result is cut to wantFrames.
    size.deviceFrames =
        size.convert ? static_cast<long long>(std::ceil(seconds * deviceRate)) + 64 : size.wantFrames;
    size.block = blockFramesAt(deviceRate);
    return size;
}

// Starts an action's stream, puts the time it runs from in `running` and
// tells hooks.started; `givenUp` is the action's failure when its caller
// gave it up meanwhile.
Status startStream(StreamRun& run, PaStreamHandle& stream, double deviceRate, const RunHooks& hooks,
                   std::chrono::steady_clock::time_point& running, const Reason& givenUp)
{
    const Status startedOk = stream.start();
    running = std::chrono::steady_clock::now();
    if (run.abandoned())
        return Status::fail(givenUp);
    if (!startedOk)
        return startedOk;
    if (hooks.started)
        hooks.started(running, deviceRate);
    run.fault = AudioFault::stopped;
    return Status::ok();
}

// The time of the block of `n` frames just read, by the frames the stream
// still holds behind it (streamclock.h).
std::chrono::steady_clock::time_point blockTime(PaStreamHandle& stream, unsigned long n, double deviceRate)
{
    const auto now = std::chrono::steady_clock::now();
    const long waiting = std::max(0L, Pa_GetStreamReadAvailable(stream.get()));
    return blockCaptured(now, static_cast<long long>(n), waiting, deviceRate);
}

// How far `framesRead` at `rate` fall behind a stream running since
// `running`, at `now` (Capture::lagSeconds).
double streamLag(std::chrono::steady_clock::time_point running, std::chrono::steady_clock::time_point now,
                 long long framesRead, double rate)
{
    return std::chrono::duration<double>(now - running).count() - static_cast<double>(framesRead) / rate;
}

// Reads the capture's frames into run.captured block by block, until all are
// read; a run stopped meanwhile is aborted and fails as stoppedCapture.
Status readCapture(StreamRun& run, PaStreamHandle& stream, const CaptureSize& size, int seconds, double deviceRate,
                   const RunHooks& hooks, Capture& cap)
{
    std::vector<std::int16_t>& raw = run.captured;
    StreamClock clock(deviceRate);
    long long done = 0;
    while (done < size.deviceFrames) {
        const auto n = static_cast<unsigned long>(
            std::min<long long>(static_cast<long long>(size.block), size.deviceFrames - done));
        const PaError err = Pa_ReadStream(stream.get(), raw.data() + done, n);
        if (run.abandoned())
            return Status::fail(givenUpCapture);
        if (run.stopAsked) {
            run.fault = AudioFault::cancelled;
            run.phase = StreamRun::Phase::Closing;
            if (Status s = stream.abort(); !s)
                return s;
            return Status::fail(stoppedCapture);
        }
        if (err == paInputOverflowed) {
            ++cap.overflows; // the frames read are valid; some before them were lost
        } else if (err != paNoError) {
            return Status::fail(stream.failure(
                QStringLiteral("reading after %1 of %2 frames").arg(done).arg(size.deviceFrames), err));
        }
        // Each block's time says when frame 0 came in; the earliest of them
        // is the best (streamclock.h).
        clock.addBlock(done, blockTime(stream, n, deviceRate));
        cap.firstFrame = clock.timeOf(0);
        cap.lagSeconds = streamLag(cap.streamRunning, std::chrono::steady_clock::now(),
                                   done + static_cast<long long>(n), deviceRate);
        const double peak = blockPeak(raw.data() + done, n);
        done += static_cast<long long>(n);
        run.framesDone = done;
        if (hooks.block) {
            // A converted take reads a few frames more than its length.
            const double left = static_cast<double>(size.deviceFrames - done) / deviceRate;
            hooks.block(std::clamp(left, 0.0, static_cast<double>(seconds)), peak);
        }
    }
    return Status::ok();
}

// Stops the stream and makes the take at `rate` of the frames read,
// converted when the device ran at another rate.
Status finishCapture(StreamRun& run, PaStreamHandle& stream, const CaptureSize& size, int rate, double deviceRate,
                     Capture& cap)
{
    run.phase = StreamRun::Phase::Closing;
    if (run.abandoned())
        return Status::fail(givenUpCapture);
    if (Status s = stream.stop(); !s)
        return s;
    cap.take.rate = rate;
    cap.take.channels = 1;
    run.fault = AudioFault::other;
    if (size.convert) {
        auto converted = resample(run.captured, 1, deviceRate, rate, size.wantFrames);
        if (!converted)
            return Status::fail(converted.reason().within(QStringLiteral("capture")));
        cap.take.samples = std::move(converted).value();
    } else {
        // A copy: the watcher may have given the run up meanwhile and be
        // copying the frames captured (StreamRun::captured) on its thread.
        cap.take.samples = run.captured;
    }
    return Status::ok();
}

} // namespace

DeviceList listDevices()
{
    DeviceList list;
    // PortAudio's ALSA devices are the PCMs by name; the system's hints
    // describe them.
    QHash<QString, QString> descriptions;
    if (auto hints = alsaDeviceDescriptions())
        descriptions = std::move(hints).value();
    else
        list.notes << QStringLiteral("the devices are listed without their descriptions: %1").arg(hints.error());
    const PaDeviceIndex count = Pa_GetDeviceCount();
    const PaDeviceIndex in = Pa_GetDefaultInputDevice();
    const PaDeviceIndex out = Pa_GetDefaultOutputDevice();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (!info)
            continue;
        DeviceInfo d;
        const DeviceRef ref = refOf(*info);
        d.name = ref.name;
        d.hostApi = ref.hostApi;
        const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
        if (api && api->type == paALSA)
            if (const QString description = descriptions.value(d.name); description != d.name)
                d.description = description;
        d.inputChannels = info->maxInputChannels;
        d.outputChannels = info->maxOutputChannels;
        d.defaultRate = info->defaultSampleRate;
        d.defaultInput = i == in;
        d.defaultOutput = i == out;
        list.devices.append(d);
    }
    return list;
}

namespace {

// The input of an action that runs until it is stopped (a level meter, an
// armed stream): at 22 050 Hz, or the device's own rate when it refuses
// that, with the run told the rate.
Result<OpenedInput> openRunningInput(StreamRun& run, std::optional<PaSession>& session,
                                     std::optional<PaStreamHandle>& stream, const CaptureOptions& options)
{
    constexpr int runningRate = 22050;
    auto opened = openInput(run, session, stream, runningRate, options);
    if (opened)
        run.deviceRate = opened.value().deviceRate;
    return opened;
}

// One block of such an action into `frames`, `done` frames read before it;
// `overflowed` when input was lost before it. Fails, without another
// PortAudio call, when the run was given up.
Status readRunningBlock(StreamRun& run, PaStreamHandle& stream, std::vector<std::int16_t>& frames, long long done,
                        bool& overflowed)
{
    const PaError err = Pa_ReadStream(stream.get(), frames.data(), static_cast<unsigned long>(frames.size()));
    if (run.abandoned())
        return Status::fail(givenUpCapture);
    if (err != paNoError && err != paInputOverflowed)
        return Status::fail(stream.failure(QStringLiteral("reading after %1 frames").arg(done), err));
    overflowed = err == paInputOverflowed;
    return Status::ok();
}

} // namespace

Result<Capture> runMeter(StreamRun& run, std::optional<PaSession>& session, std::optional<PaStreamHandle>& stream,
                         const CaptureOptions& options, const RunHooks& hooks)
{
    using R = Result<Capture>;
    const auto opened = openRunningInput(run, session, stream, options);
    if (!opened)
        return R::fail(opened.reason());
    const double deviceRate = opened.value().deviceRate;
    const unsigned long block = blockFramesAt(deviceRate);
    std::vector<std::int16_t> frames(block);
    std::chrono::steady_clock::time_point running;
    if (Status s = startStream(run, *stream, deviceRate, hooks, running, givenUpCapture); !s)
        return R::fail(s.reason());
    long long done = 0;
    while (!run.stopAsked) {
        bool overflowed = false;
        if (Status read = readRunningBlock(run, *stream, frames, done, overflowed); !read)
            return R::fail(read.reason());
        done += static_cast<long long>(block);
        run.framesDone = done;
        if (hooks.block)
            hooks.block(0, blockPeak(frames.data(), block));
    }
    run.phase = StreamRun::Phase::Closing;
    if (Status s = stream->abort(); !s)
        return R::fail(s.reason());
    Capture cap;
    cap.deviceRate = deviceRate;
    cap.device = opened.value().device;
    cap.streamRunning = running;
    return R::ok(std::move(cap));
}

namespace {

// An armed stream's last frames, by device frame number.
class FrameRing {
public:
    explicit FrameRing(std::size_t size) : frames_(size, 0) {}
    void put(long long first, const std::int16_t* block, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            frames_[static_cast<std::size_t>(first + static_cast<long long>(i)) % frames_.size()] = block[i];
    }
    // Frames [from, to), all of them held (from >= end - size).
    void copy(long long from, long long to, std::vector<std::int16_t>& out) const
    {
        for (long long f = from; f < to; ++f)
            out.push_back(frames_[static_cast<std::size_t>(f) % frames_.size()]);
    }
    long long size() const { return static_cast<long long>(frames_.size()); }

private:
    std::vector<std::int16_t> frames_;
};

// Takes up or goes on with the armed stream's take after a block: `done`
// device frames read so far, the last `n` of them in `block`. Returns the
// take's id and result once it is complete or cannot be had; 0 otherwise.
std::pair<quint64, std::optional<Result<Capture>>> advanceTake(ArmedTakes& takes, const FrameRing& ring,
                                                                const StreamClock& clock, const std::int16_t* block,
                                                                unsigned long n, long long done, double deviceRate,
                                                                const Capture& stream)
{
    using R = Result<Capture>;
    const std::lock_guard lock(takes.mutex);
    if (!takes.running && takes.asked) {
        const ArmedTakes::Ask ask = *takes.asked;
        const auto start = static_cast<long long>(std::floor(clock.frameAt(ask.from)));
        if (start >= done)
            return {0, std::nullopt}; // its moment has not come yet
        takes.asked.reset();
        if (start < done - ring.size() || start < 0) {
            const double lateMs = 1000.0 * static_cast<double>(std::max(done - ring.size(), 0LL) - start) / deviceRate;
            return {ask.id, R::fail(QStringLiteral("capture: the take was to begin %1 ms before the first frame "
                                                   "held (%2 s are held)")
                                        .arg(lateMs, 0, 'f', 1)
                                        .arg(armedSeconds))};
        }
        takes.running = ask.id;
        takes.wanted = static_cast<long long>(std::ceil(ask.seconds * deviceRate));
        takes.frames.clear();
        takes.frames.reserve(static_cast<std::size_t>(takes.wanted));
        takes.firstFrame = clock.timeOf(static_cast<double>(start));
        takes.overflows = 0;
        ring.copy(start, std::min(done, start + takes.wanted), takes.frames);
    } else if (takes.running) {
        const auto room = static_cast<std::size_t>(takes.wanted) - takes.frames.size();
        takes.frames.insert(takes.frames.end(), block, block + std::min<std::size_t>(room, n));
    }
    if (!takes.running || static_cast<long long>(takes.frames.size()) < takes.wanted)
        return {0, std::nullopt};
    Capture cap = stream;
    cap.take.rate = static_cast<int>(std::lround(deviceRate));
    cap.take.channels = 1;
    cap.take.samples = std::move(takes.frames);
    cap.firstFrame = takes.firstFrame;
    cap.overflows = takes.overflows;
    takes.frames = {};
    const quint64 id = std::exchange(takes.running, 0);
    return {id, R::ok(std::move(cap))};
}

} // namespace

Result<Capture> runArmed(StreamRun& run, std::optional<PaSession>& session, std::optional<PaStreamHandle>& stream,
                         ArmedTakes& takes, const CaptureOptions& options, const RunHooks& hooks)
{
    using R = Result<Capture>;
    const auto opened = openRunningInput(run, session, stream, options);
    if (!opened)
        return R::fail(opened.reason());
    const double deviceRate = opened.value().deviceRate;
    const unsigned long block = blockFramesAt(deviceRate);
    std::vector<std::int16_t> frames(block);
    FrameRing ring(static_cast<std::size_t>(std::ceil(armedSeconds * deviceRate)));
    StreamClock clock(deviceRate);
    Capture stream0; // what every take shares: the device, its rate, when the stream ran
    stream0.deviceRate = deviceRate;
    stream0.device = opened.value().device;
    if (Status s = startStream(run, *stream, deviceRate, hooks, stream0.streamRunning, givenUpCapture); !s)
        return R::fail(s.reason());
    long long done = 0;
    while (!run.stopAsked) {
        bool overflowed = false;
        if (Status read = readRunningBlock(run, *stream, frames, done, overflowed); !read)
            return R::fail(read.reason());
        clock.addBlock(done, blockTime(*stream, block, deviceRate));
        ring.put(done, frames.data(), block);
        if (overflowed) {
            const std::lock_guard lock(takes.mutex);
            ++takes.overflows; // counted for the take under way
        }
        done += static_cast<long long>(block);
        run.framesDone = done;
        auto [id, taken] = advanceTake(takes, ring, clock, frames.data(), block, done, deviceRate, stream0);
        if (taken && hooks.taken)
            hooks.taken(id, std::move(*taken));
        if (hooks.block) {
            double left = 0;
            {
                const std::lock_guard lock(takes.mutex);
                if (takes.running)
                    left = static_cast<double>(takes.wanted - static_cast<long long>(takes.frames.size())) / deviceRate;
            }
            hooks.block(left, blockPeak(frames.data(), block));
        }
    }
    run.phase = StreamRun::Phase::Closing;
    if (Status s = stream->abort(); !s)
        return R::fail(s.reason());
    return R::ok(std::move(stream0));
}

Result<Capture> runCapture(StreamRun& run, std::optional<PaSession>& session,
                           std::optional<PaStreamHandle>& stream, int seconds, int rate,
                           const CaptureOptions& options, const RunHooks& hooks)
{
    using R = Result<Capture>;
    if (seconds < 1 || rate < 1)
        return R::fail(QStringLiteral("capture: invalid duration %1 s at %2 Hz").arg(seconds).arg(rate));
    const auto opened = openInput(run, session, stream, rate, options);
    if (!opened)
        return R::fail(opened.reason());
    const double deviceRate = opened.value().deviceRate;
    const CaptureSize size = captureSize(seconds, rate, deviceRate);

    Capture cap;
    cap.deviceRate = deviceRate;
    cap.device = opened.value().device;
    run.captured.assign(static_cast<std::size_t>(size.deviceFrames), 0);
    run.deviceRate = deviceRate;
    run.framesWanted = size.deviceFrames;

    if (Status s = startStream(run, *stream, deviceRate, hooks, cap.streamRunning, givenUpCapture); !s)
        return R::fail(s.reason());
    if (Status s = readCapture(run, *stream, size, seconds, deviceRate, hooks, cap); !s)
        return R::fail(s.reason());
    if (Status s = finishCapture(run, *stream, size, rate, deviceRate, cap); !s)
        return R::fail(s.reason());
    return R::ok(std::move(cap));
}

namespace {

// The output a playback of `take` uses: the stream's parameters and the rate
// the device runs at.
struct OpenedOutput {
    PaStreamParameters params{};
    double deviceRate = 0;
    DeviceRef device;
};

// Opens the session and finds options.device with channels for `take`, and
// the rate it plays at: the take's, or the device's default rate when it
// refuses that (or options force it).
Result<OpenedOutput> openOutput(StreamRun& run, std::optional<PaSession>& session, const Take& take,
                                const PlaybackOptions& options)
{
    using R = Result<OpenedOutput>;
    const auto resolved = openSessionAndDevice(run, session, options.device, false);
    if (!resolved)
        return R::fail(resolved.reason());
    const PaDeviceInfo* info = resolved.value().info;
    if (info->maxOutputChannels < take.channels) {
        Reason r = Reason::of(ReasonKind::tooManyChannels, {},
                              QStringLiteral("playback: the output device cannot play %1 channels").arg(take.channels));
        r.args = QStringList{QString::number(take.channels)};
        return R::fail(std::move(r));
    }

    OpenedOutput out;
    out.params.device = resolved.value().index;
    out.params.channelCount = take.channels;
    out.params.sampleFormat = paInt16;
    out.params.suggestedLatency = info->defaultHighOutputLatency;
    out.device = resolved.value().ref;
    const auto picked = pickRate(nullptr, &out.params, *info, take.rate, options.forceDeviceRate,
                                 QStringLiteral("playback: the output device"));
    if (run.abandoned())
        return R::fail(givenUpPlayback);
    if (!picked)
        return R::fail(picked.reason());
    out.deviceRate = picked.value();
    return R::ok(out);
}

// The take's frames at `deviceRate`: its own samples, or a converted copy
// kept in `converted`.
struct OutputFrames {
    const std::int16_t* data = nullptr; // interleaved
    long long frames = 0;
};

Result<OutputFrames> framesAtRate(const Take& take, double deviceRate, std::vector<std::int16_t>& converted)
{
    using R = Result<OutputFrames>;
    OutputFrames out{take.samples.data(), take.frames()};
    if (deviceRate == static_cast<double>(take.rate))
        return R::ok(out);
    out.frames = static_cast<long long>(std::llround(static_cast<double>(out.frames) * deviceRate / take.rate));
    auto c = resample(take.samples, take.channels, take.rate, deviceRate, out.frames);
    if (!c)
        return R::fail(c.reason().within(QStringLiteral("playback")));
    converted = std::move(c).value();
    out.data = converted.data();
    return R::ok(out);
}

// Opens the playback's stream in `stream`, `block` frames a block.
Status openOutputStream(StreamRun& run, std::optional<PaStreamHandle>& stream, const OpenedOutput& output,
                        unsigned long block)
{
    auto opened = PaStreamHandle::open(nullptr, &output.params, output.deviceRate, block,
                                       QStringLiteral("playback on \"%1\"").arg(output.device.name));
    run.fault = AudioFault::cannotOpen;
    if (opened)
        stream.emplace(std::move(opened).value());
    if (run.abandoned())
        return Status::fail(givenUpPlayback);
    if (!stream)
        return Status::fail(opened.reason());
    return Status::ok();
}

// Writes the take's frames and then `silence` (a block of it), `totalFrames`
// in all, block by block, counting underflows in `pb`. A run stopped meanwhile is aborted,
// what is still buffered dropped (nothing more reaches the speaker), and
// `pb.stopped` set.
Status writePlayback(StreamRun& run, PaStreamHandle& stream, const OutputFrames& take, int channels,
                     long long totalFrames, const std::vector<std::int16_t>& silence, const RunHooks& hooks,
                     Playback& pb)
{
    const auto block = static_cast<unsigned long>(silence.size() / static_cast<std::size_t>(channels));
    const long long frames = take.frames;
    long long done = 0;
    while (done < totalFrames) {
        const auto n = static_cast<unsigned long>(
            std::min<long long>(static_cast<long long>(block), totalFrames - done));
        const std::int16_t* src = done < frames ? take.data + done * channels : silence.data();
        // A block never straddles the end of the take: it is cut there.
        const auto count = done < frames
            ? static_cast<unsigned long>(std::min<long long>(static_cast<long long>(n), frames - done))
            : n;
        const PaError err = Pa_WriteStream(stream.get(), src, count);
        if (run.abandoned())
            return Status::fail(givenUpPlayback);
        if (run.stopAsked) {
            run.phase = StreamRun::Phase::Closing;
            if (Status s = stream.abort(); !s)
                return Status::fail(s.reason());
            pb.stopped = true;
            return Status::ok();
        }
        if (err == paOutputUnderflowed) {
            ++pb.underflows;
        } else if (err != paNoError) {
            return Status::fail(stream.failure(QStringLiteral("writing after %1 of %2 frames").arg(done).arg(frames), err));
        }
        done += static_cast<long long>(count);
        run.framesDone = done;
        if (hooks.block)
            hooks.block(static_cast<double>(std::max(0LL, frames - done)) / pb.deviceRate, -1.0);
    }
    return Status::ok();
}

} // namespace

Result<Playback> runPlayback(StreamRun& run, std::optional<PaSession>& session,
                             std::optional<PaStreamHandle>& stream, const Take& take,
                             const PlaybackOptions& options, const RunHooks& hooks)
{
    using R = Result<Playback>;
    if (take.rate < 1 || take.channels < 1) {
        Reason r = Reason::of(ReasonKind::wavBadFormat, {},
                              QStringLiteral("playback: the take has %1 channels at %2 Hz").arg(take.channels).arg(take.rate));
        r.args = QStringList{QString::number(take.channels), QString::number(take.rate)};
        return R::fail(std::move(r));
    }
    const auto output = openOutput(run, session, take, options);
    if (!output)
        return R::fail(output.reason());
    const double deviceRate = output.value().deviceRate;

    run.fault = AudioFault::other;
    std::vector<std::int16_t> converted;
    const auto frames = framesAtRate(take, deviceRate, converted);
    if (!frames)
        return R::fail(frames.reason());
    const unsigned long block = blockFramesAt(deviceRate);
    if (Status opened = openOutputStream(run, stream, output.value(), block); !opened)
        return R::fail(opened.reason());

    Playback pb;
    pb.deviceRate = deviceRate;
    if (const PaStreamInfo* si = Pa_GetStreamInfo(stream->get()))
        pb.outputLatency = si->outputLatency;
    // The silent tail that lets the buffered end of the take reach the
    // speaker before Pa_StopStream drops whatever is still queued: the
    // stream's output latency and 100 ms to spare. Through PulseAudio a tail
    // of one 50 ms block alone still loses about the last 100 ms.
    const long long tailFrames = static_cast<long long>(std::ceil((pb.outputLatency + 0.1) * deviceRate));
    const long long totalFrames = frames.value().frames + tailFrames;
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(block) * static_cast<std::size_t>(take.channels), 0);

    run.deviceRate = deviceRate;
    run.framesWanted = totalFrames;
    std::chrono::steady_clock::time_point running;
    if (Status s = startStream(run, *stream, deviceRate, hooks, running, givenUpPlayback); !s)
        return R::fail(s.reason());
    if (Status s = writePlayback(run, *stream, frames.value(), take.channels, totalFrames, silence, hooks, pb); !s)
        return R::fail(s.reason());
    if (pb.stopped)
        return R::ok(pb);
    run.phase = StreamRun::Phase::Closing;
    if (run.abandoned())
        return R::fail(givenUpPlayback);
    if (Status s = stream->stop(); !s)
        return R::fail(s.reason());
    return R::ok(pb);
}

} // namespace orvanti
