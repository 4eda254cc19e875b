/*
 * Maps steady_clock times to device frame numbers and back along a straight line of slope rate_,
 * anchored at the smallest frame-0 time among the recent blocks.
 */
#include "audio/streamclock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvanti {

namespace {

using Seconds = std::chrono::duration<double>;

double secondsOf(StreamClock::Clock::time_point t) { return Seconds(t.time_since_epoch()).count(); }

StreamClock::Clock::time_point pointOf(double seconds)
{
    return StreamClock::Clock::time_point(std::chrono::duration_cast<StreamClock::Clock::duration>(Seconds(seconds)));
}

} // namespace

StreamClock::StreamClock(double deviceRate, std::chrono::milliseconds window)
    : rate_(deviceRate), window_(Seconds(window).count())
{
}

void StreamClock::addBlock(long long firstFrame, Clock::time_point captured)
{
    const double at = secondsOf(captured);
    // At 22050 Hz, frame 22050 captured at 11 s puts frame 0 at 10 s.
    blocks_.push_back({at - static_cast<double>(firstFrame) / rate_, at});
    // Dropping from the front relies on blocks being added in time order; the size test keeps at
    // least one estimate.
    while (blocks_.size() > 1 && blocks_.front().at < at - window_)
        blocks_.pop_front();
}

double StreamClock::zero() const
{
    // Stays infinite without a block, which leaves frameAt and timeOf no usable result.
    double earliest = std::numeric_limits<double>::infinity();
    for (const Estimate& e : blocks_)
        earliest = std::min(earliest, e.zero);
    return earliest;
}

double StreamClock::frameAt(Clock::time_point t) const { return (secondsOf(t) - zero()) * rate_; }

StreamClock::Clock::time_point StreamClock::timeOf(double frame) const { return pointOf(zero() + frame / rate_); }

StreamClock::Clock::time_point blockCaptured(StreamClock::Clock::time_point readAt, long long blockFrames,
                                             long long waiting, double rate)
{
    // 1000 frames read and 500 waiting at 10000 Hz go back 0.15 s; a negative waiting count is
    // taken as 0.
    const double back = static_cast<double>(blockFrames + std::max(0LL, waiting)) / rate;
    return readAt - std::chrono::duration_cast<StreamClock::Clock::duration>(Seconds(back));
}

} // namespace orvanti
