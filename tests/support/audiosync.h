#pragma once
// One capture or playback on a fresh AudioEngine, waited for: what the audio
// tests and benchmarks need to drive the sound path from a plain function.
// Runs a local event loop until the engine finishes (creating a
// QCoreApplication first when the process has none).
#include "audio/audioengine.h"

#include <functional>

namespace orvanti::testing {

// Called on the calling thread after every block, with the seconds still to
// come and the block's peak (0..1; -1 for playback).
using BlockSeen = std::function<void(double secondsLeft, double peak)>;

Result<Capture> captureTake(int seconds, int rate, const BlockSeen& seen = {},
                            const CaptureOptions& options = {}, const AudioLimits& limits = {});
Result<Playback> playTake(const Take& take, const BlockSeen& seen = {},
                          const PlaybackOptions& options = {}, const AudioLimits& limits = {});

} // namespace orvanti::testing
