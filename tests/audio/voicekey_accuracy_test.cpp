// The voice key on the real sound path: each word of the table
// (support/voicekeycorpus.h), spoken by espeak-ng after 400 ms of silence in
// white noise at -45 dBFS, is played into the headless PulseAudio server's
// default source while the session's rec action records a 3 s take. The
// onset found in the saved take is held against the truth: where
// cross-correlation places the source in the take plus the word's own onset
// in the clean recording. The bounds are generous; the figures themselves
// are the benchmark row's (bench/audio/voicekey_rows).
#include "audio/voicekey.h"
#include "support/voicekeycorpus.h"
#include "support/voicekeytake.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace orvanti::voicekeycorpus {
namespace {

// A found onset may lie this far from the truth, ms. The goal (median 10 ms,
// 95th percentile 30 ms) is the benchmark's to report, not a test's.
constexpr double boundMs = 80.0;

double msOf(long long frames) { return 1000.0 * static_cast<double>(frames) / rate; }

struct Line {
    std::string label;
    const char* initial;
    double trueMs;
    double foundMs; // NAN when nothing was found
};

class WordTable : public ::testing::TestWithParam<std::size_t> {
protected:
    // The table of the words this process ran.
    static void TearDownTestSuite()
    {
        // The word last: its Han characters would upset a padded column.
        std::printf("\n%-10s %9s %9s %8s  %s\n", "initial", "true ms", "found ms", "error", "word");
        for (const Line& l : lines)
            std::printf("%-10s %9.1f %9.1f %+8.1f  %s\n", l.initial, l.trueMs, l.foundMs, l.foundMs - l.trueMs,
                        l.label.c_str());
        lines.clear();
    }
    static inline std::vector<Line> lines;
};

TEST_P(WordTable, OnsetLiesNearTheTruth)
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
                     found.onsetFrame ? msOf(*found.onsetFrame) : NAN});
    ASSERT_TRUE(found.onsetFrame.has_value())
        << word.label << ": no onset found; the word starts at " << msOf(t.trueOnset) << " ms (frame "
        << t.trueOnset << ")";
    EXPECT_LE(std::abs(msOf(*found.onsetFrame - t.trueOnset)), boundMs)
        << word.label << ": found at " << msOf(*found.onsetFrame) << " ms (frame " << *found.onsetFrame
        << "), the word starts at " << msOf(t.trueOnset) << " ms (frame " << t.trueOnset << ")";
    // What the session found and journaled is this onset.
    ASSERT_TRUE(t.sessionOnsetMs.has_value()) << word.label;
    EXPECT_NEAR(*t.sessionOnsetMs, msOf(*found.onsetFrame), 1e-6) << word.label;
    // The take opens with the wait before the source, then its 400 ms lead.
    EXPECT_FALSE(found.speechAtStart) << word.label << ": speech at start, yet the word starts at "
                                      << msOf(t.trueOnset) << " ms";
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
