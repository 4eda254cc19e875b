/*
 * Reduces a run of 16-bit samples to one lowest and highest pair per column, using integer
 * arithmetic and no shared state.
 */
#include "audio/waveform.h"

#include <algorithm>

namespace orvanti {

std::vector<WaveColumn> waveformColumns(std::span<const std::int16_t> frames, int width)
{
    std::vector<WaveColumn> columns;
    if (frames.empty() || width < 1)
        return columns;
    const auto n = static_cast<unsigned long long>(frames.size());
    const auto w = static_cast<unsigned long long>(width);
    columns.resize(static_cast<std::size_t>(width));
    for (unsigned long long c = 0; c < w; ++c) {
        const auto begin = static_cast<std::size_t>(c * n / w);
        // With 3 frames and 5 columns, column 0 computes 0 to 0; the max makes it 0 to 1, since an
        // empty range has no element to dereference.
        const auto end = std::max(begin + 1, static_cast<std::size_t>((c + 1) * n / w));
        const auto [lo, hi] = std::minmax_element(frames.begin() + static_cast<std::ptrdiff_t>(begin),
                                                  frames.begin() + static_cast<std::ptrdiff_t>(end));
        columns[static_cast<std::size_t>(c)] = {*lo, *hi};
    }
    return columns;
}

} // namespace orvanti
