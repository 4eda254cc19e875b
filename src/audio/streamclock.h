#pragma once
// Where a stream's frames lie on the program's one clock (steady_clock), so
// that a take's frames and the picture's onset are measured on that clock
// alike. Pure arithmetic on the times a stream reports for its blocks;
// tested headless with made-up block times.
//
// A block read at steady time `now` whose stream then held `waiting` frames
// more came in at its device rate: its first frame was captured at
//   now - (block + waiting) / rate.
// (PortAudio's own stream time, for a blocking read, is the time of the
// stream's status call, taken at the read like `now`: it says no more, and
// it lies on another clock on some hosts.) A read that returns late finds
// more frames waiting, which cancels; but the frames waiting are known only
// to the stream's last update of its position, so each block's estimate is
// late by 0 to one update of the device (a few ms), never early. The clock therefore keeps the earliest of the recent
// estimates (of the frame-0 time each implies), which is the best; it looks
// back `window` so that a device clock that drifts against steady_clock
// (some 50 ppm, 3 ms a minute) is followed.
//
// What it does not see: the sound path before the stream (converter,
// driver, a sound server's own buffer), which delays every frame alike.
#include <chrono>
#include <deque>
#include <optional>

namespace orvanti {

class StreamClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit StreamClock(double deviceRate, std::chrono::milliseconds window = std::chrono::milliseconds(2000));

    // The block whose first frame is device frame `firstFrame` (counted from
    // the stream's start), captured at `captured` by its estimate.
    void addBlock(long long firstFrame, Clock::time_point captured);

    // The device frame captured at `t` (fractional; negative before the
    // stream's first frame). Needs a block.
    double frameAt(Clock::time_point t) const;
    // When device frame `frame` was captured. Needs a block.
    Clock::time_point timeOf(double frame) const;

private:
    // The time of frame 0 each recent block implies, in seconds of
    // steady_clock's epoch, with the block's own time.
    struct Estimate {
        double zero;
        double at;
    };
    double zero() const;
    double rate_;
    double window_;
    std::deque<Estimate> blocks_;
};

// A block's first frame, by the estimate above: `blockFrames` just read at
// `readAt`, `waiting` more to read, at `rate` frames per second.
StreamClock::Clock::time_point blockCaptured(StreamClock::Clock::time_point readAt, long long blockFrames,
                                             long long waiting, double rate);

} // namespace orvanti
