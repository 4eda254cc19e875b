#include "audio/voicekey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvanti {

namespace {

constexpr double fullScaleSquare = 32768.0 * 32768.0;

// dBFS of a mean square in sample units; -inf for digital zeros.
double dbfs(double meanSquare)
{
    return meanSquare > 0 ? 10.0 * std::log10(meanSquare / fullScaleSquare) : -HUGE_VAL;
}

// Second-order Butterworth high-pass (bilinear transform, in the audio EQ
// cookbook's form), one frame at a time from rest.
class HighPass {
public:
    HighPass(double cutoffHz, int rate)
    {
        const double w0 = 2.0 * std::numbers::pi * cutoffHz / rate;
        // Q = 1/sqrt(2), maximally flat: alpha = sin(w0) / (2 Q).
        const double alpha = std::sin(w0) / std::numbers::sqrt2;
        const double c = std::cos(w0);
        const double a0 = 1.0 + alpha;
        b0_ = (1.0 + c) / 2.0 / a0;
        b1_ = -(1.0 + c) / a0;
        a1_ = -2.0 * c / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = b0_ * x + b1_ * x1_ + b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One feature followed through the take: the level of the window that ends
// at each hop's frame (inclusive; shorter at the take's start), its floor,
// and the level of the take's first startMs.
class Feature {
public:
    Feature(long long window, long long hop, long long startFrames)
        : ring_(static_cast<std::size_t>(window), 0.0), hop_(hop), startFrames_(startFrames)
    {
    }

    // Frame `i` of the feature's signal, in order from 0.
    void add(long long i, double v)
    {
        const double square = v * v;
        // A running sum, recomputed once per window length so that rounding
        // cannot pile up over a long take.
        sum_ += square - ring_[pos_];
        ring_[pos_] = square;
        pos_ = (pos_ + 1) % ring_.size();
        if (pos_ == 0) {
            sum_ = 0;
            for (const double s : ring_)
                sum_ += s;
        }
        if (i < startFrames_)
            startSum_ += square;
        if (i % hop_ == 0) {
            const auto held = static_cast<double>(std::min<long long>(i + 1, static_cast<long long>(ring_.size())));
            levels_.push_back(dbfs(std::max(0.0, sum_) / held));
        }
    }

    // Once every frame is in: the floor, the floorPercentile of the window
    // levels at or above digitalSilenceDbfs; empty when there are none.
    void finish(long long frames, const VoiceKeyParams& params)
    {
        startLevel_ = dbfs(startSum_ / static_cast<double>(std::min(frames, startFrames_)));
        std::vector<double> signal;
        for (const double l : levels_) {
            if (l >= params.digitalSilenceDbfs)
                signal.push_back(l);
        }
        if (signal.empty())
            return;
        const double p = std::clamp(params.floorPercentile, 0.0, 100.0) / 100.0;
        const auto nth = static_cast<std::size_t>(p * static_cast<double>(signal.size() - 1));
        std::nth_element(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(nth), signal.end());
        floor_ = signal[nth];
    }

    std::size_t hops() const { return levels_.size(); }
    // Hop `k` lies `marginDb` above the floor and at or above `minLevelDbfs`.
    bool meets(std::size_t k, double marginDb, double minLevelDbfs) const
    {
        return floor_ && levels_[k] >= *floor_ + marginDb && levels_[k] >= minLevelDbfs;
    }
    // The take's first startMs as a whole does.
    bool startMeets(double marginDb, double minLevelDbfs) const
    {
        return floor_ && startLevel_ >= *floor_ + marginDb && startLevel_ >= minLevelDbfs;
    }

private:
    std::vector<double> ring_; // the squares of the window's frames
    std::size_t pos_ = 0;      // where the next square goes
    double sum_ = 0;
    long long hop_;
    long long startFrames_;
    double startSum_ = 0;
    double startLevel_ = -HUGE_VAL;
    std::vector<double> levels_; // dBFS, one per hop
    std::optional<double> floor_;
};

} // namespace

VoiceOnset findVoiceOnset(std::span<const std::int16_t> samples, int rate, const VoiceKeyParams& params)
{
    VoiceOnset result;
    const auto frames = static_cast<long long>(samples.size());
    if (frames == 0 || rate <= 0)
        return result;
    const auto toFrames = [rate](double ms) { return std::max(1LL, std::llround(ms * rate / 1000.0)); };
    const long long hop = toFrames(params.hopMs);
    const long long window = toFrames(params.windowMs);
    const long long startFrames = toFrames(params.startMs);

    // Both features start from the take through a first-order DC blocker: a
    // device's offset is not sound, and unlike subtracting the take's mean
    // the blocker keeps digital zeros at zero.
    std::vector<Feature> features;
    features.emplace_back(window, hop, startFrames);
    const bool highBand = rate > 2.2 * params.highBandHz;
    if (highBand)
        features.emplace_back(window, hop, startFrames);
    HighPass highPass(params.highBandHz, rate);
    const double pole = std::exp(-2.0 * std::numbers::pi * params.dcBlockHz / rate);
    double previousIn = 0, blocked = 0;
    for (long long i = 0; i < frames; ++i) {
        const double in = samples[static_cast<std::size_t>(i)];
        blocked = in - previousIn + pole * blocked;
        previousIn = in;
        features[0].add(i, blocked);
        if (highBand)
            features[1].add(i, highPass(blocked));
    }
    for (Feature& f : features)
        f.finish(frames, params);

    const std::size_t hops = features.front().hops();
    const auto confirms = [&](std::size_t k) {
        return std::any_of(features.begin(), features.end(),
                           [&](const Feature& f) { return f.meets(k, params.highDb, params.minLevelDbfs); });
    };
    const auto rises = [&](std::size_t k) {
        return std::any_of(features.begin(), features.end(),
                           [&](const Feature& f) { return f.meets(k, params.lowDb, -HUGE_VAL); });
    };

    // The first unbroken run of confirming windows that lasts minSpeechMs.
    const auto needed = static_cast<std::size_t>(std::max(1LL, toFrames(params.minSpeechMs) / hop));
    std::optional<std::size_t> confirmed;
    std::size_t run = 0;
    for (std::size_t k = 0; k < hops; ++k) {
        run = confirms(k) ? run + 1 : 0;
        if (run == needed) {
            confirmed = k + 1 - needed;
            break;
        }
    }
    if (confirmed) {
        // Back to the earliest window of the stretch that stays above the
        // low margin; the onset is that window's last frame, the first
        // frame of speech it holds.
        std::size_t k = *confirmed;
        while (k > 0 && rises(k - 1))
            --k;
        result.onsetFrame = static_cast<long long>(k) * hop;
    }

    result.speechAtStart =
        (result.onsetFrame && *result.onsetFrame < startFrames) ||
        std::any_of(features.begin(), features.end(),
                    [&](const Feature& f) { return f.startMeets(params.highDb, params.minLevelDbfs); });
    return result;
}

} // namespace orvanti
