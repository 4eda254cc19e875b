#include "audio/voicekey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvanti {

namespace {

constexpr double fullScaleSquare = 32768.0 * 32768.0;

// Running sums of squares: the mean square of frames [a, b) in O(1).
class SquareSums {
public:
    explicit SquareSums(const std::vector<double>& x) : sums_(x.size() + 1, 0.0)
    {
        for (std::size_t i = 0; i < x.size(); ++i)
            sums_[i + 1] = sums_[i] + x[i] * x[i];
    }
    // dBFS of frames [a, b); -inf for digital zeros.
    double levelDbfs(long long a, long long b) const
    {
        const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
        const double meanSquare = (sums_[ib] - sums_[ia]) / static_cast<double>(b - a);
        // Rounding in the running sums can leave a tiny negative rest.
        return meanSquare > 0 ? 10.0 * std::log10(meanSquare / fullScaleSquare) : -HUGE_VAL;
    }

private:
    std::vector<double> sums_;
};

// Second-order Butterworth high-pass (bilinear transform, the audio EQ
// cookbook's form), run from rest over the take.
std::vector<double> highPass(const std::vector<double>& x, double cutoffHz, int rate)
{
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / rate;
    // Q = 1/sqrt(2): maximally flat; alpha = sin(w0) / (2 Q).
    const double alpha = std::sin(w0) / std::numbers::sqrt2;
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + c) / 2.0 / a0, b1 = -(1.0 + c) / a0, b2 = b0;
    const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double v = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = v;
        y[i] = v;
    }
    return y;
}

// One feature: its window levels (dBFS), one per hop, and its floor.
struct Feature {
    std::vector<double> levels;
    std::optional<double> floor; // empty when every window is digital silence
};

Feature follow(const SquareSums& sums, long long frames, long long hop, long long window,
               const VoiceKeyParams& params)
{
    Feature f;
    const long long hops = (frames + hop - 1) / hop;
    f.levels.reserve(static_cast<std::size_t>(hops));
    std::vector<double> signal;
    for (long long k = 0; k < hops; ++k) {
        // The window ends at the hop's frame (inclusive); at the take's
        // start it is shorter.
        const long long end = k * hop + 1;
        const double level = sums.levelDbfs(std::max(0LL, end - window), end);
        f.levels.push_back(level);
        if (level >= params.digitalSilenceDbfs)
            signal.push_back(level);
    }
    if (!signal.empty()) {
        const double p = std::clamp(params.floorPercentile, 0.0, 100.0) / 100.0;
        const auto nth = static_cast<std::size_t>(p * static_cast<double>(signal.size() - 1));
        std::nth_element(signal.begin(), signal.begin() + static_cast<std::ptrdiff_t>(nth), signal.end());
        f.floor = signal[nth];
    }
    return f;
}

bool meets(const Feature& f, std::size_t k, double marginDb, double minLevelDbfs)
{
    return f.floor && f.levels[k] >= *f.floor + marginDb && f.levels[k] >= minLevelDbfs;
}

} // namespace

VoiceOnset findVoiceOnset(std::span<const std::int16_t> samples, int rate, const VoiceKeyParams& params)
{
    VoiceOnset result;
    const auto frames = static_cast<long long>(samples.size());
    if (frames == 0 || rate <= 0)
        return result;
    const auto toFrames = [rate](double ms) {
        return std::max(1LL, std::llround(ms * rate / 1000.0));
    };
    const long long hop = toFrames(params.hopMs);
    const long long window = toFrames(params.windowMs);

    // A device's offset is not sound: a first-order DC blocker removes it.
    // Unlike subtracting the take's mean it keeps digital zeros at zero.
    std::vector<double> x(samples.size());
    const double pole = std::exp(-2.0 * std::numbers::pi * params.dcBlockHz / rate);
    double previousIn = 0, previousOut = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        previousOut = samples[i] - previousIn + pole * previousOut;
        previousIn = samples[i];
        x[i] = previousOut;
    }

    std::vector<Feature> features;
    const SquareSums broadSums(x);
    features.push_back(follow(broadSums, frames, hop, window, params));
    std::optional<SquareSums> highSums;
    if (rate > 2.2 * params.highBandHz) {
        highSums.emplace(highPass(x, params.highBandHz, rate));
        features.push_back(follow(*highSums, frames, hop, window, params));
    }

    const std::size_t hops = features.front().levels.size();
    const auto confirms = [&](std::size_t k) {
        return std::any_of(features.begin(), features.end(),
                           [&](const Feature& f) { return meets(f, k, params.highDb, params.minLevelDbfs); });
    };
    const auto rises = [&](std::size_t k) {
        return std::any_of(features.begin(), features.end(),
                           [&](const Feature& f) { return meets(f, k, params.lowDb, -HUGE_VAL); });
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

    const long long startFrames = toFrames(params.startMs);
    if (result.onsetFrame && *result.onsetFrame < startFrames) {
        result.speechAtStart = true;
    } else {
        const long long end = std::min(frames, startFrames);
        const auto startLoud = [&](const SquareSums& sums, const Feature& f) {
            const double level = sums.levelDbfs(0, end);
            return f.floor && level >= *f.floor + params.highDb && level >= params.minLevelDbfs;
        };
        result.speechAtStart = startLoud(broadSums, features[0]) || (highSums && startLoud(*highSums, features[1]));
    }
    return result;
}

} // namespace orvanti
