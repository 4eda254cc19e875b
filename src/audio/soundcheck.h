#pragma once
// The sound check of the device dialog: a few seconds recorded from the
// chosen input, measured for what decides whether it will give usable
// takes, and a verdict with its remedy.
#include <cstdint>
#include <span>

namespace orvanti {

inline constexpr int soundCheckSeconds = 3;

enum class SoundVerdict { good, tooQuiet, tooLoud, tooNoisy };

struct SoundCheck {
    // The level of the quietest stretches: the 10th percentile of the RMS of
    // 50 ms blocks, in dBFS (-200 for digital silence). With the examiner
    // speaking, that is the room and the microphone between the words.
    double noiseFloorDbfs = -200;
    double peakDbfs = -200;     // the peak magnitude relative to 32768
    // The samples that are clipped: at full scale, or on a flat top.
    double clippedPercent = 0;
    SoundVerdict verdict = SoundVerdict::tooQuiet;
};

// Clipped samples are those at full scale and those on a flat top: at least
// flatTopRun samples within flatTopSpread steps of the first of them, at a
// magnitude of flatTopDbfs or more, which the signal reaches or leaves by a
// step of more than flatTopEdge. A signal clipped before the converter (an
// overdriven preamplifier, a limiter) or scaled down after it (a sound
// server's volume, a resampler) never reaches full scale, but keeps its tops
// flat and its edges steep. A sine stays as long on one value only near its
// peak when it is slow, and then comes to it and leaves it by a step or two.
inline constexpr int flatTopRun = 4;
inline constexpr int flatTopSpread = 1;
inline constexpr int flatTopEdge = 4;
inline constexpr double flatTopDbfs = -20.0;

// Too loud: clipping (more than 0.1 % of the samples clipped) or a peak
// within 1 dB of full scale. Too quiet: a peak below -30 dBFS. Too noisy: a
// floor above -50 dBFS, or less than 25 dB between the floor and the peak.
// Good otherwise. In that order: a clipped take is too loud whatever its
// floor.
inline constexpr double loudPeakDbfs = -1.0;
inline constexpr double quietPeakDbfs = -30.0;
inline constexpr double noisyFloorDbfs = -50.0;
inline constexpr double minimumRangeDb = 25.0;
inline constexpr double clippedPercentLimit = 0.1;

SoundCheck measureSoundCheck(std::span<const std::int16_t> samples, int rate);

} // namespace orvanti
