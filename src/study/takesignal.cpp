/*
 * Reduces a WAV file to one channel first, then takes both the length and the waveform from that
 * channel, so they agree.
 */
#include "study/takesignal.h"

#include "audio/wavfile.h"

namespace orvanti {

Result<TakeSignal> readTakeSignal(const QString& path, int width)
{
    using R = Result<TakeSignal>;
    auto read = readWav(path);
    if (!read)
        return R::fail(read.reason());
    Take& take = read.value();
    // The divisions below rely on this: a rate or channel count of 0 must not get past it.
    if (take.channels < 1 || take.rate < 1 || take.frames() == 0)
        return R::fail(Reason::of(ReasonKind::wavEmpty, path, QStringLiteral("reading \"%1\": the file holds no sound").arg(path)));
    TakeSignal out;
    out.rate = take.rate;
    if (take.channels == 1) {
        out.frames = std::move(take.samples);
    } else {
        out.frames.resize(static_cast<std::size_t>(take.frames()));
        const auto channels = static_cast<std::size_t>(take.channels);
        for (std::size_t f = 0; f < out.frames.size(); ++f) {
            long sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += take.samples[f * channels + c];
            // The divisor is signed because an unsigned one would turn a negative sum into a huge
            // value; samples 100 and -103 give -3 / 2 = -1, rounded towards zero.
            out.frames[f] = static_cast<std::int16_t>(sum / static_cast<long>(channels));
        }
    }
    out.lengthMs = 1000.0 * static_cast<double>(out.frames.size()) / out.rate;
    out.waveform = waveformColumns(out.frames, width);
    return R::ok(std::move(out));
}

} // namespace orvanti
