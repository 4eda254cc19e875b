#pragma once
// What the review draws of one take, computed off the GUI thread: the take
// read from its file, its waveform at the drawing's width and its
// spectrogram. The worker function of a step to another take.
#include "audio/spectrogram.h"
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
    Spectrogram spectrogram;          // 0-8 kHz
};

// Reads the WAV file at `path` and computes its waveform over `width`
// columns and its spectrogram. Fails naming the file when it cannot be read
// or holds no frames. Pure file work and arithmetic: on a worker.
Result<TakeSignal> readTakeSignal(const QString& path, int width, const SpectrogramParams& params = {});

} // namespace orvanti
