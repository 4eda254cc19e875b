/*
 * Synthesizes spoken words with espeak-ng and turns each into a noisy source whose first and last
 * word frames are known, as ground truth for measuring onset detection. makeSource measures the
 * word while it is still noiseless, shifts both marks by the silence put in front, then adds
 * seeded noise and writes the result as a WAV file. Once such a source has been played and
 * recorded, sourceLag finds how far it is shifted in the take. Adding that lag to the source's
 * wordOnset gives the true onset in the take, which errorMs can compare with a detected frame.
 */
#include "support/voicekeycorpus.h"

#include "audio/wavfile.h"
#include "support/soundpath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace orvanti::voicekeycorpus {

namespace {

long long framesOf(double ms) { return std::llround(ms * rate / 1000.0); }

// The array takes its size from the rows, so adding a word needs no count changed. It has static
// storage, so the span words() returns stays valid for the whole run.
constexpr std::array table{
    Word{"sun", "en", "sun", Initial::fricative},
    Word{"shoe", "en", "shoe", Initial::fricative},
    Word{"fish", "en", "fish", Initial::fricative},
    Word{"house", "en", "house", Initial::fricative},
    Word{"moon", "en", "moon", Initial::nasal},
    Word{"nose", "en", "nose", Initial::nasal},
    Word{"apple", "en", "apple", Initial::vowel},
    Word{"egg", "en", "egg", Initial::vowel},
    Word{"orange", "en", "orange", Initial::vowel},
    Word{"cat", "en", "cat", Initial::stop},
    Word{"dog", "en", "dog", Initial::stop},
    Word{"ball", "en", "ball", Initial::stop},
    Word{"书", "cmn", "shu1 书", Initial::fricative},
    Word{"三", "cmn", "san1 三", Initial::fricative},
    Word{"花", "cmn", "hua1 花", Initial::fricative},
    Word{"西瓜", "cmn", "xi1gua1 西瓜", Initial::fricative},
    Word{"飞机", "cmn", "fei1ji1 飞机", Initial::fricative},
    Word{"猫", "cmn", "mao1 猫", Initial::nasal},
    Word{"牛", "cmn", "niu2 牛", Initial::nasal},
    Word{"鹅", "cmn", "e2 鹅", Initial::vowel},
    Word{"耳朵", "cmn", "er3duo 耳朵", Initial::vowel},
    Word{"鱼", "cmn", "yu2 鱼", Initial::vowel},
    Word{"杯子", "cmn", "bei1zi 杯子", Initial::stop},
    Word{"狗", "cmn", "gou3 狗", Initial::stop},
};

// The RMS of frames [a, b) of `s`, as a share of full scale.
double rms(std::span<const std::int16_t> s, std::size_t a, std::size_t b)
{
    // Squares are summed as double, since a sum of 16-bit squares soon exceeds an int.
    double sum = 0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) / 32768.0 : 0.0;
}

// The start of the loudest `length` frames of s[from, to).
std::size_t loudest(std::span<const std::int16_t> s, std::size_t from, std::size_t to, std::size_t length)
{
    // A running sum: each step adds the newest square and drops the one that leaves, so the search
    // is linear in the range. With from = 0 and length = 3, the first full window is complete at i
    // = 2 and starts at 0; at i = 3, s[0] drops out. Ties keep the earliest window, and a range
    // shorter than `length` yields `from`.
    double sum = 0, best = -1;
    std::size_t at = from;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= from + length)
            sum -= static_cast<double>(s[i - length]) * s[i - length];
        if (i + 1 >= from + length && sum > best) {
            best = sum;
            at = i + 1 - length;
        }
    }
    return at;
}

} // namespace

const char* initialName(Initial initial)
{
    switch (initial) {
    case Initial::fricative: return "fricative";
    case Initial::nasal: return "nasal";
    case Initial::vowel: return "vowel";
    case Initial::stop: return "stop";
    }
    return "?";
}

std::span<const Word> words() { return table; }

// The threshold lies 40 dB below the loudest 10 ms, a factor of 0.01, so it follows the word's own
// level. The 1 ms window moves one frame at a time, and the result is its first frame, not its
// middle. A clip under 10 ms gives 0.
long long cleanOnset(std::span<const std::int16_t> clean)
{
    const auto window = static_cast<std::size_t>(framesOf(10));
    const auto step = static_cast<std::size_t>(framesOf(1));
    if (clean.size() < window)
        return 0;
    const std::size_t at = loudest(clean, 0, clean.size(), window);
    const double threshold = rms(clean, at, at + window) * std::pow(10.0, -40.0 / 20.0);
    for (std::size_t t = 0; t + step <= clean.size(); ++t) {
        if (rms(clean, t, t + step) >= threshold)
            return static_cast<long long>(t);
    }
    return 0;
}

// Mirrors cleanOnset from the back with the same threshold. `t` is one past the window, so t - 1
// is the last frame of the word, inclusive; an empty clip gives -1.
long long cleanEnd(std::span<const std::int16_t> clean)
{
    const auto window = static_cast<std::size_t>(framesOf(10));
    const auto step = static_cast<std::size_t>(framesOf(1));
    if (clean.size() < window)
        return static_cast<long long>(clean.size()) - 1;
    const std::size_t at = loudest(clean, 0, clean.size(), window);
    const double threshold = rms(clean, at, at + window) * std::pow(10.0, -40.0 / 20.0);
    for (std::size_t t = clean.size(); t >= step; --t) {
        if (rms(clean, t - step, t) >= threshold)
            return static_cast<long long>(t) - 1;
    }
    return static_cast<long long>(clean.size()) - 1;
}

// `seed` picks both the noise and the file names, so two words made in one directory need
// different seeds or the second overwrites the first.
Result<Source> makeSource(const Word& word, const std::string& dir, unsigned seed)
{
    const std::string cleanFile = dir + "/clean-" + std::to_string(seed) + ".wav";
    soundpath::Child speak =
        soundpath::Child::spawn({"espeak-ng", "-v", word.voice, "-w", cleanFile, word.text});
    // A program that could not be started also ends here, because wait() then returns -1.
    if (const int rc = speak.wait(); rc != 0) {
        return Result<Source>::fail(QStringLiteral("espeak-ng -v %1 -w %2 \"%3\" exited with %4")
                                        .arg(QString::fromUtf8(word.voice), QString::fromStdString(cleanFile),
                                             QString::fromUtf8(word.text))
                                        .arg(rc));
    }
    auto read = readWav(QString::fromStdString(cleanFile));
    if (!read)
        return Result<Source>::fail(read.error());
    Take clean = std::move(read).value();
    if (clean.rate != rate || clean.channels != 1 || clean.samples.empty()) {
        return Result<Source>::fail(QStringLiteral("espeak-ng wrote %1: %2 channels at %3 Hz, %4 frames; "
                                                   "a word is mono at %5 Hz")
                                        .arg(QString::fromStdString(cleanFile))
                                        .arg(clean.channels)
                                        .arg(clean.rate)
                                        .arg(clean.frames())
                                        .arg(rate));
    }

    Source source;
    source.clean = std::move(clean.samples);
    const long long lead = framesOf(leadMs);
    // Measured before the noise goes in, which could otherwise reach the threshold ahead of the
    // word. Both marks count from the start of the mixed signal, hence the added lead.
    source.wordOnset = lead + cleanOnset(source.clean);
    source.wordEnd = lead + cleanEnd(source.clean);
    std::vector<double> mixed(static_cast<std::size_t>(lead + framesOf(tailMs)) + source.clean.size(), 0.0);
    for (std::size_t i = 0; i < source.clean.size(); ++i)
        mixed[static_cast<std::size_t>(lead) + i] = source.clean[i];
    std::mt19937 rng(seed);
    // With a mean of zero, the standard deviation is the RMS level, so noiseDbfs converts directly
    // to sample units.
    std::normal_distribution<double> noise(0.0, 32768.0 * std::pow(10.0, noiseDbfs / 20.0));
    source.mixed.resize(mixed.size());
    // The noise also covers the lead and the tail. The sum is clamped before narrowing because a
    // loud sample plus noise can leave the 16-bit range.
    for (std::size_t i = 0; i < mixed.size(); ++i)
        source.mixed[i] = static_cast<std::int16_t>(std::clamp(std::lround(mixed[i] + noise(rng)), -32768L, 32767L));

    source.file = dir + "/source-" + std::to_string(seed) + ".wav";
    if (auto saved = saveWavAtomic(QString::fromStdString(source.file), source.mixed, rate); !saved)
        return Result<Source>::fail(saved.error());
    return Result<Source>::ok(std::move(source));
}

// Slides the source's loudest 200 ms along the take and returns the shift with the highest
// normalized correlation: source frame i lies at take frame i + lag. Only shifts of zero or more
// are tried, so the take must not begin later than the source.
Result<long long> sourceLag(std::span<const std::int16_t> take, std::span<const std::int16_t> source)
{
    const auto length = static_cast<std::size_t>(framesOf(200));
    if (source.size() < length || take.size() < length)
        return Result<long long>::fail(QStringLiteral("the take or the source is shorter than 200 ms"));
    const std::size_t a = loudest(source, 0, source.size(), length);
    if (take.size() < a + length)
        return Result<long long>::fail(QStringLiteral("the take is too short to hold the source's loudest 200 ms"));
    // Counts the shifts that keep the window inside the take: 10 frames with a = 3 and length = 4
    // leave 4, lags 0 to 3.
    const std::size_t lags = take.size() - a - length + 1;

    double templateEnergy = 0;
    for (std::size_t i = 0; i < length; ++i)
        templateEnergy += static_cast<double>(source[a + i]) * source[a + i];
    // The energy of take[lag + a, lag + a + length), kept running.
    double takeEnergy = 0;
    for (std::size_t i = 0; i < length; ++i)
        takeEnergy += static_cast<double>(take[a + i]) * take[a + i];
    double best = -2;
    std::size_t bestLag = 0;
    for (std::size_t lag = 0; lag < lags; ++lag) {
        // Moves the window one frame on; the squares are whole numbers small enough for double to
        // hold exactly, so the running sum does not drift.
        if (lag > 0) {
            const double out = take[lag - 1 + a], in = take[lag + a + length - 1];
            takeEnergy += in * in - out * out;
        }
        double dot = 0;
        const std::int16_t* t = take.data() + lag + a;
        const std::int16_t* s = source.data() + a;
        for (std::size_t i = 0; i < length; ++i)
            dot += static_cast<double>(t[i]) * s[i];
        // Dividing by both energies makes the score independent of playback level. The floor of 1
        // avoids dividing by zero where the take is digitally silent.
        const double norm = std::sqrt(std::max(takeEnergy, 1.0) * templateEnergy);
        if (dot / norm > best) {
            best = dot / norm;
            bestLag = lag;
        }
    }
    // The best shift always exists, even in a take without the word, so a weak peak is reported as
    // a failure.
    if (best < 0.5) {
        return Result<long long>::fail(
            QStringLiteral("the source's loudest 200 ms correlate at most %1 with the take: the word is not in it")
                .arg(best, 0, 'f', 2));
    }
    return Result<long long>::ok(static_cast<long long>(bestLag));
}

// The distance has no sign: a detection 5 ms early and one 5 ms late both give 5.
double errorMs(long long foundFrame, long long trueFrame)
{
    return 1000.0 * static_cast<double>(std::llabs(foundFrame - trueFrame)) / rate;
}

} // namespace orvanti::voicekeycorpus
