// Capture and playback through a real sound path: PortAudio's ALSA "default"
// device, routed by the pulse plugin to a private headless PulseAudio server
// whose default source carries a known tone and whose default sink is
// recorded.
#include "audio/device.h"
#include "audio/pasession.h"
#include "support/audiosync.h"
#include "support/printers.h"
#include "support/pulse_environment.h"
#include "support/soundpath.h"
#include "support/stderrcapture.h"

#include <gtest/gtest.h>

#include "audio/audioengine.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace orvanti {
namespace {

using soundpath::shared;
using testing::captureTake;
using testing::playTake;

struct ToneGuard {
    explicit ToneGuard(double freq, const std::string& wave = "sine", double volume = 0.5)
    {
        std::string error;
        ok = shared()->startTone(freq, error, wave, volume);
        EXPECT_TRUE(ok) << error;
    }
    ~ToneGuard() { shared()->stopTone(); }
    bool ok = false;
};

struct CaptureCase {
    const char* name;
    int seconds;
    bool forceDeviceRate;
};
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTest, TakesTheToneForTheWholeDuration)
{
    const CaptureCase& c = GetParam();
    ToneGuard tone(441);
    ASSERT_TRUE(tone.ok);
    std::vector<double> left;
    auto cap = captureTake(c.seconds, 22050, [&](double s, double) { left.push_back(s); },
                           CaptureOptions{.device = {}, .forceDeviceRate = c.forceDeviceRate});
    ASSERT_TRUE(cap.isOk()) << cap.error().toStdString();
    const Take& t = cap.value().take;
    EXPECT_EQ(t.rate, 22050);
    EXPECT_EQ(t.channels, 1);
    EXPECT_EQ(t.frames(), static_cast<long long>(c.seconds) * 22050);
    if (c.forceDeviceRate) {
        EXPECT_NE(cap.value().deviceRate, 22050.0) << "the conversion path must have run";
    } else {
        EXPECT_EQ(cap.value().deviceRate, 22050.0);
    }
    EXPECT_EQ(cap.value().overflows, 0);

    // The tone is present at its own pitch, and nothing else of note.
    const double amp = soundpath::toneAmplitude(t.samples, 22050, 441);
    EXPECT_GT(amp, 0.3) << "the 441 Hz tone fed to the source must be in the take";
    EXPECT_LT(soundpath::toneAmplitude(t.samples, 22050, 882), 0.02);
    EXPECT_LT(soundpath::toneAmplitude(t.samples, 22050, 220.5), 0.02);
    // ... through to the end of the take.
    const std::span tail(t.samples.data() + t.samples.size() - 2205, 2205);
    EXPECT_GT(soundpath::toneAmplitude(tail, 22050, 441), 0.3);

    ASSERT_GE(left.size(), static_cast<std::size_t>(c.seconds * 10)) << "blocks must be short";
    EXPECT_TRUE(std::is_sorted(left.rbegin(), left.rend())) << "the countdown only goes down";
    EXPECT_EQ(left.back(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Takes, CaptureTest,
                         ::testing::Values(CaptureCase{"two_seconds", 2, false},
                                           CaptureCase{"one_second_converted", 1, true},
                                           CaptureCase{"three_seconds_converted", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level of each block, as the live meter shows it: it follows the tone
// fed to the source, reaches full scale with a full-scale tone, and stays at
// rest in silence. Blocks come at least ten times a second.
struct MeterCase {
    const char* name;
    double volume; // the tone's peak as a share of full scale (above 1 it clips); 0: no tone
    const char* wave;
    double lowest;  // every block after the first few peaks within [lowest, highest]
    double highest;
};
void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

class MeterTest : public ::testing::TestWithParam<MeterCase> {};

TEST_P(MeterTest, BlockPeaksFollowTheInput)
{
    const MeterCase& c = GetParam();
    std::optional<ToneGuard> tone;
    if (c.volume > 0) {
        std::string error;
        tone.emplace(441, c.wave, c.volume);
        ASSERT_TRUE(tone->ok);
    }
    std::vector<double> peaks;
    auto cap = captureTake(2, 22050, [&](double, double peak) { peaks.push_back(peak); });
    ASSERT_TRUE(cap.isOk()) << cap.error().toStdString();
    ASSERT_GE(peaks.size(), 20u) << "at least ten levels a second";
    // The first blocks may still hold the moment before the tone reached the stream.
    const std::vector<double> settled(peaks.begin() + 4, peaks.end());
    const auto [low, high] = std::minmax_element(settled.begin(), settled.end());
    EXPECT_GE(*low, c.lowest) << "quietest block";
    EXPECT_LE(*high, c.highest) << "loudest block";
}

INSTANTIATE_TEST_SUITE_P(Levels, MeterTest,
                         ::testing::Values(MeterCase{"silence", 0, "sine", 0.0, 0.001},
                                           MeterCase{"tone_half_scale", 0.5, "sine", 0.4, 0.6},
                                           MeterCase{"square_clipped", 2.0, "square", 0.99, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlayCase {
    const char* name;
    int rate;
    int channels;
    double seconds;
    bool forceDeviceRate = false;
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlaybackTest : public ::testing::TestWithParam<PlayCase> {};

// What reaches the sink lasts as long as the take: nothing is cut at the end
// and the file's own rate sets the speed.
TEST_P(PlaybackTest, ReachesTheSinkWholeAtItsOwnRate)
{
    const PlayCase& c = GetParam();
    const auto mono = soundpath::makeTone(440, c.rate, std::llround(c.seconds * c.rate), 0.5);
    Take take;
    take.rate = c.rate;
    take.channels = c.channels;
    for (const auto s : mono)
        for (int ch = 0; ch < c.channels; ++ch)
            take.samples.push_back(s);

    std::string error;
    ASSERT_TRUE(shared()->startSinkRecording(44100, error)) << error;
    auto played = playTake(take, {}, PlaybackOptions{.device = {}, .forceDeviceRate = c.forceDeviceRate});
    const auto heard = shared()->stopSinkRecording();
    ASSERT_TRUE(played.isOk()) << played.error().toStdString();
    if (c.forceDeviceRate) {
        EXPECT_NE(played.value().deviceRate, static_cast<double>(c.rate)) << "the conversion path must have run";
    }

    const auto span = soundpath::soundSpan(heard, 3000);
    const double heardSeconds = static_cast<double>(span.frames()) / 44100.0;
    EXPECT_NEAR(heardSeconds, c.seconds, 0.03)
        << "output latency " << played.value().outputLatency << " s";
    const std::span sound(heard.data() + span.first, static_cast<std::size_t>(span.frames()));
    EXPECT_GT(soundpath::toneAmplitude(sound, 44100, 440), 0.3);
}

INSTANTIATE_TEST_SUITE_P(Takes, PlaybackTest,
                         ::testing::Values(PlayCase{"take_2s", 22050, 1, 2.0},
                                           PlayCase{"short_0_3s", 22050, 1, 0.3},
                                           PlayCase{"file_44100", 44100, 1, 1.5},
                                           PlayCase{"file_stereo_16000", 16000, 2, 1.0},
                                           PlayCase{"take_converted", 22050, 1, 1.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuietStderr, DeviceProbingPrintsNothing)
{
    testing::StderrCapture err;
    {
        auto session = PaSession::open();
        ASSERT_TRUE(session.isOk());
        EXPECT_GT(Pa_GetDeviceCount(), 0);
        auto cap = captureTake(1, 22050, {});
        EXPECT_TRUE(cap.isOk()) << cap.error().toStdString();
    }
    EXPECT_EQ(err.text(), QString());
}

// A device asked for by a name the system does not know: the failure says
// which direction and which name, as the examiner is told them.
struct MissingCase {
    const char* name;
    bool input;
    ReasonKind kind;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingDevice : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingDevice, NamesTheDeviceAndItsDirection)
{
    const DeviceRef gone{QStringLiteral("no such device 麥克風"), QString()};
    Reason why;
    if (GetParam().input) {
        CaptureOptions options;
        options.device = gone;
        const auto cap = captureTake(1, 22050, {}, options);
        ASSERT_FALSE(cap.isOk());
        why = cap.reason();
    } else {
        Take t;
        t.rate = 22050;
        t.samples.assign(2205, 1000);
        PlaybackOptions options;
        options.device = gone;
        const auto played = playTake(t, {}, options);
        ASSERT_FALSE(played.isOk());
        why = played.reason();
    }
    EXPECT_EQ(static_cast<int>(why.kind), static_cast<int>(GetParam().kind)) << why.english.toStdString();
    EXPECT_EQ(why.args, QStringList{gone.name}) << why.english.toStdString();
    EXPECT_TRUE(why.english.contains(gone.name)) << why.english.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Directions, MissingDevice,
                         ::testing::Values(MissingCase{"input", true, ReasonKind::inputDeviceMissing},
                                           MissingCase{"output", false, ReasonKind::outputDeviceMissing}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the sound server gone from view, the ALSA default is a card that does
// not exist: both directions fail with a message and nothing is captured.
TEST(NoDevice, CaptureAndPlaybackFailWithAMessage)
{
    const char* server = std::getenv("PULSE_SERVER");
    ASSERT_NE(server, nullptr);
    const std::string saved = server;
    QTemporaryDir nowhere;
    ::setenv("PULSE_SERVER", ("unix:" + nowhere.path().toStdString() + "/none").c_str(), 1);
    auto cap = captureTake(1, 22050, {});
    Take t;
    t.rate = 22050;
    t.samples.assign(2205, 1000);
    auto played = playTake(t, {});
    ::setenv("PULSE_SERVER", saved.c_str(), 1);

    ASSERT_FALSE(cap.isOk());
    EXPECT_TRUE(cap.error().startsWith(QStringLiteral("capture"))) << cap.error().toStdString();
    ASSERT_FALSE(played.isOk());
    EXPECT_TRUE(played.error().startsWith(QStringLiteral("playback"))) << played.error().toStdString();
}

// Quitting while the sound server hangs: the audio thread is stuck inside
// PortAudio, renewing its session, and the engine's destructor lets go of it
// instead of waiting for the server. (Runs alone: the thread left behind
// keeps a PortAudio session for the rest of the process.)
TEST(QuitWithAHungServer, TheEngineDoesNotWaitForTheServer)
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "audio_device_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    AudioLimits limits;
    limits.quitWait = std::chrono::milliseconds(500);
    auto engine = std::make_unique<AudioEngine>(limits);
    shared()->freeze();
    engine->renewSession(); // the audio thread now waits for the server
    std::atomic<bool> returned{false};
    std::chrono::steady_clock::duration quitting{};
    std::thread quitter([&] {
        const auto from = std::chrono::steady_clock::now();
        engine.reset();
        quitting = std::chrono::steady_clock::now() - from;
        returned = true;
    });
    // The bound lies far beyond quitWait: a destructor that waited for the
    // server would still be waiting when the server is thawed below.
    for (int waited = 0; !returned && waited < 60'000; waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const bool beforeThaw = returned;
    std::string error;
    EXPECT_TRUE(shared()->thaw(error)) << error;
    quitter.join();
    EXPECT_TRUE(beforeThaw) << "the engine's destructor waited for the hung sound server";
    // It did wait its bound: the thread was stuck in the server, not done.
    EXPECT_GE(quitting, limits.quitWait) << "the destructor returned after "
                                         << std::chrono::duration<double, std::milli>(quitting).count()
                                         << " ms; the audio thread was never stuck in the server";
    // The server is back: a new engine's capture works once the thread left
    // behind has come out of PortAudio.
    ToneGuard tone(441);
    auto cap = captureTake(1, 22050, {});
    EXPECT_TRUE(cap.isOk()) << cap.error().toStdString();
}

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new orvanti::soundpath::PulseEnvironment);
    return RUN_ALL_TESTS();
}
