// The voice key on synthetic takes at 22050 Hz whose onset and end are known
// by construction: silence, noise, a vowel-like harmonic sound, a
// fricative-like high-band noise, a click.
#include "audio/voicekey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orvanti {
namespace {

constexpr int rate = 22050;

long long frameAt(double ms) { return std::llround(ms * rate / 1000.0); }
double msOf(long long frame) { return 1000.0 * static_cast<double>(frame) / rate; }
double rmsOf(double dbfs) { return 32768.0 * std::pow(10.0, dbfs / 20.0); }

// A take as a sum of sounds, in doubles until it is rounded to 16 bits.
struct Signal {
    std::vector<double> x = std::vector<double>(static_cast<std::size_t>(frameAt(1500)), 0.0);
    std::mt19937 rng{20260115};

    // White noise of `dbfs` RMS over the whole take.
    Signal& noise(double dbfs)
    {
        std::normal_distribution<double> n(0.0, rmsOf(dbfs));
        for (double& v : x)
            v += n(rng);
        return *this;
    }
    // A sine of `dbfs` RMS over the whole take (mains hum).
    Signal& hum(double freq, double dbfs)
    {
        const double peak = rmsOf(dbfs) * std::numbers::sqrt2;
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += peak * std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / rate);
        return *this;
    }
    // A vowel-like sound from `fromMs` to `toMs`: the harmonics of 120 Hz up
    // to 3 kHz with amplitudes falling as 1/k, of `dbfs` RMS, rising over
    // 5 ms (raised cosine) from its first frame.
    Signal& vowel(double fromMs, double toMs, double dbfs)
    {
        std::vector<double> s(static_cast<std::size_t>(frameAt(toMs) - frameAt(fromMs)));
        for (std::size_t i = 0; i < s.size(); ++i)
            for (int k = 1; k * 120 <= 3000; ++k)
                s[i] += std::sin(2.0 * std::numbers::pi * 120.0 * k * static_cast<double>(i) / rate) / k;
        return place(s, fromMs, dbfs);
    }
    // A fricative-like sound from `fromMs` to `toMs`: white noise through a
    // third difference (18 dB per octave up to a quarter of the rate, its
    // power mostly above 4 kHz), of `dbfs` RMS.
    Signal& fricative(double fromMs, double toMs, double dbfs)
    {
        std::normal_distribution<double> n(0.0, 1.0);
        std::vector<double> w(static_cast<std::size_t>(frameAt(toMs) - frameAt(fromMs)) + 3);
        for (double& v : w)
            v = n(rng);
        std::vector<double> s(w.size() - 3);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = w[i + 3] - 3 * w[i + 2] + 3 * w[i + 1] - w[i];
        return place(s, fromMs, dbfs);
    }
    // A breath or a lip noise: white noise through a first-order 500 Hz
    // low-pass from `fromMs` to `toMs`, of `dbfs` RMS, under a raised-cosine
    // envelope over its whole length.
    Signal& puff(double fromMs, double toMs, double dbfs)
    {
        std::normal_distribution<double> n(0.0, 1.0);
        std::vector<double> s(static_cast<std::size_t>(frameAt(toMs) - frameAt(fromMs)));
        const double a = std::exp(-2.0 * std::numbers::pi * 500.0 / rate);
        double y = 0, sum = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            y = (1 - a) * n(rng) + a * y;
            const double phase = static_cast<double>(i) / static_cast<double>(s.size());
            s[i] = y * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase));
            sum += s[i] * s[i];
        }
        const double gain = rmsOf(dbfs) / std::sqrt(sum / static_cast<double>(s.size()));
        for (std::size_t i = 0; i < s.size(); ++i)
            x[static_cast<std::size_t>(frameAt(fromMs)) + i] += gain * s[i];
        return *this;
    }
    // Digital zeros from `fromMs` to `toMs`, as a device delivers before its first block.
    Signal& zeros(double fromMs, double toMs)
    {
        std::fill(x.begin() + frameAt(fromMs), x.begin() + frameAt(toMs), 0.0);
        return *this;
    }
    // A click: 1 ms of a decaying 2 kHz burst peaking at `peakDbfs`.
    Signal& click(double atMs, double peakDbfs)
    {
        const long long at = frameAt(atMs);
        for (long long i = 0; i < frameAt(1); ++i)
            x[static_cast<std::size_t>(at + i)] += rmsOf(peakDbfs) * std::exp(-static_cast<double>(i) / 8.0) *
                                                   std::cos(2.0 * std::numbers::pi * 2000.0 * static_cast<double>(i) / rate);
        return *this;
    }

    std::vector<std::int16_t> take() const
    {
        std::vector<std::int16_t> out(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(std::lround(x[i]), -32768L, 32767L));
        return out;
    }

private:
    // Adds `s`, scaled to `dbfs` RMS, from `fromMs`, with a 5 ms raised-cosine
    // rise and fall (a voice fades out: a sound cut off by a step leaves the
    // DC blocker's tail, the README's limits).
    Signal& place(const std::vector<double>& s, double fromMs, double dbfs)
    {
        double sum = 0;
        for (double v : s)
            sum += v * v;
        const double gain = rmsOf(dbfs) / std::sqrt(sum / static_cast<double>(s.size()));
        const auto rise = static_cast<double>(frameAt(5));
        const long long at = frameAt(fromMs);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i);
            const double left = static_cast<double>(s.size()) - t;
            const double env = t < rise    ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / rise)
                               : left < rise ? 0.5 - 0.5 * std::cos(std::numbers::pi * left / rise)
                                             : 1.0;
            x[static_cast<std::size_t>(at) + i] += gain * env * s[i];
        }
        return *this;
    }
};

struct Case {
    const char* name;
    std::function<Signal()> make;
    std::optional<double> onsetMs; // the truth; empty: no onset
    bool speechAtStart;
    std::optional<double> endMs = std::nullopt; // where the last sound stops; empty: not checked
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Within this of the truth, ms: the hop (1 ms) plus the 5 ms rise.
constexpr double toleranceMs = 5.0;
// The end within this, ms: a 120 Hz vowel faded out over 5 ms still leaves
// the DC blocker a tail of some 20 ms above a background 40 dB below it.
constexpr double endToleranceMs = 25.0;

class VoiceKey : public ::testing::TestWithParam<Case> {};

TEST_P(VoiceKey, FindsTheOnsetWhereItWasPut)
{
    const Case& c = GetParam();
    const std::vector<std::int16_t> take = c.make().take();
    const VoiceOnset found = findVoiceOnset(take, rate);
    if (c.onsetMs) {
        ASSERT_TRUE(found.onsetFrame.has_value()) << "no onset found; it is at " << *c.onsetMs << " ms";
        EXPECT_NEAR(msOf(*found.onsetFrame), *c.onsetMs, toleranceMs)
            << "found at frame " << *found.onsetFrame << ", truth at frame " << frameAt(*c.onsetMs);
    } else {
        EXPECT_FALSE(found.onsetFrame.has_value())
            << "an onset was found at " << msOf(found.onsetFrame.value_or(0)) << " ms in a take without speech";
    }
    EXPECT_EQ(found.speechAtStart, c.speechAtStart);
    EXPECT_EQ(found.endFrame.has_value(), found.onsetFrame.has_value());
    if (c.endMs && found.endFrame) {
        // The last frame of speech is the one before endMs.
        EXPECT_NEAR(msOf(*found.endFrame + 1), *c.endMs, endToleranceMs)
            << "end found at frame " << *found.endFrame << ", the sound stops before frame " << frameAt(*c.endMs);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Takes, VoiceKey,
    ::testing::Values(
        Case{"digital_silence", [] { return Signal(); }, std::nullopt, false},
        Case{"noise_only", [] { return std::move(Signal().noise(-45)); }, std::nullopt, false},
        Case{"vowel_after_silence", [] { return std::move(Signal().noise(-60).vowel(400, 800, -20)); }, 400.0, false,
             800.0},
        // The noise begins after 300 ms of digital zeros: it is the floor, not the onset.
        Case{"zeros_then_noise_then_vowel",
             [] { return std::move(Signal().noise(-45).vowel(800, 1100, -20).zeros(0, 300)); }, 800.0, false, 1100.0},
        // Quiet, and alone: no vowel after it to be confirmed by.
        Case{"fricative_after_silence", [] { return std::move(Signal().noise(-60).fricative(400, 600, -42)); }, 400.0,
             false, 600.0},
        // Mains hum 10 dB louder than the fricative hides it from the
        // broadband level; the high band finds it before the vowel.
        Case{"fricative_under_hum_then_vowel",
             [] { return std::move(Signal().noise(-70).hum(100, -35).fricative(400, 520, -45).vowel(520, 900, -20)); },
             400.0, false, 900.0},
        Case{"speech_from_frame_0", [] { return std::move(Signal().noise(-60).vowel(0, 500, -20)); }, 0.0, true, 500.0},
        Case{"speech_at_30_ms", [] { return std::move(Signal().noise(-60).vowel(30, 500, -20)); }, 30.0, true, 500.0},
        // 20 ms of an answer begun before the take: too short to confirm by
        // itself, yet speech at start; the onset is the next word's.
        Case{"end_of_earlier_speech_then_word",
             [] { return std::move(Signal().noise(-60).vowel(0, 20, -20).vowel(600, 900, -20)); }, 600.0, true, 900.0},
        Case{"click", [] { return std::move(Signal().noise(-60).click(500, -6)); }, std::nullopt, false},
        // A click 300 ms after the answer (a knock, the mouse) is not its end.
        Case{"vowel_then_click", [] { return std::move(Signal().noise(-45).vowel(400, 700, -20).click(1000, -6)); },
             400.0, false, 700.0},
        // A second word after a pause of 400 ms is still the answer.
        Case{"two_words_apart", [] { return std::move(Signal().noise(-60).vowel(300, 500, -20).vowel(900, 1200, -20)); },
             300.0, false, 1200.0},
        // A final fricative after its vowel ends the answer.
        Case{"vowel_then_fricative",
             [] { return std::move(Signal().noise(-45).vowel(400, 700, -20).fricative(700, 850, -35)); }, 400.0, false,
             850.0},
        // A breath 20-45 ms before the word is not its onset, whether the
        // word begins with a fricative or a vowel.
        Case{"breath_then_fricative",
             [] {
                 return std::move(
                     Signal().noise(-60).puff(355, 380, -34).fricative(400, 520, -42).vowel(520, 800, -20));
             },
             400.0, false, 800.0},
        Case{"breath_then_vowel",
             [] { return std::move(Signal().noise(-60).puff(355, 380, -34).vowel(400, 800, -20)); }, 400.0, false,
             800.0},
        // Speech that runs to the take's end ends at its last frame.
        Case{"speech_to_the_end", [] { return std::move(Signal().noise(-60).vowel(900, 1500, -20)); }, 900.0, false,
             1500.0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
