// Where a stream's frames lie on the steady clock, from made-up block times:
// each block's estimate is late by its own amount (a read scheduled late, a
// device that updates its position in steps), never early, and the clock
// keeps the best. The onset between two blocks, a late first block, a
// device at 44 100 Hz, and estimates that are all late.
#include "audio/streamclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvanti {
namespace {

using Clock = StreamClock::Clock;
using Ms = std::chrono::duration<double, std::milli>;

struct ClockCase {
    const char* name;
    double rate;
    long long block;                 // frames per block
    std::vector<double> lateMs;      // how late each block's estimate is
    double onsetMs;                  // after frame 0 was captured
    double boundMs;                  // how far off the frame at the onset may be
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class FrameAtTheOnset : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameAtTheOnset, IsTheOneCapturedThen)
{
    const ClockCase& c = GetParam();
    // Frame 0 came in at an arbitrary moment of the steady clock.
    const Clock::time_point zero = Clock::time_point(std::chrono::hours(100));
    const auto at = [&](double ms) { return zero + std::chrono::duration_cast<Clock::duration>(Ms(ms)); };
    StreamClock clock(c.rate);
    for (std::size_t k = 0; k < c.lateMs.size(); ++k) {
        const long long first = static_cast<long long>(k) * c.block;
        clock.addBlock(first, at(1000.0 * static_cast<double>(first) / c.rate + c.lateMs[k]));
    }
    const double truth = c.onsetMs * c.rate / 1000;
    const double frame = clock.frameAt(at(c.onsetMs));
    EXPECT_NEAR(frame, truth, c.boundMs * c.rate / 1000) << "frames; the truth " << truth;
    // The take begins with the frame at or just before the onset.
    const auto first = static_cast<long long>(std::floor(frame));
    const double firstToOnsetMs = Ms(at(c.onsetMs) - clock.timeOf(static_cast<double>(first))).count();
    EXPECT_GE(firstToOnsetMs, -1e-3) << "the take's first frame is never after the onset";
    EXPECT_LT(firstToOnsetMs, 1000 / c.rate + 1e-3) << "and less than a frame before it";
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FrameAtTheOnset,
    ::testing::Values(
        // Blocks of 50 ms, the onset half-way through the second.
        ClockCase{"onset_between_two_blocks", 22050, 1103, {0, 0, 0, 0}, 75.0, 0.001},
        // The first read comes 30 ms late; the blocks after it on time.
        ClockCase{"a_late_first_block", 22050, 1103, {30, 1.5, 0, 2.5, 0.7}, 120.0, 0.001},
        ClockCase{"a_device_at_44100_hz", 44100, 2205, {4, 0, 3, 1}, 133.3, 0.001},
        // No estimate is exact: the frame is off by the least lateness.
        ClockCase{"every_block_late", 22050, 1103, {6, 4, 2, 5, 3}, 180.0, 2.001},
        // An onset before the first block's frames, as an armed stream that
        // was just opened sees it: a frame before 0.
        ClockCase{"onset_before_the_stream", 22050, 1103, {0, 0}, -20.0, 0.001}),
    [](const auto& info) { return std::string(info.param.name); });

// A device clock that runs 100 ppm fast against the steady clock: the clock
// follows it, as its window of recent blocks moves on.
TEST(StreamClock, FollowsADeviceThatDrifts)
{
    const double rate = 22050, drift = 1.0001; // device frames per steady frame
    const long long block = 1103;
    const Clock::time_point zero = Clock::time_point(std::chrono::hours(100));
    StreamClock clock(rate, std::chrono::milliseconds(2000));
    long long first = 0;
    for (; first < static_cast<long long>(600 * rate); first += block)
        clock.addBlock(first, zero + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(static_cast<double>(first) / rate / drift)));
    // 600 s on, 100 ppm is 60 ms; the clock is within a block's drift.
    const Clock::time_point now =
        zero + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(first) / rate / drift));
    EXPECT_NEAR(clock.frameAt(now), static_cast<double>(first), 2.0 * rate / 1000) << "frames";
}

} // namespace
} // namespace orvanti
