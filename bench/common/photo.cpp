/*
 * Fills an image from two precomputed wave tables, one per axis, plus noise from one generator
 * whose state carries on across the whole picture.
 */
#include "common/photo.h"

#include <cmath>
#include <vector>

namespace orvanti::bench {

QImage photograph(QSize size, std::uint32_t seed)
{
    const int w = size.width();
    const int h = size.height();
    QImage image(w, h, QImage::Format_RGB32);
    // Each wave depends on one axis, so 4000 x 3000 pixels need 7000 table entries, not 12
    // million.
    std::vector<double> cx(static_cast<size_t>(w)), cy(static_cast<size_t>(h));
    for (int x = 0; x < w; ++x)
        cx[static_cast<size_t>(x)] = std::sin(x * 0.0021) + 0.5 * std::sin(x * 0.0173 + 1.0);
    for (int y = 0; y < h; ++y)
        cy[static_cast<size_t>(y)] = std::cos(y * 0.0029) + 0.5 * std::sin(y * 0.0131 + 2.0);
    std::uint32_t s = seed;
    auto noise = [&s] {
        // Xorshift maps 0 to 0, so a zero seed would give a constant -24.
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        return static_cast<int>(s % 49) - 24;
    };
    // Red can approach 128 + 75 + 45 + 24 = 272, and qRgb masks instead of saturating.
    auto clamp = [](double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); };
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double b = cy[static_cast<size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const double a = cx[static_cast<size_t>(x)];
            line[x] = qRgb(clamp(128 + 50 * a + 30 * b + noise()),
                           clamp(110 + 40 * a * b + 45 * b + noise()),
                           clamp(90 + 60 * (a - b) / 2 + noise()));
        }
    }
    return image;
}

} // namespace orvanti::bench
