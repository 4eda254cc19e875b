#pragma once
// What the review draws of one take, computed off the GUI thread: the take
// read from its file and its waveform at the drawing's width. The worker
// function of a step to another take. The spectrogram is drawn afterwards,
// of the part in view only (reviewdrawing.h, spectrumView).
#include "audio/waveform.h"
#include "core/result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvanti {

struct TakeSignal {
    std::vector<std::int16_t> frames; // mono (a file of more channels is mixed down)
    int rate = 0;                     // frames per second
    double lengthMs = 0;
    std::vector<WaveColumn> waveform; // `width` columns over the whole take
};

// Reads the WAV file at `path` and computes its waveform over `width`
// columns. Fails naming the file when it cannot be read or holds no frames.
// Pure file work and arithmetic: on a worker.
Result<TakeSignal> readTakeSignal(const QString& path, int width);

} // namespace orvanti
