/*
 * Converts a whole recording in one call: 16-bit samples are widened to float, run through
 * libsamplerate and narrowed again into a buffer of exactly the length asked for. Bad arguments,
 * an unsupported ratio and a converter error all come back as a resampleFailed reason carrying
 * both rates. Nothing is kept between calls, so pieces of one signal converted separately would
 * not join seamlessly.
 */
#include "audio/resample.h"

#include <samplerate.h>

#include <QString>

#include <algorithm>
#include <cmath>

namespace orvanti {

namespace {

// A conversion from `fromRate` to `toRate` that failed: `english` says why,
// `system` is libsamplerate's text when it gave one.
Reason refused(double fromRate, double toRate, const QString& english, const QString& system = {})
{
    Reason r = Reason::of(ReasonKind::resampleFailed, {}, english);
    r.args = QStringList{QString::number(fromRate, 'g', 12), QString::number(toRate, 'g', 12)};
    r.system = system;
    return r;
}

} // namespace

Result<std::vector<std::int16_t>> resample(std::span<const std::int16_t> in, int channels,
                                           double fromRate, double toRate, long long outFrames)
{
    using R = Result<std::vector<std::int16_t>>;
    // Has to come before the divisions below, by fromRate and by channels.
    if (channels < 1 || fromRate <= 0 || toRate <= 0 || outFrames < 0)
        return R::fail(refused(fromRate, toRate,
                               QStringLiteral("resampling: invalid arguments (%1 channels, %2 -> %3 Hz)")
                                   .arg(channels)
                                   .arg(fromRate)
                                   .arg(toRate)));
    const double ratio = toRate / fromRate;
    if (src_is_valid_ratio(ratio) == 0)
        return R::fail(refused(fromRate, toRate,
                               QStringLiteral("resampling: ratio %1 -> %2 Hz is not supported").arg(fromRate).arg(toRate)));

    // Whole frames only: 7 samples in 2 channels give 3 frames, and the odd sample is left out.
    const auto inFrames = static_cast<long>(in.size() / static_cast<std::size_t>(channels));
    // Rounded up with 16 frames to spare, so the converter has room for its full output. For 1000
    // frames from 44100 to 48000 Hz that is 1089 + 16 = 1105.
    const auto capacity = static_cast<long>(std::ceil(static_cast<double>(inFrames) * ratio)) + 16;
    std::vector<float> inF(static_cast<std::size_t>(inFrames) * static_cast<std::size_t>(channels));
    std::vector<float> outF(static_cast<std::size_t>(capacity) * static_cast<std::size_t>(channels));
    src_short_to_float_array(in.data(), inF.data(), static_cast<int>(inF.size()));

    SRC_DATA data{};
    data.data_in = inF.data();
    data.data_out = outF.data();
    data.input_frames = inFrames;
    data.output_frames = capacity;
    data.src_ratio = ratio;
    data.end_of_input = 1;
    if (const int rc = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels); rc != 0)
        return R::fail(refused(fromRate, toRate,
                               QStringLiteral("resampling %1 -> %2 Hz: %3")
                                   .arg(fromRate)
                                   .arg(toRate)
                                   .arg(QString::fromUtf8(src_strerror(rc))),
                               QString::fromUtf8(src_strerror(rc))));

    const auto total = static_cast<std::size_t>(outFrames) * static_cast<std::size_t>(channels);
    // Starts as silence, which provides the padding. With 1000 stereo frames asked for and 998
    // generated, 1996 of the 2000 values are overwritten and the last 4 stay 0; any surplus is cut
    // by the minimum below.
    std::vector<std::int16_t> out(total, 0);
    const auto produced = std::min(total, static_cast<std::size_t>(data.output_frames_gen) *
                                              static_cast<std::size_t>(channels));
    // Values beyond full scale are clamped by the library instead of wrapping round.
    src_float_to_short_array(outF.data(), out.data(), static_cast<int>(produced));
    return R::ok(std::move(out));
}

} // namespace orvanti
