/*
 * Finds a take's peak and its share of full-scale samples in one pass, then judges them against
 * fixed thresholds. A peak of 16384, half of 32768, gives about -6.0 dBFS.
 */
#include "audio/level.h"

#include <cmath>
#include <cstdlib>

namespace orvanti {

TakeLevel measureTake(std::span<const std::int16_t> samples)
{
    TakeLevel level;
    if (samples.empty())
        return level;
    int peak = 0;
    std::size_t clipped = 0;
    for (const std::int16_t s : samples) {
        // Held in an int, since the magnitude of -32768 does not fit in 16 bits.
        const int m = std::abs(static_cast<int>(s));
        if (m > peak)
            peak = m;
        if (m >= 32767)
            ++clipped;
    }
    if (peak > 0)
        level.peakDbfs = 20.0 * std::log10(static_cast<double>(peak) / 32768.0);
    level.clippedFraction = static_cast<double>(clipped) / static_cast<double>(samples.size());
    return level;
}

TakeVerdict judgeTake(const TakeLevel& level)
{
    if (level.peakDbfs < silentBelowDbfs)
        return TakeVerdict::Silent;
    if (level.clippedFraction > clippedAbove)
        return TakeVerdict::Clipped;
    return TakeVerdict::Ok;
}

} // namespace orvanti
