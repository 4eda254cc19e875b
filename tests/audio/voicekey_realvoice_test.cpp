// The voice key on real voices: each recording of the table
// (support/realvoices.tsv) mixed offline under each condition (quiet, white
// noise, pink noise, a breath puff before the word) goes straight through the
// detector. The bounds are generous; the figures themselves are the
// benchmark row's (bench/audio/realvoice_rows). The recordings come from the
// cache that orvanti_fetch_voices (scripts/voices.sh) fills: without them the
// test fails and says so.
#include "audio/voicekey.h"
#include "support/realvoices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvanti::realvoices {
namespace {

// A found onset may lie this far from the truth, ms.
constexpr double boundMs = 60.0;

// Weak f, th and s whose first tens of ms lie below white noise at -45 dBFS
// or pink noise at -40 dBFS in every band: the detector finds them where they
// grow out of the noise, 70-160 ms late (the README's limits). Under those
// two conditions they are held to lateBoundMs instead, so that they are still
// found and do not drift later.
constexpr double lateBoundMs = 170.0;
constexpr const char* belowTheNoise[] = {"de/syllab/fisch", "de/syllab/vor", "en/syllab/fix", "en_GB/syllab/saw",
                                         "en_GB/syllab/the"};

double boundFor(const Item& item, Condition c)
{
    if (c != Condition::white && c != Condition::pink)
        return boundMs;
    for (const char* file : belowTheNoise) {
        if (item.file == file)
            return lateBoundMs;
    }
    return boundMs;
}

double msOf(long long frames) { return 1000.0 * static_cast<double>(frames) / rate; }

// The recordings, read once per process.
const Result<std::vector<Recording>>& recordings()
{
    static const Result<std::vector<Recording>> all = [] {
        auto list = readList();
        if (!list)
            return Result<std::vector<Recording>>::fail(list.error());
        return loadAll(list.value());
    }();
    return all;
}

class RealVoices : public ::testing::TestWithParam<Condition> {};

TEST_P(RealVoices, EveryOnsetLiesNearItsTruth)
{
    const auto& all = recordings();
    ASSERT_TRUE(all.isOk()) << all.error().toStdString();
    ASSERT_GE(all.value().size(), 40u);
    unsigned seed = 1;
    for (const Recording& r : all.value()) {
        const Stimulus s = mix(r, GetParam(), seed++);
        const VoiceOnset found = findVoiceOnset(s.take, rate);
        const std::string what = r.item.file + " (" + r.item.kind + " " + r.item.phone + ")";
        EXPECT_FALSE(found.speechAtStart) << what << ": speech at start, yet the word starts at " << msOf(s.truth)
                                          << " ms";
        if (!found.onsetFrame) {
            ADD_FAILURE() << what << ": no onset found; the word starts at " << msOf(s.truth) << " ms";
            continue;
        }
        EXPECT_LE(std::abs(msOf(*found.onsetFrame - s.truth)), boundFor(r.item, GetParam()))
            << what << ": found at " << msOf(*found.onsetFrame) << " ms, the word starts at " << msOf(s.truth)
            << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, RealVoices, ::testing::ValuesIn(conditions),
                         [](const auto& info) { return std::string(conditionName(info.param)); });

} // namespace
} // namespace orvanti::realvoices
