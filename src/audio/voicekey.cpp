#include "audio/voicekey.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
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

// Second-order Butterworth low-pass, in the same form as HighPass.
class LowPass {
public:
    LowPass(double cutoffHz, int rate)
    {
        const double w0 = 2.0 * std::numbers::pi * cutoffHz / rate;
        const double alpha = std::sin(w0) / std::numbers::sqrt2;
        const double c = std::cos(w0);
        const double a0 = 1.0 + alpha;
        b0_ = (1.0 - c) / 2.0 / a0;
        b1_ = (1.0 - c) / a0;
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

// One feature followed through the take: the energy of each hop (block k
// holds frames [k*hop, (k+1)*hop)), the level of the window of `window`
// blocks that ends with block k (shorter at the take's start), its floor,
// and the level of the take's first startMs.
class Feature {
public:
    explicit Feature(long long startFrames) : startFrames_(startFrames) {}

    void reserve(std::size_t blocks) { energy_.reserve(blocks); }
    // The sum of squares of one block's frames.
    void addBlock(double energy) { energy_.push_back(energy); }
    void addStart(double energy) { startSum_ += energy; }

    // Once every block is in: the window levels and the floor, the
    // floorPercentile of the window levels at or above digitalSilenceDbfs
    // (empty when there are none).
    void finish(long long frames, long long hop, std::size_t window, const VoiceKeyParams& params)
    {
        startLevel_ = dbfs(startSum_ / static_cast<double>(std::max(1LL, std::min(frames, startFrames_))));
        levels_.resize(energy_.size());
        // A plain sum per window: a running sum would leave rounding residue
        // in the digital silence after a loud stretch.
        for (std::size_t k = 0; k < energy_.size(); ++k) {
            const std::size_t from = k + 1 >= window ? k + 1 - window : 0;
            double sum = 0;
            for (std::size_t j = from; j <= k; ++j)
                sum += energy_[j];
            levels_[k] = dbfs(sum / static_cast<double>((k + 1 - from) * static_cast<std::size_t>(hop)));
        }
        std::vector<double> signal;
        signal.reserve(levels_.size());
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
        // The background per block: the mean and the spread of the energy
        // of the last block of every window that stays below the low margin
        // (and above digital silence). Those windows are the take's noise,
        // not only its quietest tenth, so the mean is not biased low.
        double n = 0, sum = 0, squares = 0;
        for (std::size_t k = 0; k < levels_.size(); ++k) {
            if (levels_[k] >= params.digitalSilenceDbfs && levels_[k] < *floor_ + params.lowDb) {
                n += 1;
                sum += energy_[k];
                squares += energy_[k] * energy_[k];
            }
        }
        if (n >= 2) {
            noiseMean_ = sum / n;
            noiseSpread_ = std::sqrt(std::max(0.0, squares / n - noiseMean_ * noiseMean_));
        }
    }

    std::size_t hops() const { return levels_.size(); }
    // Window `k` lies `marginDb` above the floor and at or above `minLevelDbfs`.
    bool meets(std::size_t k, double marginDb, double minLevelDbfs) const
    {
        return floor_ && levels_[k] >= *floor_ + marginDb && levels_[k] >= minLevelDbfs;
    }
    // The take's first startMs as a whole does.
    bool startMeets(double marginDb, double minLevelDbfs) const
    {
        return floor_ && startLevel_ >= *floor_ + marginDb && startLevel_ >= minLevelDbfs;
    }

    // The block in [from, to] after which the energy stays above the
    // background: the j that maximises the sum over blocks j..to of
    // (energy / background mean - 1 - excess), each term at most `cap`; none
    // when that sum never exceeds `evidence`.
    std::optional<std::size_t> changePoint(std::size_t from, std::size_t to, double excess, double cap,
                                           double evidence) const
    {
        if (!(noiseMean_ > 0))
            return std::nullopt;
        double sum = 0, best = evidence;
        std::optional<std::size_t> at;
        for (std::size_t j = to + 1; j-- > from;) {
            sum += std::min(energy_[j] / noiseMean_ - 1.0 - excess, cap);
            if (sum > best) {
                best = sum;
                at = j;
            }
        }
        return at;
    }

    // Where the sound that holds block `from` began, walking back block by
    // block: each block adds (energy - noise mean) / noise spread - excess,
    // at most `cap`, to a sum from `from` backwards; the onset is the block
    // where that sum is greatest, and the walk stops once the sum has fallen
    // `drop` below its greatest (a gap of background), at block `limit`, or at
    // the take's start. Background adds about -excess per block, a weak
    // sound that lifts the band by half a spread or more adds on. None when
    // the background is unknown or digital silence.
    std::optional<std::size_t> onsetBefore(std::size_t from, std::size_t limit, double excess, double cap,
                                           double drop) const
    {
        if (!(noiseMean_ > 0) || !(noiseSpread_ > 0))
            return std::nullopt;
        double sum = 0, best = -HUGE_VAL;
        std::size_t at = from;
        for (std::size_t j = from + 1; j-- > limit;) {
            sum += std::min((energy_[j] - noiseMean_) / noiseSpread_ - excess, cap);
            if (sum >= best) {
                best = sum;
                at = j;
            }
            if (sum < best - drop)
                break;
        }
        return at;
    }

private:
    std::vector<double> energy_; // one per block, sample units squared
    std::vector<double> levels_; // dBFS, one per window
    long long startFrames_;
    double startSum_ = 0;
    double startLevel_ = -HUGE_VAL;
    std::optional<double> floor_;
    double noiseMean_ = 0;   // energy per block
    double noiseSpread_ = 0; // its standard deviation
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
    const auto window = static_cast<std::size_t>(std::max(1LL, std::llround(params.windowMs / params.hopMs)));
    const long long startFrames = toFrames(params.startMs);

    // Every feature starts from the take through a first-order DC blocker: a
    // device's offset is not sound, and unlike subtracting the take's mean
    // the blocker keeps digital zeros at zero. Features: the broadband
    // level, the low band (voicing, nasal murmur), and up to two high bands
    // (the noise of fricatives), each followed when the rate allows it.
    const bool high = rate > 2.2 * params.highBandHz;
    const bool upper = rate > 2.2 * params.upperBandHz;
    std::vector<Feature> features(4, Feature(startFrames));
    const std::size_t blocks = static_cast<std::size_t>((frames + hop - 1) / hop);
    for (Feature& f : features)
        f.reserve(blocks);
    LowPass lowPass(params.lowBandHz > 0 ? params.lowBandHz : 1000.0, rate);
    HighPass highPass(params.highBandHz, rate);
    HighPass upperPass(params.upperBandHz, rate);
    const double pole = std::exp(-2.0 * std::numbers::pi * params.dcBlockHz / rate);
    double previousIn = 0, blocked = 0;
    for (long long b = 0; b < frames; b += hop) {
        double e[4] = {0, 0, 0, 0};
        const long long end = std::min(frames, b + hop);
        for (long long i = b; i < end; ++i) {
            const double in = samples[static_cast<std::size_t>(i)];
            blocked = in - previousIn + pole * blocked;
            previousIn = in;
            const double l = lowPass(blocked);
            const double h = highPass(blocked);
            const double u = upperPass(blocked);
            e[0] += blocked * blocked;
            e[1] += l * l;
            e[2] += h * h;
            e[3] += u * u;
            if (i < startFrames) {
                features[0].addStart(blocked * blocked);
                features[1].addStart(l * l);
                features[2].addStart(h * h);
                features[3].addStart(u * u);
            }
        }
        for (std::size_t f = 0; f < 4; ++f)
            features[f].addBlock(e[f]);
    }
    if (!upper)
        features.erase(features.begin() + 3);
    if (!high)
        features.erase(features.begin() + 2);
    if (!(params.lowBandHz > 0))
        features.erase(features.begin() + 1);
    for (Feature& f : features)
        f.finish(frames, hop, window, params);

    const std::size_t hops = features.front().hops();
    // The low band neither confirms nor carries the walk back: under a quiet
    // background its floor lies so low that the slow tail of a sound cut off
    // (through the DC blocker) lasts as speech, and a breath's tail bridges
    // the gap before the word. It takes part in the change point only.
    const bool lowBand = params.lowBandHz > 0;
    const auto any = [&](std::size_t k, double marginDb, double minLevelDbfs) {
        for (std::size_t f = 0; f < features.size(); ++f) {
            if (!(lowBand && f == 1) && features[f].meets(k, marginDb, minLevelDbfs))
                return true;
        }
        return false;
    };
    const auto confirms = [&](std::size_t k) { return any(k, params.highDb, params.minLevelDbfs); };
    const auto rises = [&](std::size_t k) { return any(k, params.lowDb, -HUGE_VAL); };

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
        // low margin.
        std::size_t k = *confirmed;
        while (k > 0 && rises(k - 1))
            --k;
        // From that window's last block, each high band walks back to
        // where its sound began (Feature::onsetBefore): the weak noise of a
        // fricative lifts them by a fraction of a dB for tens of ms. The
        // broadband and low levels do not: a room's rumble swells in them
        // by more than that.
        const auto back = static_cast<std::size_t>(std::llround(params.maxBackMs / params.hopMs));
        const std::size_t limit = k > back ? k - back : 0;
        const std::size_t firstHigh = lowBand ? 2 : 1;
        std::size_t onset = k;
        const auto shortBack = static_cast<std::size_t>(std::llround(params.voicedBackMs / params.hopMs));
        const std::size_t shortLimit = k > shortBack ? k - shortBack : 0;
        for (std::size_t f = 0; f < features.size(); ++f) {
            const bool voiced = f < firstHigh;
            if (const auto j = features[f].onsetBefore(k, voiced ? shortLimit : limit, params.onsetExcess,
                                                       params.onsetCap, voiced ? params.voicedDrop : params.onsetDrop))
                onset = std::min(onset, *j);
        }
        // Every feature may still place it a little earlier by a change point
        // within refineMs before the window: a burst or a voice rising out of
        // a steady background.
        const auto refine = static_cast<std::size_t>(std::llround(params.refineMs / params.hopMs));
        const std::size_t from = onset > refine ? onset - refine : 0;
        for (const Feature& f : features) {
            if (const auto j = f.changePoint(from, k, params.changeExcess, params.changeCap, params.changeEvidence))
                onset = std::min(onset, *j);
        }
        result.onsetFrame = static_cast<long long>(onset) * hop;
    }

    result.speechAtStart =
        (result.onsetFrame && *result.onsetFrame < startFrames) ||
        std::any_of(features.begin(), features.end(), [&](const Feature& f) {
            return &f != &features[1] || !lowBand ? f.startMeets(params.highDb, params.minLevelDbfs) : false;
        });
    return result;
}

} // namespace orvanti
