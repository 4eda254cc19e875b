#include "audio/voicekey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace orvanti {

namespace {

constexpr double fullScaleSquare = 32768.0 * 32768.0;

// The mean square, in sample units, of a level in dBFS.
double power(double dbfs) { return fullScaleSquare * std::pow(10.0, dbfs / 10.0); }
// The power ratio of a margin in dB.
double factor(double db) { return std::pow(10.0, db / 10.0); }

// The coefficients of a second-order section, normalised so that a0 = 1:
// y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2].
struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
};

// Second-order Butterworth high-pass or low-pass at `cutoffHz` (bilinear
// transform, in the audio EQ cookbook's form).
Section butterworth(double cutoffHz, int rate, bool highPass)
{
    const double w0 = 2.0 * std::numbers::pi * cutoffHz / rate;
    // Q = 1/sqrt(2), maximally flat: alpha = sin(w0) / (2 Q).
    const double alpha = std::sin(w0) / std::numbers::sqrt2;
    const double c = std::cos(w0);
    const double a0 = 1.0 + alpha;
    Section s;
    s.b0 = (highPass ? 1.0 + c : 1.0 - c) / 2.0 / a0;
    s.b1 = (highPass ? -(1.0 + c) : 1.0 - c) / a0;
    s.b2 = s.b0;
    s.a1 = -2.0 * c / a0;
    s.a2 = (1.0 - alpha) / a0;
    return s;
}

// Second-order band-pass from `lowHz` to `highHz` (bilinear transform, the
// audio EQ cookbook's form with a peak gain of 0 dB): it falls by 6 dB per
// octave outside them.
Section bandPass(double lowHz, double highHz, int rate)
{
    const double w0 = 2.0 * std::numbers::pi * std::sqrt(lowHz * highHz) / rate;
    const double octaves = std::log2(highHz / lowHz);
    const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / std::sin(w0));
    const double a0 = 1.0 + alpha;
    Section s;
    s.b0 = alpha / a0;
    s.b1 = 0.0;
    s.b2 = -alpha / a0;
    s.a1 = -2.0 * std::cos(w0) / a0;
    s.a2 = (1.0 - alpha) / a0;
    return s;
}

// Four second-order sections run side by side, one per lane, from rest, in
// single precision (GCC's and Clang's vector extension, which the compiler
// maps to SSE): the bands cost about one filter's latency per frame, half
// the time that three double-precision filters took in the same loop.
class FilterBank {
public:
    using Lanes = float __attribute__((vector_size(16)));
    static constexpr std::size_t lanes = 4;

    explicit FilterBank(const Section (&s)[lanes])
    {
        for (std::size_t i = 0; i < lanes; ++i) {
            b0_[i] = static_cast<float>(s[i].b0);
            b1_[i] = static_cast<float>(s[i].b1);
            b2_[i] = static_cast<float>(s[i].b2);
            a1_[i] = static_cast<float>(s[i].a1);
            a2_[i] = static_cast<float>(s[i].a2);
        }
    }
    // One frame in, each lane's output out.
    Lanes operator()(float in)
    {
        const Lanes x = {in, in, in, in};
        // The terms that do not wait on the last output first, so that a
        // frame waits on one multiply and one subtraction.
        const Lanes t = b0_ * x + b1_ * x1_ + b2_ * x2_ - a2_ * y2_;
        const Lanes y = t - a1_ * y1_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Lanes b0_{}, b1_{}, b2_{}, a1_{}, a2_{};
    Lanes x1_{}, x2_{}, y1_{}, y2_{};
};

// When a walk meets a sound of its own (Feature::walk).
struct Separate {
    double spreads;     // its level over the background, in spreads
    std::size_t blocks; // blocks near the background before it
};

// One feature followed through the take: the energy of each hop (block k
// holds frames [k*hop, (k+1)*hop)), from which the power (mean square) of
// the window of `window` blocks that ends with block k (shorter at the
// take's start), its floor, and the power of the take's first startMs.
// Powers stay linear and the thresholds in dB are turned into factors once:
// a logarithm per window would cost more than the filters.
class Feature {
public:
    enum class Role {
        broadband, // confirms; walks back at most voicedBackMs
        low,       // walks back at most voicedBackMs; neither confirms nor ends
        high,      // confirms; walks back at most maxBackMs
    };
    Feature(long long startFrames, Role role) : role_(role), startFrames_(startFrames) {}
    Role role() const { return role_; }

    void reserve(std::size_t blocks) { energy_.reserve(blocks); }
    // The sum of squares of one block's frames.
    void addBlock(float energy) { energy_.push_back(energy); }

    // Once every block is in: the power of the first startMs, the floor
    // (the floorPercentile of the window powers at or above
    // digitalSilenceDbfs; empty when there are none) and the background.
    // `scratch` is a buffer to work in, shared by the features.
    void finish(long long frames, long long hop, std::size_t window, const VoiceKeyParams& params,
                std::vector<float>& scratch)
    {
        // The first startMs in whole blocks (at most half a block more).
        const auto startBlocks = static_cast<std::size_t>(std::max(1LL, (startFrames_ + hop / 2) / hop));
        double startSum = 0;
        for (std::size_t k = 0; k < std::min(startBlocks, energy_.size()); ++k)
            startSum += energy_[k];
        startPower_ = startSum / static_cast<double>(std::max(1LL, std::min(frames, static_cast<long long>(startBlocks) * hop)));
        window_ = window;
        hop_ = hop;
        const double silence = power(params.digitalSilenceDbfs);
        std::vector<float>& signal = scratch;
        signal.clear();
        eachPower([&](std::size_t, double p) {
            if (p >= silence)
                signal.push_back(static_cast<float>(p));
        });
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
        const double below = *floor_ * factor(params.lowDb);
        double n = 0, sum = 0, squares = 0;
        eachPower([&](std::size_t k, double p) {
            if (p >= silence && p < below) {
                const double e = energy_[k];
                n += 1;
                sum += e;
                squares += e * e;
            }
        });
        if (n >= 2) {
            noiseMean_ = sum / n;
            noiseSpread_ = std::sqrt(std::max(0.0, squares / n - noiseMean_ * noiseMean_));
        }
    }

    std::size_t hops() const { return energy_.size(); }
    // Window `k` lies `marginDb` above the floor and at or above `minLevelDbfs`.
    // `marginFactor` and `minPower` as factor() and power() give them.
    bool meets(std::size_t k, double marginFactor, double minPower) const
    {
        if (!floor_)
            return false;
        const double p = windowPower(k);
        return p >= *floor_ * marginFactor && p >= minPower;
    }
    // The take's first startMs as a whole does.
    bool startMeets(double marginFactor, double minPower) const
    {
        return floor_ && startPower_ >= *floor_ * marginFactor && startPower_ >= minPower;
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

    // Where the sound that holds block `from` began (walking towards the
    // take's start) or ends (towards its end), block by block: each block
    // adds (energy - noise mean) / noise spread - excess, at most `cap`, to a
    // sum from `from` on; the result is the block where that sum is
    // greatest. The walk stops once the sum has fallen `drop` below its
    // greatest (a gap of background), at block `limit` (inclusive) or the
    // take's edge, or at a block more than `separate.spreads` above the
    // background once `separate.blocks` blocks within one spread of it have
    // passed: a loud sound after a gap, a breath or a lip noise before the
    // word or a click after it, rather than the word's own weak edge. The
    // blocks walked since the last one near the background are then that
    // sound's fading edge, so the result is where the sum was greatest up to
    // that block. Background adds about -excess per block; a weak sound that
    // lifts the band by half a spread or more adds on. None when the
    // background is unknown or digital silence.
    enum class Towards { start, end };
    std::optional<std::size_t> walk(std::size_t from, std::size_t limit, Towards towards, double excess, double cap,
                                    double drop, const Separate& separate) const
    {
        if (!(noiseMean_ > 0) || !(noiseSpread_ > 0) || from >= energy_.size())
            return std::nullopt;
        limit = towards == Towards::start ? std::min(limit, from) : std::clamp(limit, from, energy_.size() - 1);
        double sum = 0, best = -HUGE_VAL;
        std::size_t at = from, near = 0, atNear = from;
        for (std::size_t j = from;; towards == Towards::start ? --j : ++j) {
            const double z = (energy_[j] - noiseMean_) / noiseSpread_;
            if (z < 1.0) {
                ++near;
            } else if (j != from && z > separate.spreads && near >= separate.blocks) {
                at = atNear;
                break;
            }
            sum += std::min(z - excess, cap);
            if (sum >= best) {
                best = sum;
                at = j;
            }
            if (z < 1.0)
                atNear = at;
            if (sum < best - drop || j == limit)
                break;
        }
        return at;
    }

private:
    // The power of window k, summed afresh.
    double windowPower(std::size_t k) const
    {
        const std::size_t from = k + 1 >= window_ ? k + 1 - window_ : 0;
        double sum = 0;
        for (std::size_t j = from; j <= k; ++j)
            sum += energy_[j];
        return sum / static_cast<double>((k + 1 - from) * static_cast<std::size_t>(hop_));
    }

    // Calls f(k, power of window k) for every window in order, from a
    // running sum that is summed afresh once per window length so that
    // rounding cannot pile up; its residue (about 1e-16 of the largest sums)
    // lies far below digital silence. The powers are not kept: on a long
    // take, fresh memory costs more to touch than the sums do to redo.
    template <class F>
    void eachPower(F f) const
    {
        double sum = 0;
        std::size_t fresh = 0; // blocks until the sum is summed afresh
        for (std::size_t k = 0; k < energy_.size(); ++k) {
            const std::size_t from = k + 1 >= window_ ? k + 1 - window_ : 0;
            if (fresh-- == 0) {
                fresh = window_ - 1;
                sum = 0;
                for (std::size_t j = from; j <= k; ++j)
                    sum += energy_[j];
            } else {
                sum += static_cast<double>(energy_[k]) - (from > 0 ? static_cast<double>(energy_[from - 1]) : 0.0);
            }
            f(k, std::max(0.0, sum) / static_cast<double>((k + 1 - from) * static_cast<std::size_t>(hop_)));
        }
    }

    // Single precision: a take of 10 minutes holds 600 000 blocks per
    // feature, and touching fresh memory costs more than the filters.
    Role role_;
    std::vector<float> energy_; // one per block, sample units squared
    std::size_t window_ = 1;    // blocks per window
    long long hop_ = 1;         // frames per block
    long long startFrames_;
    double startPower_ = 0;
    std::optional<double> floor_;
    double noiseMean_ = 0;   // energy per block
    double noiseSpread_ = 0; // its standard deviation
};

// The key's steps at the take's rate.
struct Steps {
    long long hop = 1;         // frames per block
    std::size_t window = 1;    // blocks per window
    long long startFrames = 1; // the take's start (startMs)
    std::size_t needed = 1;    // confirming windows in a row that make speech (minSpeechMs)
};

Steps stepsAt(int rate, const VoiceKeyParams& params)
{
    const auto toFrames = [rate](double ms) { return std::max(1LL, std::llround(ms * rate / 1000.0)); };
    Steps steps;
    steps.hop = toFrames(params.hopMs);
    steps.window = static_cast<std::size_t>(std::max(1LL, std::llround(params.windowMs / params.hopMs)));
    steps.startFrames = toFrames(params.startMs);
    steps.needed = static_cast<std::size_t>(std::max(1LL, toFrames(params.minSpeechMs) / steps.hop));
    return steps;
}

// A span of `ms` in blocks (hopMs each), rounded.
std::size_t blocksOf(double ms, const VoiceKeyParams& params)
{
    return static_cast<std::size_t>(std::llround(ms / params.hopMs));
}

Separate separationOf(const VoiceKeyParams& params)
{
    return Separate{params.separateSpreads, blocksOf(params.separateGapMs, params)};
}

// A lane of the filter bank: the feature it gives, and whether the take's
// rate allows it to be followed.
struct Lane {
    bool used;
    Feature::Role role;
    Section section;
};

// Features: the broadband level, the low band (voicing, nasal murmur), and
// up to two high bands (the noise of fricatives), each followed when the
// rate allows it.
std::array<Lane, FilterBank::lanes> filterLanes(int rate, const VoiceKeyParams& params)
{
    using Role = Feature::Role;
    const Section lowSection = params.lowBandFromHz > 0 ? bandPass(params.lowBandFromHz, params.lowBandHz, rate)
                                                        : butterworth(params.lowBandHz, rate, false);
    return {{
        {true, Role::broadband, Section{}}, // the section passes the frame as it is
        {params.lowBandHz > 0, Role::low, lowSection},
        {rate > 2.2 * params.highBandHz, Role::high, butterworth(params.highBandHz, rate, true)},
        {rate > 2.2 * params.upperBandHz, Role::high, butterworth(params.upperBandHz, rate, true)},
    }};
}

// Adds each block's energy in every lane of `bank` to `lanes`. Every feature
// starts from the take through a first-order DC blocker: a device's offset
// is not sound, and unlike subtracting the take's mean the blocker keeps
// digital zeros at zero.
void addBlocks(std::span<const std::int16_t> samples, long long hop, float pole, FilterBank& bank,
               std::vector<Feature>& lanes)
{
    const auto frames = static_cast<long long>(samples.size());
    float previousIn = 0, blocked = 0;
    for (long long b = 0; b < frames; b += hop) {
        const long long end = std::min(frames, b + hop);
        FilterBank::Lanes e{};
        for (long long i = b; i < end; ++i) {
            const float in = samples[static_cast<std::size_t>(i)];
            blocked = in - previousIn + pole * blocked;
            previousIn = in;
            const FilterBank::Lanes y = bank(blocked);
            e += y * y;
        }
        for (std::size_t f = 0; f < FilterBank::lanes; ++f)
            lanes[f].addBlock(e[f]);
    }
}

// The features of a take that is not empty, finished (Feature::finish): one
// per lane that is followed.
std::vector<Feature> measureFeatures(std::span<const std::int16_t> samples, int rate, const VoiceKeyParams& params,
                                     const Steps& steps)
{
    const auto frames = static_cast<long long>(samples.size());
    const auto lanes = filterLanes(rate, params);
    // A lane not followed runs the pass-through section and is dropped after.
    Section sections[FilterBank::lanes];
    std::vector<Feature> all;
    const std::size_t blocks = static_cast<std::size_t>((frames + steps.hop - 1) / steps.hop);
    for (std::size_t i = 0; i < FilterBank::lanes; ++i) {
        sections[i] = lanes[i].used ? lanes[i].section : Section{};
        all.emplace_back(steps.startFrames, lanes[i].role);
        all.back().reserve(lanes[i].used ? blocks : 0);
    }
    FilterBank bank(sections);
    const auto pole = static_cast<float>(std::exp(-2.0 * std::numbers::pi * params.dcBlockHz / rate));
    addBlocks(samples, steps.hop, pole, bank, all);
    std::vector<Feature> features;
    for (std::size_t i = 0; i < FilterBank::lanes; ++i) {
        if (lanes[i].used)
            features.push_back(std::move(all[i]));
    }
    std::vector<float> scratch;
    scratch.reserve(blocks);
    for (Feature& f : features)
        f.finish(frames, steps.hop, steps.window, params, scratch);
    return features;
}

// Whether a window holds speech. The low band neither confirms nor carries
// the walk back: under a quiet background its floor lies so low that the
// slow tail of a sound cut off (through the DC blocker) lasts as speech, and
// a breath's tail bridges the gap before the word. It takes part only in
// the walk back over the background (at most voicedBackMs) and in the
// change point.
class Judge {
public:
    Judge(const std::vector<Feature>& features, const VoiceKeyParams& params)
        : features_(features), high_(factor(params.highDb)), low_(factor(params.lowDb)),
          minPower_(power(params.minLevelDbfs))
    {
    }
    // Above the high margin and the level floor.
    bool confirms(std::size_t k) const { return any(k, high_, minPower_); }
    // Above the low margin.
    bool rises(std::size_t k) const { return any(k, low_, 0.0); }
    // The take's start confirms (Feature::startMeets).
    bool startConfirms() const
    {
        return std::any_of(features_.begin(), features_.end(), [&](const Feature& f) {
            return f.role() != Feature::Role::low && f.startMeets(high_, minPower_);
        });
    }

private:
    bool any(std::size_t k, double marginFactor, double minPower) const
    {
        return std::any_of(features_.begin(), features_.end(), [&](const Feature& f) {
            return f.role() != Feature::Role::low && f.meets(k, marginFactor, minPower);
        });
    }

    const std::vector<Feature>& features_;
    double high_, low_, minPower_;
};

// The first window of the first unbroken run of `needed` confirming windows.
std::optional<std::size_t> firstConfirmedRun(const Judge& judge, std::size_t hops, std::size_t needed)
{
    std::size_t run = 0;
    for (std::size_t k = 0; k < hops; ++k) {
        run = judge.confirms(k) ? run + 1 : 0;
        if (run == needed)
            return k + 1 - needed;
    }
    return std::nullopt;
}

// The block where the speech confirmed from window `confirmed` began.
std::size_t onsetBlock(const std::vector<Feature>& features, const Judge& judge, std::size_t confirmed,
                       const VoiceKeyParams& params)
{
    // Back to the earliest window of the stretch that stays above the low
    // margin.
    std::size_t k = confirmed;
    while (k > 0 && judge.rises(k - 1))
        --k;
    // From that window's last block, each high band walks back to where its
    // sound began (Feature::walk): the weak noise of a fricative lifts them
    // by a fraction of a dB for tens of ms. The broadband and low levels do
    // not: a room's rumble swells in them by more than that.
    const std::size_t back = blocksOf(params.maxBackMs, params);
    const std::size_t limit = k > back ? k - back : 0;
    const Separate separate = separationOf(params);
    std::size_t onset = k;
    const std::size_t shortBack = blocksOf(params.voicedBackMs, params);
    const std::size_t shortLimit = k > shortBack ? k - shortBack : 0;
    for (const Feature& f : features) {
        const bool voiced = f.role() != Feature::Role::high;
        if (const auto j = f.walk(k, voiced ? shortLimit : limit, Feature::Towards::start, params.onsetExcess,
                                  params.onsetCap, voiced ? params.voicedDrop : params.onsetDrop, separate))
            onset = std::min(onset, *j);
    }
    // Every feature may still place it a little earlier by a change point
    // within refineMs before the window: a burst or a voice rising out of a
    // steady background.
    const std::size_t refine = blocksOf(params.refineMs, params);
    const std::size_t from = onset > refine ? onset - refine : 0;
    for (const Feature& f : features) {
        if (const auto j = f.changePoint(from, k, params.changeExcess, params.changeCap, params.changeEvidence))
            onset = std::min(onset, *j);
    }
    return onset;
}

// The last window of speech. After the confirming run (from `confirmed`,
// `needed` long), every later run of rising windows (the low margin) is
// speech when it begins within endBridgeMs of the speech before it (the
// decay of the last vowel, the burst of a final stop after its closure), or
// when it holds `needed` confirming windows (a word after a pause); a
// shorter sound further away is a click or a knock after the answer.
std::size_t lastSpeechWindow(const Judge& judge, std::size_t hops, std::size_t confirmed, std::size_t needed,
                             const VoiceKeyParams& params)
{
    const std::size_t bridge = blocksOf(params.endBridgeMs, params);
    std::size_t lastSpeech = confirmed + needed - 1;
    std::size_t runStart = 0, rising = 0, confirming = 0, longest = 0;
    for (std::size_t j = confirmed + needed; j <= hops; ++j) {
        if (j < hops && judge.rises(j)) {
            if (rising++ == 0)
                runStart = j;
            confirming = judge.confirms(j) ? confirming + 1 : 0;
            longest = std::max(longest, confirming);
            continue;
        }
        if (rising > 0 && (runStart <= lastSpeech + bridge || longest >= needed))
            lastSpeech = j - 1;
        rising = confirming = longest = 0;
    }
    return lastSpeech;
}

// The last frame of speech in a take `frames` long whose last window of
// speech is `lastSpeech`. That window ends with its block; the sound's last
// block lies within it. From that window's first block, each feature that
// confirms walks forward over the background (Feature::walk); the latest
// end wins.
long long endFrame(const std::vector<Feature>& features, std::size_t lastSpeech, const Steps& steps, long long frames,
                   const VoiceKeyParams& params)
{
    const std::size_t endFrom = lastSpeech + 1 >= steps.window ? lastSpeech + 1 - steps.window : 0;
    const std::size_t back = blocksOf(params.maxBackMs, params);
    const Separate separate = separationOf(params);
    std::size_t end = endFrom;
    for (const Feature& f : features) {
        if (f.role() == Feature::Role::low)
            continue;
        if (const auto j = f.walk(endFrom, endFrom + back, Feature::Towards::end, params.onsetExcess,
                                  params.onsetCap, params.onsetDrop, separate))
            end = std::max(end, *j);
    }
    return std::min(frames, static_cast<long long>(end + 1) * steps.hop) - 1;
}

} // namespace

VoiceOnset findVoiceOnset(std::span<const std::int16_t> samples, int rate, const VoiceKeyParams& params)
{
    VoiceOnset result;
    const auto frames = static_cast<long long>(samples.size());
    if (frames == 0 || rate <= 0)
        return result;
    const Steps steps = stepsAt(rate, params);
    const std::vector<Feature> features = measureFeatures(samples, rate, params, steps);
    const Judge judge(features, params);
    const std::size_t hops = features.front().hops();
    if (const auto confirmed = firstConfirmedRun(judge, hops, steps.needed)) {
        result.onsetFrame = static_cast<long long>(onsetBlock(features, judge, *confirmed, params)) * steps.hop;
        const std::size_t last = lastSpeechWindow(judge, hops, *confirmed, steps.needed, params);
        result.endFrame = endFrame(features, last, steps, frames, params);
    }
    result.speechAtStart = (result.onsetFrame && *result.onsetFrame < steps.startFrames) || judge.startConfirms();
    return result;
}

} // namespace orvanti
