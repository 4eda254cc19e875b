/*
 * Computes what is drawn of a take and what a position on the drawing means. spectrumView does the
 * heavy part: for each pixel column it has a few windows analysed, keeps the highest level per bin
 * in a Spectrogram of its own, and passes that to spectrumImage, which greys every cell through
 * spectrumShade. waveformTopDbfs takes the gain that waveformGain gives. axisTicks and msAtPixel
 * both treat the shown span as linear in pixels, so ticks and clicks agree when given the same
 * span and width.
 */
#include "study/reviewdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvanti {

int spectrumShade(float db)
{
    // -60 dB lies halfway up the range: 0.5 * 255 = 127.5 rounds to 128, and the shade is 127.
    // Levels outside the range are clamped, so the result stays within 0 to 255.
    const float level = std::clamp((db - spectrumFloorDb) / (spectrumTopDb - spectrumFloorDb), 0.0f, 1.0f);
    return 255 - static_cast<int>(std::lround(level * 255.0f));
}

QImage spectrumImage(const Spectrogram& s, int width)
{
    if (s.columns <= 0 || s.bins <= 0 || width <= 0)
        return {};
    QImage image(width, s.bins, QImage::Format_Grayscale8);
    for (int x = 0; x < width; ++x) {
        // In 64 bits: a take of 140 s has some 48 000 columns, whose square
        // is past an int.
        const auto column = static_cast<int>(std::min<long long>(
            s.columns - 1, static_cast<long long>(x) * s.columns / width));
        // Row 0 of a QImage is its top, hence the reversed row for bin 0.
        for (int bin = 0; bin < s.bins; ++bin)
            image.scanLine(s.bins - 1 - bin)[x] = static_cast<uchar>(spectrumShade(s.at(column, bin)));
    }
    return image;
}

Result<QImage> spectrumView(std::span<const std::int16_t> frames, int rate, double fromMs, double toMs, int width)
{
    using R = Result<QImage>;
    // Written as a negated comparison so that a NaN bound is refused as well.
    if (width < 1 || rate < 1 || !(toMs > fromMs)) {
        Reason r = Reason::of(ReasonKind::nothingToDraw, {},
                              QStringLiteral("drawing the spectrogram: nothing to draw (%1 px, %2 to %3 ms)")
                                  .arg(width)
                                  .arg(fromMs)
                                  .arg(toMs));
        r.args = QStringList{QString::number(width), QString::number(fromMs), QString::number(toMs)};
        return R::fail(std::move(r));
    }
    // Capped before the time per pixel is worked out, so a narrower picture still covers the whole
    // span.
    width = std::min(width, maxSpectrumWidth);
    const SpectrogramParams params;
    const double framesPerMs = rate / 1000.0;
    const double pixelFrames = (toMs - fromMs) * framesPerMs / width;
    // The windows under one pixel column, spread evenly over its time at
    // most the usual hop apart, so that a short sound in a long view still
    // shows; each bin keeps its highest level. A pixel of under a hop gets
    // one window, centred.
    const int perPixel = std::max(1, static_cast<int>(std::ceil(pixelFrames / params.hopFrames)));
    const double hop = pixelFrames / perPixel;
    Spectrogram view;
    for (int x = 0; x < width; ++x) {
        // Half a hop in, which centres the windows within the pixel: at 41.7, 125 and 208.3 of
        // those 250 frames.
        const double firstCentre = fromMs * framesPerMs + x * pixelFrames + hop / 2;
        auto s = computeSpectrogramAt(frames, rate, firstCentre, hop, perPixel, params);
        if (!s)
            return R::fail(s.reason().within(QStringLiteral("drawing the spectrogram")));
        const Spectrogram& under = s.value();
        // The number of bins is known once the first column is computed. Every cell starts at the
        // floor, so that taking the maximum below works from the first window on.
        if (x == 0) {
            view.bins = under.bins;
            view.binHz = under.binHz;
            view.columns = width;
            view.db.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(view.bins), params.floorDb);
        }
        float* column = view.db.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(view.bins);
        for (int c = 0; c < under.columns; ++c)
            for (int bin = 0; bin < view.bins; ++bin)
                column[bin] = std::max(column[bin], under.at(c, bin));
    }
    // One column per pixel, so spectrumImage picks each exactly once.
    QImage image = spectrumImage(view, width);
    if (image.isNull())
        return R::fail(Reason::of(ReasonKind::outOfMemory, {},
                                  QStringLiteral("drawing the spectrogram: no memory for a picture of %1 x %2 px")
                                      .arg(width)
                                      .arg(view.bins)));
    return R::ok(std::move(image));
}

double waveformGain(const std::vector<WaveColumn>& columns, double most)
{
    // An int, since the magnitude of -32768 does not fit in 16 bits.
    int peak = 0;
    for (const WaveColumn& c : columns)
        peak = std::max({peak, std::abs(static_cast<int>(c.min)), std::abs(static_cast<int>(c.max))});
    // A peak of 8192 gives 4; a peak of 100 would give 327.68 and is held at `most`. Silence takes
    // `most` without a division by zero. `most` must be at least 1, as std::clamp requires.
    return peak > 0 ? std::clamp(32768.0 / peak, 1.0, most) : most;
}

// A gain of 4 puts the top edge at about -12 dBFS. The lower bound keeps the logarithm away from
// zero and negative gains.
double waveformTopDbfs(double gain) { return -20 * std::log10(std::max(gain, 1e-9)); }

QList<double> axisTicks(double startMs, double endMs, int widthPx, int labelPx)
{
    QList<double> ticks;
    if (!(endMs > startMs) || widthPx <= 0)
        return ticks;
    const double perPx = (endMs - startMs) / widthPx;
    // For 1000 ms on 500 px with labels of 40 px, a pixel is 2 ms and ticks need 96 ms between
    // them, so the step becomes 100.
    const double least = (std::max(labelPx, 1) + 8) * perPx; // 8 px between labels
    double step = 1;
    // Starting at 1 keeps the step from going below 1 ms, however far the view is zoomed in.
    for (double decade = 1;; decade *= 10) {
        bool found = false;
        for (const double m : {1.0, 2.0, 5.0})
            if (m * decade >= least) {
                step = m * decade;
                found = true;
                break;
            }
        if (found)
            break;
    }
    // Begins at the first multiple inside the span: from 130 with a step of 100, at 200. The small
    // allowance keeps a tick on the end itself despite rounding in the additions.
    for (double t = std::ceil(startMs / step) * step; t <= endMs + 1e-9; t += step)
        ticks << t;
    return ticks;
}

double msAtPixel(double x, int width, double startMs, double endMs)
{
    if (width < 1 || !(endMs > startMs))
        return std::round(startMs * 10) / 10;
    const double ms = startMs + std::clamp(x, 0.0, static_cast<double>(width)) / width * (endMs - startMs);
    // Clamped again after rounding, which can leave the span: with an end of 99.96 a click at the
    // right edge rounds to 100 and is brought back to 99.96.
    return std::clamp(std::round(ms * 10) / 10, startMs, endMs);
}

} // namespace orvanti
