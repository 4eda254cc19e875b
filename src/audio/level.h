#pragma once
// A quick look at a take right after it was captured, so that a dead
// microphone or an overdriven input is noticed while the item can still be
// asked again.
#include <cstdint>
#include <span>

namespace orvanti {

struct TakeLevel {
    double peakDbfs = -200.0;   // peak magnitude relative to 32768; -200 for all zeros
    double clippedFraction = 0; // share of samples at full scale (|s| >= 32767 or -32768)
};

enum class TakeVerdict { Ok, Silent, Clipped };

inline constexpr double silentBelowDbfs = -50.0;
inline constexpr double clippedAbove = 0.01;

TakeLevel measureTake(std::span<const std::int16_t> samples);

// Silent: peak below -50 dBFS (this includes an empty take). Clipped: more
// than 1 % of the samples at full scale. Silent wins over clipped, which
// cannot both hold anyway.
TakeVerdict judgeTake(const TakeLevel& level);

} // namespace orvanti
