#include "audio/device.h"

#include "audio/pasession.h"
#include "audio/resample.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvanti {

namespace {

constexpr double blockSecondsWanted = 0.05; // short blocks keep the window repainting

// How long a capture may go without a new block before it is given up: the
// first block (which includes opening the device), any later one, and the
// whole take beyond its own length.
constexpr std::chrono::seconds firstBlockLimit{10};
constexpr std::chrono::seconds blockStallLimit{5};
constexpr std::chrono::seconds captureSlack{15};
// How often the caller's hook runs while a capture waits.
constexpr std::chrono::milliseconds hookInterval{50};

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
        return Result<double>::fail(paMessage(QStringLiteral("%1 \"%2\" takes neither %3 Hz nor its own %4 Hz")
                                                  .arg(what, QString::fromUtf8(info.name))
                                                  .arg(wanted)
                                                  .arg(info.defaultSampleRate),
                                              err));
    }
    return Result<double>::ok(rate);
}

// What the calling thread and the reading thread of one capture share. The
// calling thread may give up on a reader that hangs inside PortAudio; the
// reader then holds the last reference and frees this when (if ever) it
// returns.
struct CaptureRun {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result<Capture>> result; // set once by the reader, under `mutex`
    std::atomic<long long> framesRead{0};  // device frames read so far
    std::atomic<long long> framesWanted{0};
    std::atomic<double> deviceRate{0};
    // Reading -> Closing (the reader, once its reads are over) or
    // Reading -> Abandoned (the caller, giving up); whichever comes first.
    enum class Phase { Reading, Closing, Abandoned };
    std::atomic<Phase> phase{Phase::Reading};

    bool moveTo(Phase to)
    {
        Phase from = Phase::Reading;
        return phase.compare_exchange_strong(from, to);
    }
};

// The whole capture on the reading thread: session, device, stream, reads.
// The session and stream are the caller's (the thread's) to close, or to
// leave open when the capture was given up.
Result<Capture> readTake(CaptureRun& run, std::optional<PaSession>& session,
                         std::optional<PaStreamHandle>& stream, int seconds, int rate,
                         const CaptureOptions& options)
{
    using R = Result<Capture>;
    auto opened = PaSession::open();
    if (!opened)
        return R::fail(opened.error());
    session.emplace(std::move(opened).value());

    const PaDeviceIndex dev = Pa_GetDefaultInputDevice();
    if (dev == paNoDevice)
        return R::fail(QStringLiteral("capture: there is no default input device"));
    const PaDeviceInfo* info = Pa_GetDeviceInfo(dev);
    if (!info || info->maxInputChannels < 1)
        return R::fail(QStringLiteral("capture: the default input device has no input channel"));

    PaStreamParameters params{};
    params.device = dev;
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
    const QString what = QStringLiteral("capture from \"%1\"").arg(QString::fromUtf8(info->name));
    double deviceRate = rate;
    if (!options.forceDeviceRate) {
        if (auto direct = PaStreamHandle::open(&params, nullptr, deviceRate, blockFramesAt(deviceRate), what))
            stream.emplace(std::move(direct).value());
    }
    if (!stream) {
        const auto picked = pickRate(&params, nullptr, *info, rate, options.forceDeviceRate,
                                     QStringLiteral("capture: the default input device"));
        if (!picked)
            return R::fail(picked.error());
        deviceRate = picked.value();
        auto opened = PaStreamHandle::open(&params, nullptr, deviceRate, blockFramesAt(deviceRate), what);
        if (!opened)
            return R::fail(opened.error());
        stream.emplace(std::move(opened).value());
    }

    const bool convert = deviceRate != static_cast<double>(rate);
    const long long wantFrames = static_cast<long long>(seconds) * rate;
    // When converting, a few frames more than the exact share feed the
    // converter's tail; the result is cut to wantFrames.
    const long long deviceFrames =
        convert ? static_cast<long long>(std::ceil(seconds * deviceRate)) + 64 : wantFrames;
    const unsigned long block = blockFramesAt(deviceRate);

    Capture cap;
    cap.deviceRate = deviceRate;
    std::vector<std::int16_t> raw(static_cast<std::size_t>(deviceFrames));
    run.deviceRate = deviceRate;
    run.framesWanted = deviceFrames;

    if (Status s = stream->start(); !s)
        return R::fail(s.error());
    cap.streamRunning = std::chrono::steady_clock::now();
    long long done = 0;
    while (done < deviceFrames) {
        if (run.phase == CaptureRun::Phase::Abandoned)
            return R::fail(QStringLiteral("capture: given up by the caller"));
        const auto n = static_cast<unsigned long>(
            std::min<long long>(static_cast<long long>(block), deviceFrames - done));
        const PaError err = Pa_ReadStream(stream->get(), raw.data() + done, n);
        if (err == paInputOverflowed) {
            ++cap.overflows; // the frames read are valid; some before them were lost
        } else if (err != paNoError) {
            return R::fail(stream->message(
                QStringLiteral("reading after %1 of %2 frames").arg(done).arg(deviceFrames), err));
        }
        if (done == 0) {
            const auto now = std::chrono::steady_clock::now();
            // Delivered by now: this block and the frames waiting behind it.
            const long waiting = std::max(0L, Pa_GetStreamReadAvailable(stream->get()));
            const double delivered = static_cast<double>(n) + static_cast<double>(waiting);
            cap.firstFrame = now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(delivered / deviceRate));
        }
        done += static_cast<long long>(n);
        run.framesRead = done;
    }
    if (!run.moveTo(CaptureRun::Phase::Closing))
        return R::fail(QStringLiteral("capture: given up by the caller"));
    if (Status s = stream->stop(); !s)
        return R::fail(s.error());

    cap.take.rate = rate;
    cap.take.channels = 1;
    if (convert) {
        auto converted = resample(raw, 1, deviceRate, rate, wantFrames);
        if (!converted)
            return R::fail(QStringLiteral("capture: %1").arg(converted.error()));
        cap.take.samples = std::move(converted).value();
    } else {
        cap.take.samples = std::move(raw);
    }
    return R::ok(std::move(cap));
}

} // namespace

Result<Capture> captureTake(int seconds, int rate, const BlockHook& hook,
                            const CaptureOptions& options)
{
    using R = Result<Capture>;
    using Clock = std::chrono::steady_clock;
    const auto called = Clock::now();
    if (seconds < 1 || rate < 1)
        return R::fail(QStringLiteral("capture: invalid duration %1 s at %2 Hz").arg(seconds).arg(rate));

    // The blocking reads run on a thread of their own, so that this thread
    // can stop waiting for them. When the sound server dies in the middle of
    // a take, the ALSA pulse plugin can block in Pa_ReadStream for ever (its
    // connection thread waits for the block being read, while holding the
    // lock that the read waits for); the stream cannot even be aborted then.
    // Such a reader is given up and left to itself, with the session and
    // stream it owns.
    auto run = std::make_shared<CaptureRun>();
    std::thread reader([run, seconds, rate, options] {
        std::optional<PaSession> session;
        std::optional<PaStreamHandle> stream;
        Result<Capture> r = readTake(*run, session, stream, seconds, rate, options);
        // A caller that gave up may be using PortAudio again by now; this
        // thread then makes no further call into it and leaves its stream and
        // session open.
        if (!run->moveTo(CaptureRun::Phase::Closing) && run->phase == CaptureRun::Phase::Abandoned) {
            if (stream)
                stream->release();
            if (session)
                session->release();
        }
        stream.reset();
        session.reset();
        const std::lock_guard lock(run->mutex);
        run->result.emplace(std::move(r));
        run->done.notify_all();
    });

    const auto deadline = called + std::chrono::seconds(seconds) + captureSlack;
    long long lastRead = 0;
    auto lastProgress = called;
    for (;;) {
        {
            std::unique_lock lock(run->mutex);
            if (run->done.wait_for(lock, hookInterval, [&] { return run->result.has_value(); })) {
                lock.unlock();
                reader.join();
                if (hook && run->result->isOk())
                    hook(0.0);
                return std::move(*run->result);
            }
        }
        const auto now = Clock::now();
        const long long read = run->framesRead;
        const long long wanted = run->framesWanted;
        const double deviceRate = run->deviceRate;
        if (read != lastRead) {
            lastRead = read;
            lastProgress = now;
        }
        // Before the first block the device may still be opening; after it,
        // blocks come every 50 ms or so.
        const auto stallLimit = read == 0 ? firstBlockLimit : blockStallLimit;
        if (run->phase == CaptureRun::Phase::Closing) {
            // The reads are over and the stream is being closed: that only
            // waits for the device; the whole-take deadline still holds.
            if (now <= deadline)
                continue;
        } else if (now - lastProgress <= stallLimit && now <= deadline) {
            if (hook) {
                // Until the stream runs the whole take is to come; a converted
                // take reads a few frames more than its length.
                const double left = deviceRate > 0 ? static_cast<double>(wanted - read) / deviceRate
                                                   : static_cast<double>(seconds);
                hook(std::min(left, static_cast<double>(seconds)));
            }
            continue;
        }
        const bool closing = !run->moveTo(CaptureRun::Phase::Abandoned);
        reader.detach();
        if (closing) {
            return R::fail(QStringLiteral("capture from the default input device: stopping the stream did "
                                          "not end within %1 s of the take's length; it was given up")
                               .arg(captureSlack.count()));
        }
        {
            const double quiet = std::chrono::duration<double>(now - lastProgress).count();
            return R::fail(QStringLiteral("capture from the default input device: no sound arrived for %1 s "
                                          "after %2 of %3 frames (the sound server may have stopped or hung); the stream "
                                          "was given up")
                               .arg(quiet, 0, 'f', 1)
                               .arg(read)
                               .arg(wanted > 0 ? wanted : static_cast<long long>(seconds) * rate));
        }
    }
}

Result<Playback> playTake(const Take& take, const BlockHook& hook, const PlaybackOptions& options)
{
    using R = Result<Playback>;
    if (take.rate < 1 || take.channels < 1)
        return R::fail(QStringLiteral("playback: the take has %1 channels at %2 Hz")
                           .arg(take.channels)
                           .arg(take.rate));

    auto session = PaSession::open();
    if (!session)
        return R::fail(session.error());

    const PaDeviceIndex dev = Pa_GetDefaultOutputDevice();
    if (dev == paNoDevice)
        return R::fail(QStringLiteral("playback: there is no default output device"));
    const PaDeviceInfo* info = Pa_GetDeviceInfo(dev);
    if (!info || info->maxOutputChannels < take.channels)
        return R::fail(QStringLiteral("playback: the default output device cannot play %1 channels")
                           .arg(take.channels));

    PaStreamParameters params{};
    params.device = dev;
    params.channelCount = take.channels;
    params.sampleFormat = paInt16;
    params.suggestedLatency = info->defaultHighOutputLatency;

    const auto picked = pickRate(nullptr, &params, *info, take.rate, options.forceDeviceRate,
                                 QStringLiteral("playback: the default output device"));
    if (!picked)
        return R::fail(picked.error());
    const double deviceRate = picked.value();

    std::vector<std::int16_t> converted;
    const std::int16_t* data = take.samples.data();
    long long frames = take.frames();
    if (deviceRate != static_cast<double>(take.rate)) {
        frames = static_cast<long long>(std::llround(static_cast<double>(frames) * deviceRate / take.rate));
        auto c = resample(take.samples, take.channels, take.rate, deviceRate, frames);
        if (!c)
            return R::fail(QStringLiteral("playback: %1").arg(c.error()));
        converted = std::move(c).value();
        data = converted.data();
    }

    const unsigned long block = blockFramesAt(deviceRate);
    auto stream = PaStreamHandle::open(nullptr, &params, deviceRate, block,
                                       QStringLiteral("playback on \"%1\"")
                                           .arg(QString::fromUtf8(info->name)));
    if (!stream)
        return R::fail(stream.error());

    Playback pb;
    pb.deviceRate = deviceRate;
    if (const PaStreamInfo* si = Pa_GetStreamInfo(stream.value().get()))
        pb.outputLatency = si->outputLatency;

    // The silent tail that lets the buffered end of the take reach the
    // speaker before Pa_StopStream drops whatever is still queued: the
    // stream's output latency and 100 ms to spare. Through PulseAudio a tail
    // of one 50 ms block alone still loses about the last 100 ms.
    const long long tailFrames =
        static_cast<long long>(std::ceil((pb.outputLatency + 0.1) * deviceRate));
    const long long totalFrames = frames + tailFrames;
    const std::vector<std::int16_t> silence(static_cast<std::size_t>(block) *
                                                static_cast<std::size_t>(take.channels),
                                            0);

    if (Status s = stream.value().start(); !s)
        return R::fail(s.error());
    long long done = 0;
    while (done < totalFrames) {
        const auto n = static_cast<unsigned long>(
            std::min<long long>(static_cast<long long>(block), totalFrames - done));
        const std::int16_t* src = done < frames
            ? data + done * take.channels
            : silence.data();
        // A block never straddles the end of the take: it is cut there.
        const auto count = done < frames
            ? static_cast<unsigned long>(std::min<long long>(static_cast<long long>(n), frames - done))
            : n;
        const PaError err = Pa_WriteStream(stream.value().get(), src, count);
        if (err == paOutputUnderflowed) {
            ++pb.underflows;
        } else if (err != paNoError) {
            return R::fail(stream.value().message(
                QStringLiteral("writing after %1 of %2 frames").arg(done).arg(frames), err));
        }
        done += static_cast<long long>(count);
        if (hook)
            hook(static_cast<double>(std::max(0LL, frames - done)) / deviceRate);
    }
    if (Status s = stream.value().stop(); !s)
        return R::fail(s.error());
    return R::ok(pb);
}

} // namespace orvanti
