/*
 * Measures a recording in two passes and grades it. The first pass splits the samples into runs of
 * nearly equal value to find the peak and the clipped share; the second takes the RMS of short
 * blocks to estimate the noise floor. The verdict then compares these figures with the header's
 * limits.
 */
#include "audio/soundcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orvanti {

namespace {

double dbfs(double magnitude) { return magnitude > 0 ? 20.0 * std::log10(magnitude / 32768.0) : -200.0; }

} // namespace

SoundCheck measureSoundCheck(std::span<const std::int16_t> samples, int rate)
{
    SoundCheck check;
    // Nothing to measure: the defaults stand, with the verdict tooQuiet.
    if (samples.empty() || rate <= 0)
        return check;
    int peak = 0;
    std::size_t clipped = 0;
    // At -20 dBFS this is 3276.8, rounded to 3277.
    const int flatTopFrom = static_cast<int>(std::lround(32768.0 * std::pow(10.0, flatTopDbfs / 20.0)));
    const auto at = [&](std::size_t i) { return static_cast<int>(samples[i]); };
    for (std::size_t i = 0; i < samples.size();) {
        // The run of samples within flatTopSpread of samples[i].
        std::size_t end = i + 1;
        // Compared with the run's first sample, not the previous one, so a slow ramp cannot pass
        // for a flat top.
        while (end < samples.size() && std::abs(at(end) - at(i)) <= flatTopSpread)
            ++end;
        const int magnitude = std::abs(at(i));
        const std::size_t run = end - i;
        // The larger of the steps into and out of the run; a side where the recording begins or
        // ends counts as 0. For 0, 20000, 20000, 20001, 20000, 0 the run is 4 long with an edge of
        // 20000, so all four count as clipped.
        const int edge = std::max(i > 0 ? std::abs(at(i) - at(i - 1)) : 0,
                                  end < samples.size() ? std::abs(at(end) - at(end - 1)) : 0);
        const bool flatTop = magnitude >= flatTopFrom && run >= static_cast<std::size_t>(flatTopRun) && edge > flatTopEdge;
        for (std::size_t j = i; j < end; ++j) {
            peak = std::max(peak, std::abs(at(j)));
            if (flatTop || at(j) >= 32767 || at(j) <= -32767)
                ++clipped;
        }
        i = end;
    }
    check.peakDbfs = dbfs(peak);
    check.clippedPercent = 100.0 * static_cast<double>(clipped) / static_cast<double>(samples.size());

    // At 44100 Hz this is 2205 samples. The minimum of 1 keeps the loop advancing at rates below
    // 20.
    const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 20));
    std::vector<double> levels;
    for (std::size_t start = 0; start + block <= samples.size(); start += block) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(dbfs(std::sqrt(sum / static_cast<double>(block))));
    }
    // Shorter than one block: the peak stands in for the floor.
    if (levels.empty())
        levels.push_back(check.peakDbfs);
    std::sort(levels.begin(), levels.end());
    // Of 60 blocks this picks the seventh quietest; with fewer than 10, the quietest.
    check.noiseFloorDbfs = levels[levels.size() / 10];

    if (check.clippedPercent > clippedPercentLimit || check.peakDbfs > loudPeakDbfs)
        check.verdict = SoundVerdict::tooLoud;
    else if (check.peakDbfs < quietPeakDbfs)
        check.verdict = SoundVerdict::tooQuiet;
    else if (check.noiseFloorDbfs > noisyFloorDbfs || check.peakDbfs - check.noiseFloorDbfs < minimumRangeDb)
        check.verdict = SoundVerdict::tooNoisy;
    else
        check.verdict = SoundVerdict::good;
    return check;
}

} // namespace orvanti
