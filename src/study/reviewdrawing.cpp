#include "study/reviewdrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvanti {

int spectrumShade(float db)
{
    const float level = std::clamp((db - spectrumFloorDb) / (spectrumTopDb - spectrumFloorDb), 0.0f, 1.0f);
    return 255 - static_cast<int>(std::lround(level * 255.0f));
}

QImage spectrumImage(const Spectrogram& s, int width)
{
    if (s.columns <= 0 || s.bins <= 0 || width <= 0)
        return {};
    QImage image(width, s.bins, QImage::Format_Grayscale8);
    for (int x = 0; x < width; ++x) {
        const int column = std::min(s.columns - 1, x * s.columns / width);
        for (int bin = 0; bin < s.bins; ++bin)
            image.scanLine(s.bins - 1 - bin)[x] = static_cast<uchar>(spectrumShade(s.at(column, bin)));
    }
    return image;
}

double waveformGain(const std::vector<WaveColumn>& columns, double most)
{
    int peak = 0;
    for (const WaveColumn& c : columns)
        peak = std::max({peak, std::abs(static_cast<int>(c.min)), std::abs(static_cast<int>(c.max))});
    return peak > 0 ? std::clamp(32768.0 / peak, 1.0, most) : most;
}

double waveformTopDbfs(double gain) { return -20 * std::log10(std::max(gain, 1e-9)); }

QList<double> axisTicks(double startMs, double endMs, int widthPx, int labelPx)
{
    QList<double> ticks;
    if (!(endMs > startMs) || widthPx <= 0)
        return ticks;
    const double perPx = (endMs - startMs) / widthPx;
    const double least = (std::max(labelPx, 1) + 8) * perPx; // 8 px between labels
    double step = 1;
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
    for (double t = std::ceil(startMs / step) * step; t <= endMs + 1e-9; t += step)
        ticks << t;
    return ticks;
}

double msAtPixel(double x, int width, double startMs, double endMs)
{
    if (width < 1 || !(endMs > startMs))
        return std::round(startMs * 10) / 10;
    const double ms = startMs + std::clamp(x, 0.0, static_cast<double>(width)) / width * (endMs - startMs);
    return std::clamp(std::round(ms * 10) / 10, startMs, endMs);
}

} // namespace orvanti
