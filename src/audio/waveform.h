#pragma once
// The waveform as a view draws it: the lowest and highest sample under each
// pixel column. Pure arithmetic, run on a worker beside the spectrogram.
#include <cstdint>
#include <span>
#include <vector>

namespace orvanti {

struct WaveColumn {
    std::int16_t min = 0;
    std::int16_t max = 0;
};

// `width` columns over the mono `frames`. Column c covers the frames
// [c * n / width, (c + 1) * n / width) (n = frames.size(), integer division),
// so every frame falls in exactly one column and the columns differ in size
// by one frame at most. When there are fewer frames than columns, a column
// holds the one frame at its position (c * n / width), so a short take is
// still drawn across the whole width. No frames or a width below 1 give no
// columns.
std::vector<WaveColumn> waveformColumns(std::span<const std::int16_t> frames, int width);

} // namespace orvanti
