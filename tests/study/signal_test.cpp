// The waveform's columns and the spectrogram that the review draws, and a
// take read from its file for the drawing.
#include "audio/spectrogram.h"
#include "audio/waveform.h"
#include "audio/wavfile.h"
#include "study/takesignal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace orvanti {
namespace {

// Checks the numbers behind the drawing of a take, working from frames built in memory up to a
// file on disk. The table-driven tests feed small frame lists to waveformColumns and sine tones to
// computeSpectrogram, then compare the results with values worked out by hand or from the signal's
// formula. Further cases cover silence, a take shorter than one window, and parameters that must
// be refused with a reason. The last test saves a take, reads it back through readTakeSignal, and
// checks that failures name the file.
struct WaveCase {
    const char* name;
    std::vector<std::int16_t> frames;
    int width;
    std::string columns; // "min:max" per column, blank-separated
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WaveCase.
void PrintTo(const WaveCase& c, std::ostream* os) { *os << c.name; }

class Waveform : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waveform, GivesTheLowestAndHighestFrameUnderEachColumn)
{
    const WaveCase& c = GetParam();
    std::ostringstream got;
    // A blank goes in only once something has been written, so a result without columns stays the
    // empty string that the last two cases expect.
    for (const WaveColumn& col : waveformColumns(c.frames, c.width))
        got << (got.tellp() > 0 ? " " : "") << col.min << ':' << col.max;
    EXPECT_EQ(got.str(), c.columns);
}

// With five frames over two columns, the 9 must show in the first and the -9 in the last, so no
// frame is lost at either end. With two frames over four columns, each frame is repeated rather
// than leaving a column empty.
INSTANTIATE_TEST_SUITE_P(
    Frames, Waveform,
    ::testing::Values(WaveCase{"two_per_column", {1, -2, 5, 3, -32768, 32767}, 3, "-2:1 3:5 -32768:32767"},
                      WaveCase{"uneven_split_covers_every_frame", {9, 0, 0, 0, -9}, 2, "0:9 -9:0"},
                      WaveCase{"fewer_frames_than_columns", {4, -4}, 4, "4:4 4:4 -4:-4 -4:-4"},
                      WaveCase{"one_column", {3, -1, 7}, 1, "-1:7"},
                      WaveCase{"no_frames", {}, 5, ""},
                      WaveCase{"no_width", {1, 2}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToneCase {
    double hz;
    double amplitude; // of full scale
};
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.hz << " Hz at " << c.amplitude; }

class SpectrumOfATone : public ::testing::TestWithParam<ToneCase> {};

// A sine of amplitude a has the mean square a^2 / 2: summed over the bins,
// the density times the bin width gives it back.
TEST_P(SpectrumOfATone, PeaksAtItsFrequencyWithItsPower)
{
    const ToneCase& c = GetParam();
    constexpr int rate = 22050;
    // As many frames as the rate make one second, so i / rate is the time in seconds.
    std::vector<std::int16_t> frames(rate);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<std::int16_t>(
            std::lround(c.amplitude * 32767 * std::sin(2 * std::numbers::pi * c.hz * static_cast<double>(i) / rate)));
    const auto s = computeSpectrogram(frames, rate);
    ASSERT_TRUE(s.isOk()) << s.error().toStdString();
    const Spectrogram& g = s.value();
    // Only whole windows count: (22050 - 256) / 64 is 340 in integer division, and the window at
    // frame 0 makes 341.
    EXPECT_EQ(g.columns, (rate - 256) / 64 + 1);
    EXPECT_EQ(g.bins, static_cast<int>(8000 / g.binHz) + 1);
    // A column's time is the middle of its window: 128 frames, about 5.8 ms, for the first.
    EXPECT_NEAR(g.firstCentreMs, 128 * 1000.0 / rate, 1e-9);
    for (int column : {0, g.columns / 2, g.columns - 1}) {
        int peak = 0;
        double power = 0;
        for (int k = 0; k < g.bins; ++k) {
            if (g.at(column, k) > g.at(column, peak))
                peak = k;
            // Turns decibels back into linear density before summing, since decibels themselves
            // cannot be added.
            power += std::pow(10.0, g.at(column, k) / 10) * g.binHz;
        }
        // A tone seldom falls exactly on a bin, so the peak may be off by up to one bin width.
        EXPECT_NEAR(peak * g.binHz, c.hz, g.binHz) << "column " << column;
        // For amplitude 0.5 the expected power is 0.125, about -9.03 dB.
        EXPECT_NEAR(10 * std::log10(power), 10 * std::log10(c.amplitude * c.amplitude / 2), 0.5) << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, SpectrumOfATone,
                         ::testing::Values(ToneCase{1000, 0.5}, ToneCase{3150, 0.1}, ToneCase{7000, 0.9},
                                           ToneCase{250, 0.01}));

TEST(Spectrogram, SilenceIsTheFloorAndAShortTakeHasNoColumns)
{
    const std::vector<std::int16_t> silence(1000, 0);
    // The last parameter is the floor in decibels; digital silence has no finite logarithm, so
    // every cell must hold exactly this value.
    const auto quiet = computeSpectrogram(silence, 22050, {256, 64, 8000, -150});
    ASSERT_TRUE(quiet.isOk());
    for (float v : quiet.value().db)
        ASSERT_EQ(v, -150.0f);
    // One frame short of the 256-frame window: a valid result with no columns, not an error.
    const auto shortTake = computeSpectrogram(std::span(silence).first(255), 22050);
    ASSERT_TRUE(shortTake.isOk());
    EXPECT_EQ(shortTake.value().columns, 0);
    EXPECT_TRUE(shortTake.value().db.empty());
}

// Each case spoils one value, and `reason` is a fragment that the error text must contain.
struct BadParams {
    SpectrogramParams params;
    int rate;
    const char* reason;
};
void PrintTo(const BadParams& c, std::ostream* os) { *os << c.reason; }
class SpectrogramRefuses : public ::testing::TestWithParam<BadParams> {};
TEST_P(SpectrogramRefuses, SaysWhy)
{
    const std::vector<std::int16_t> frames(4096, 1);
    const auto s = computeSpectrogram(frames, GetParam().rate, GetParam().params);
    ASSERT_FALSE(s.isOk());
    EXPECT_NE(s.error().toStdString().find(GetParam().reason), std::string::npos) << s.error().toStdString();
}
INSTANTIATE_TEST_SUITE_P(Params, SpectrogramRefuses,
                         ::testing::Values(BadParams{{255, 64, 8000, -200}, 22050, "even"},
                                           BadParams{{0, 64, 8000, -200}, 22050, "even"},
                                           BadParams{{256, 0, 8000, -200}, 22050, "hop"},
                                           BadParams{{256, 64, -1, -200}, 22050, "highest"},
                                           BadParams{{256, 64, 8000, -200}, 0, "rate"}));

TEST(TakeSignal, ReadsATakeForTheDrawingOrNamesTheFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // 11025 frames at 22050 Hz last 500 ms. Over ten columns each covers about 1102 frames, so the
    // first lies wholly in the 5000 silent frames and the last wholly in the alternating ±9000.
    std::vector<std::int16_t> frames(11025);
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<std::int16_t>(i < 5000 ? 0 : (i % 2 ? 9000 : -9000));
    const QString take = tmp.path() + QStringLiteral("/w_1.wav");
    ASSERT_TRUE(saveWavAtomic(take, frames, 22050).isOk());
    const auto signal = readTakeSignal(take, 10);
    ASSERT_TRUE(signal.isOk()) << signal.error().toStdString();
    EXPECT_EQ(signal.value().frames, frames);
    EXPECT_DOUBLE_EQ(signal.value().lengthMs, 500.0);
    // Stops the test here if the size is wrong, because the lines below index columns 0 and 9.
    ASSERT_EQ(signal.value().waveform.size(), 10u);
    EXPECT_EQ(signal.value().waveform[0].max, 0) << "the silent start";
    EXPECT_EQ(signal.value().waveform[9].max, 9000);

    const QString text = tmp.path() + QStringLiteral("/w_2.wav");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a take");
    // Closing flushes the buffered text to disk before the file is read again by its path.
    file.close();
    // Two different failures: a file that exists but holds no WAV data, and a path where nothing
    // was ever written.
    for (const QString& path : {text, tmp.path() + QStringLiteral("/w_3.wav")}) {
        const auto bad = readTakeSignal(path, 10);
        ASSERT_FALSE(bad.isOk());
        EXPECT_TRUE(bad.error().contains(path)) << bad.error().toStdString();
    }
}

} // namespace
} // namespace orvanti
