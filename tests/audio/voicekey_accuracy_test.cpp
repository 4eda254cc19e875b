// The voice key on the real sound path: each word of the table
// (support/voicekeycorpus.h), spoken by espeak-ng after 400 ms of silence in
// white noise at -45 dBFS, is played into the headless PulseAudio server's
// default source while the session's rec action records a 3 s take. The
// onset found in the saved take is held against the truth: where
// cross-correlation places the source in the take plus the word's own onset
// in the clean recording. The end found is held against the word's own end
// in the clean recording, placed the same way. The bounds are generous; the
// figures themselves are the benchmark row's (bench/audio/voicekey_rows).
#include "audio/voicekey.h"
#include "support/voicekeycorpus.h"
#include "support/voicekeytake.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace orvanti::voicekeycorpus {
namespace {

// A found onset may lie this far from the truth, ms. The goal (median 10 ms,
// 95th percentile 30 ms) is the benchmark's to report, not a test's.
constexpr double boundMs = 80.0;
// A found end may lie this far from the truth, ms: espeak-ng's words fade
// out into the noise, and a final stop's burst comes after its closure.
constexpr double endBoundMs = 80.0;

double msOf(long long frames) { return 1000.0 * static_cast<double>(frames) / rate; }

struct Line {
    std::string label;
    const char* initial;
    double trueMs;
    double foundMs; // NAN when nothing was found
    double trueEndMs;
    double foundEndMs; // NAN when nothing was found
};

class WordTable : public ::testing::TestWithParam<std::size_t> {
protected:
    // The table of the words this process ran.
    static void TearDownTestSuite()
    {
        // The word last: its Han characters would upset a padded column.
        std::printf("\n%-10s %9s %9s %8s %9s %9s %8s  %s\n", "initial", "true ms", "found ms", "error", "true end",
                    "found end", "error", "word");
        for (const Line& l : lines)
            std::printf("%-10s %9.1f %9.1f %+8.1f %9.1f %9.1f %+8.1f  %s\n", l.initial, l.trueMs, l.foundMs,
                        l.foundMs - l.trueMs, l.trueEndMs, l.foundEndMs, l.foundEndMs - l.trueEndMs, l.label.c_str());
        lines.clear();
    }
    static inline std::vector<Line> lines;
};

TEST_P(WordTable, OnsetAndEndLieNearTheTruth)
{
    const Word& word = words()[GetParam()];
    WordRecorder recorder;
    auto source = makeSource(word, recorder.dir(), static_cast<unsigned>(GetParam()) + 1);
    ASSERT_TRUE(source.isOk()) << source.error().toStdString();
    auto taken = recorder.record(source.value());
    ASSERT_TRUE(taken.isOk()) << taken.error().toStdString();
    const WordTake& t = taken.value();

    const VoiceOnset found = findVoiceOnset(t.take, rate);
    lines.push_back({word.label, initialName(word.initial), msOf(t.trueOnset),
                     found.onsetFrame ? msOf(*found.onsetFrame) : NAN, msOf(t.trueEnd),
                     found.endFrame ? msOf(*found.endFrame) : NAN});
    ASSERT_TRUE(found.onsetFrame.has_value())
        << word.label << ": no onset found; the word starts at " << msOf(t.trueOnset) << " ms (frame "
        << t.trueOnset << ")";
    EXPECT_LE(std::abs(msOf(*found.onsetFrame - t.trueOnset)), boundMs)
        << word.label << ": found at " << msOf(*found.onsetFrame) << " ms (frame " << *found.onsetFrame
        << "), the word starts at " << msOf(t.trueOnset) << " ms (frame " << t.trueOnset << ")";
    ASSERT_TRUE(found.endFrame.has_value()) << word.label << ": an onset without an end";
    EXPECT_LE(std::abs(msOf(*found.endFrame - t.trueEnd)), endBoundMs)
        << word.label << ": end found at " << msOf(*found.endFrame) << " ms (frame " << *found.endFrame
        << "), the word ends at " << msOf(t.trueEnd) << " ms (frame " << t.trueEnd << ")";
    // What the session found and journaled is this onset.
    ASSERT_TRUE(t.sessionOnsetMs.has_value()) << word.label;
    EXPECT_NEAR(*t.sessionOnsetMs, msOf(*found.onsetFrame), 1e-6) << word.label;
    // The take opens with the wait before the source, then its 400 ms lead.
    EXPECT_FALSE(found.speechAtStart) << word.label << ": speech at start, yet the word starts at "
                                      << msOf(t.trueOnset) << " ms";
}

// A click's windows shift the take's background a little, so the onset and
// the end may move by a ms or two with it, ms.
constexpr double clickShiftMs = 3.0;

// Offline, straight through the detector: a click 250 ms after the word (a
// knock, the mouse) is not taken for its end.
TEST_P(WordTable, AClickAfterTheWordIsNotItsEnd)
{
    const Word& word = words()[GetParam()];
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    auto source = makeSource(word, dir.path().toStdString(), static_cast<unsigned>(GetParam()) + 1);
    ASSERT_TRUE(source.isOk()) << source.error().toStdString();
    std::vector<std::int16_t> take = source.value().mixed;
    const long long wordEnd = source.value().wordEnd;
    const auto click = static_cast<std::size_t>(wordEnd + std::llround(0.25 * rate));
    ASSERT_LT(click + 22, take.size()) << word.label << ": the source is too short for the click";
    for (std::size_t i = 0; i < 22; ++i) {
        // 1 ms of a decaying 2 kHz burst peaking at -6 dBFS.
        const double v = 16422.0 * std::exp(-static_cast<double>(i) / 8.0) *
                         std::cos(2.0 * std::numbers::pi * 2000.0 * static_cast<double>(i) / rate);
        take[click + i] = static_cast<std::int16_t>(std::clamp(std::lround(take[click + i] + v), -32768L, 32767L));
    }
    const VoiceOnset clean = findVoiceOnset(source.value().mixed, rate);
    const VoiceOnset clicked = findVoiceOnset(take, rate);
    ASSERT_TRUE(clean.endFrame && clicked.endFrame) << word.label << ": no end found";
    ASSERT_TRUE(clean.onsetFrame && clicked.onsetFrame) << word.label << ": no onset found";
    EXPECT_LE(std::abs(msOf(*clicked.onsetFrame - *clean.onsetFrame)), clickShiftMs)
        << word.label << ": the onset moved from " << msOf(*clean.onsetFrame) << " ms to "
        << msOf(*clicked.onsetFrame) << " ms with a click after the word";
    EXPECT_LE(std::abs(msOf(*clicked.endFrame - *clean.endFrame)), clickShiftMs)
        << word.label << ": the end moved from " << msOf(*clean.endFrame) << " ms to " << msOf(*clicked.endFrame)
        << " ms with a click at " << msOf(static_cast<long long>(click)) << " ms";
    EXPECT_LE(std::abs(msOf(*clean.endFrame - wordEnd)), endBoundMs)
        << word.label << ": end found at " << msOf(*clean.endFrame) << " ms, the word ends at " << msOf(wordEnd)
        << " ms";
}

std::string nameOf(std::size_t i)
{
    const Word& w = words()[i];
    std::string label = w.label;
    label = label.substr(0, label.find(' '));
    return std::string(w.voice) + "_" + label;
}

INSTANTIATE_TEST_SUITE_P(Words, WordTable, ::testing::Range<std::size_t>(0, words().size()),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
} // namespace orvanti::voicekeycorpus
