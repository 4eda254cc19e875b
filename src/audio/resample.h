#pragma once
// Rate conversion through libsamplerate, for devices that refuse the rate a
// take needs.
#include "core/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvanti {

// Converts interleaved 16-bit audio of `channels` channels from `fromRate` to
// `toRate` frames per second and returns exactly `outFrames` frames: the
// converter's output is cut, or padded with silence at the end, to that count
// (the difference is a few frames at most when the input holds
// outFrames x fromRate / toRate frames).
Result<std::vector<std::int16_t>> resample(std::span<const std::int16_t> in, int channels,
                                           double fromRate, double toRate, long long outFrames);

} // namespace orvanti
