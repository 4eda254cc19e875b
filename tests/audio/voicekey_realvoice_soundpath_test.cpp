// A few recordings of the real-voice table (support/realvoices.h) on the
// real sound path: each, mixed in white noise at -45 dBFS, is played into the
// headless PulseAudio server's default source while the session's rec
// action records a take, as the espeak-ng words of voicekey_accuracy_test
// are. The onset the session found is held against the truth: where
// cross-correlation places the mixed recording in the take, plus the
// recording's judged onset. One of each kind: a fricative, a plosive, a
// nasal and a vowel.
#include "audio/voicekey.h"
#include "audio/wavfile.h"
#include "support/realvoices.h"
#include "support/voicekeytake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvanti::realvoices {
namespace {

// A found onset may lie this far from the truth, ms, as offline.
constexpr double boundMs = 60.0;

double msOf(long long frames) { return 1000.0 * static_cast<double>(frames) / rate; }

class RealVoiceOnSoundPath : public ::testing::TestWithParam<const char*> {};

TEST_P(RealVoiceOnSoundPath, OnsetLiesNearTheTruth)
{
    auto list = readList();
    ASSERT_TRUE(list.isOk()) << list.error().toStdString();
    std::vector<Item> items;
    for (const Item& i : list.value()) {
        if (i.file == GetParam())
            items.push_back(i);
    }
    ASSERT_EQ(items.size(), 1u) << GetParam() << " is not in the table";
    auto loaded = loadAll(items);
    ASSERT_TRUE(loaded.isOk()) << loaded.error().toStdString();
    const Recording& r = loaded.value().front();
    const Stimulus s = mix(r, Condition::white, 1);

    voicekeycorpus::WordRecorder recorder;
    voicekeycorpus::Source source;
    source.clean = r.samples;
    source.mixed = s.take;
    source.wordOnset = s.truth;
    source.file = recorder.dir() + "/source.wav";
    auto saved = saveWavAtomic(QString::fromStdString(source.file), source.mixed, rate);
    ASSERT_TRUE(saved.isOk()) << saved.error().toStdString();
    // The mixed recording lasts up to 2.5 s; the take leaves room for the
    // wait before it plays.
    auto taken = recorder.record(source, 4);
    ASSERT_TRUE(taken.isOk()) << taken.error().toStdString();
    const voicekeycorpus::WordTake& t = taken.value();

    ASSERT_TRUE(t.sessionOnsetMs.has_value()) << GetParam() << ": the session found no onset; the word starts at "
                                              << msOf(t.trueOnset) << " ms";
    EXPECT_LE(std::abs(*t.sessionOnsetMs - msOf(t.trueOnset)), boundMs)
        << GetParam() << ": the session found " << *t.sessionOnsetMs << " ms, the word starts at "
        << msOf(t.trueOnset) << " ms (frame " << t.trueOnset << ")";
    const VoiceOnset found = findVoiceOnset(t.take, rate);
    EXPECT_FALSE(found.speechAtStart) << GetParam() << ": speech at start, yet the word starts at "
                                      << msOf(t.trueOnset) << " ms";
}

INSTANTIATE_TEST_SUITE_P(Recordings, RealVoiceOnSoundPath,
                         ::testing::Values("en/syllab/sit", "en/syllab/car", "en_GB/syllab/me", "en/syllab/aw"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '/')
                                     c = '_';
                             }
                             return name;
                         });

} // namespace
} // namespace orvanti::realvoices
