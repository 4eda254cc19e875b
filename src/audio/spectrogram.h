#pragma once
// The spectrogram of a take as plain data, for a view to paint: power in dB
// per column (a window of frames) and frequency bin, from 0 Hz up to a
// limit. Pure arithmetic on the samples; run it on a worker, never on the
// GUI thread. KissFFT does the transforms and stays private to this library.
#include "core/result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvanti {

// Lengths in frames. The defaults, at the program's 22 050 frames per
// second, give a 11.6 ms window moved by 2.9 ms: the broad-band picture in
// which a word's onset shows as a vertical edge.
struct SpectrogramParams {
    int windowFrames = 256; // even; also the FFT's length
    int hopFrames = 64;     // from one column's first frame to the next one's
    double maxHz = 8000;    // bins above are left out
    float floorDb = -200;   // lower values, and silence, are given as this
};

struct Spectrogram {
    int columns = 0;
    int bins = 0;        // bin k is k * binHz, for k = 0 .. bins - 1
    double binHz = 0;
    double hopMs = 0;    // from one column's centre to the next one's
    double firstCentreMs = 0; // the middle of column 0's window, from the take's start
    // Power spectral density in dB (10 log10 of (amplitude / full scale)^2
    // per Hz), one column after another: db[column * bins + bin]. One-sided
    // and scaled as scipy.signal.spectrogram(mode="psd", scaling="density")
    // with a periodic Hann window, no detrending and no padding, so that
    // the two can be compared value by value.
    std::vector<float> db;

    float at(int column, int bin) const
    {
        return db[static_cast<std::size_t>(column) * static_cast<std::size_t>(bins) + static_cast<std::size_t>(bin)];
    }
};

// Columns start at frames 0, hop, 2 hop, ... as long as a whole window fits:
// a take shorter than the window has no columns. Fails, saying why, for an
// odd or non-positive window, a hop below 1, a rate below 1 or a limit below
// 0 Hz, and when KissFFT cannot make its plan.
Result<Spectrogram> computeSpectrogram(std::span<const std::int16_t> mono, int rate,
                                       const SpectrogramParams& params = {});

// `columns` columns whose windows are centred on the frames firstCentreFrame,
// firstCentreFrame + hopFrames, ... (fractions rounded down to a frame):
// the columns a drawing needs of the part of a take in view, whatever the
// take's length. Frames before the take's start or past its end count as
// silence. The hop may be a fraction of a frame or many windows long;
// `params.hopFrames` is not used. Fails as computeSpectrogram does, and for a
// hop of 0 or less.
Result<Spectrogram> computeSpectrogramAt(std::span<const std::int16_t> mono, int rate, double firstCentreFrame,
                                         double hopFrames, int columns, const SpectrogramParams& params = {});

} // namespace orvanti
