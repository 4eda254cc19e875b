#pragma once
// One recording in memory.
#include <cstdint>
#include <vector>

namespace orvanti {

// The rate of every recording the program makes, in frames per second.
inline constexpr int fs = 22050;

struct Take {
    std::vector<std::int16_t> samples; // interleaved, `channels` samples per frame
    int rate = 0;                      // frames per second
    int channels = 1;

    long long frames() const
    {
        return channels > 0 ? static_cast<long long>(samples.size()) / channels : 0;
    }
};

} // namespace orvanti
