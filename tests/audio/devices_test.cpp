// Choosing the devices, through named devices: a private ALSA configuration
// ($HOME/.asoundrc in the sound server's private home) names a second
// source of the private PulseAudio server, "headset", described as "USB
// headset microphone", which PortAudio lists beside the default; each source
// is fed its own tone.
#include "session/devicemodel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "session/texts.h"
#include "audio/wavfile.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/soundpath.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace orvanti {
namespace {

using soundpath::shared;
using testing::parts;

constexpr double defaultFreq = 441; // fed to the default source
constexpr double headsetFreq = 882; // fed to the headset

std::string asoundrc() { return std::string(std::getenv("HOME")) + "/.asoundrc"; }

// A PCM of the private configuration; its hint describes it as
// `description`, or by its own name.
void definePcm(const std::string& name, const std::string& source, bool append, const std::string& description = {})
{
    std::ofstream rc(asoundrc(), append ? std::ios::app : std::ios::trunc);
    rc << "pcm." << name << " { type pulse; device \"" << source << "\"; hint { show on; description \""
       << (description.empty() ? name : description) << "\" } }\n";
}

const QString headsetDescription = QStringLiteral("USB headset microphone");

// The headset's sink (its monitor is the headset's source) and its tone.
class HeadsetSource {
public:
    HeadsetSource()
    {
        soundpath::Child load = soundpath::Child::spawn({"pactl", "load-module", "module-null-sink", "sink_name=desk"});
        load.wait();
        const std::string file = shared()->dir() + "/headset-tone.wav";
        soundpath::Child sox = soundpath::Child::spawn(
            {"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", file, "synth", "300", "sine", "882", "vol", "0.5"});
        ok = sox.wait() == 0;
        player = soundpath::Child::spawn({"paplay", "--latency-msec=500", "-d", "desk", file});
        std::string error;
        ok = ok && shared()->waitForSound("desk.monitor", 8000, error);
    }
    bool ok = false;
    soundpath::Child player;
};

class Devices : public testing::WindowFixture {
protected:
    void SetUp() override
    {
        definePcm("headset", "desk.monitor", false, headsetDescription.toStdString());
        headset = std::make_unique<HeadsetSource>();
        ASSERT_TRUE(headset->ok) << "the headset's tone does not flow";
        std::string error;
        ASSERT_TRUE(shared()->startTone(defaultFreq, error)) << error;
    }
    void TearDown() override
    {
        shared()->stopTone();
        headset.reset();
        std::remove(asoundrc().c_str());
    }
    // The journal's last row, by column name.
    QString lastJournal(const QString& column) const
    {
        const QStringList rows = QString::fromUtf8(testing::fileBytes(work.file(QStringLiteral("picrecwav/journal.csv"))))
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (rows.size() < 2)
            return QStringLiteral("<no row>");
        return rows.last().split(u',').value(rows.first().split(u',').indexOf(column));
    }
    std::unique_ptr<HeadsetSource> headset;
};

// The take's tone says which device recorded it, and the journal names it.
struct InputCase {
    const char* name;
    const char* device; // chosen; empty for the default
    double freq;        // the tone the take must carry
    const char* journaled;
    // `device` is given as --input-device gives it, and the listing finds
    // the device it names, as the start does (resolveGivenDevices).
    bool given = false;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class TwoInputs : public Devices, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TwoInputs, TheTakeComesFromTheChosenOne)
{
    const InputCase& c = GetParam();
    startShown();
    DeviceChoice choice;
    choice.input = DeviceRef{QString::fromUtf8(c.device), QString()};
    if (c.given) {
        std::optional<Result<DeviceList>> list;
        AudioEngine::shared()->listDevices([&](Result<DeviceList> listed) { list = std::move(listed); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.has_value(); }, 60'000));
        ASSERT_TRUE(list->isOk()) << list->error().toStdString();
        choice = resolveGivenDevices(list->value(), choice);
    }
    w->session().setDeviceChoice(choice);
    parts(w).myentry->setText(QStringLiteral("1"));
    ASSERT_TRUE(testing::recAndWait(*w));
    EXPECT_EQ(boxes(), "");
    auto take = readWav(work.file(QStringLiteral("picrecwav/w_0.wav")));
    ASSERT_TRUE(take.isOk()) << take.error().toStdString();
    const double other = c.freq == defaultFreq ? headsetFreq : defaultFreq;
    EXPECT_GT(soundpath::toneAmplitude(take.value().samples, fs, c.freq), 0.2);
    EXPECT_LT(soundpath::toneAmplitude(take.value().samples, fs, other), 0.02);
    EXPECT_EQ(lastJournal(QStringLiteral("input_device")).toStdString(), c.journaled);
}

INSTANTIATE_TEST_SUITE_P(Choices, TwoInputs,
                         ::testing::Values(InputCase{"the_default", "", defaultFreq, "default"},
                                           InputCase{"the_headset", "headset", headsetFreq, "headset"},
                                           InputCase{"the_headset_given_by_name", "headset", headsetFreq, "headset", true},
                                           InputCase{"the_headset_given_by_its_description", "USB headset microphone",
                                                     headsetFreq, "headset", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chosen device that is not there at start: a box names it, and no take is
// recorded from another device.
TEST_F(Devices, AChosenDeviceGoneAtStartGetsABoxAndNoTake)
{
    dialogs.missingAnswers = {Dialogs::MissingDeviceAnswer::chooseDevice};
    dialogs.deviceChoices = {std::nullopt}; // the dialog is cancelled
    startShown();
    DeviceChoice choice;
    choice.input = DeviceRef{QStringLiteral("gone"), QStringLiteral("ALSA")};
    // Set before the window's first paint, which starts the check.
    w->session().setDeviceChoice(choice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }, 60'000)) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askAboutMissingDevice"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral(u"「gone」"))) << boxes();
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("chooseDevices"));
    dialogs.shown.clear();
    ASSERT_TRUE(testing::recAndWait(*w));
    EXPECT_FALSE(QFileInfo::exists(work.file(QStringLiteral("picrecwav/w_0.wav"))));
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].text, texts::captureFailed(AudioFault::noDevice, 0, QString(), false));
}

// The dialog's model lists the devices afresh each time it is opened.
TEST_F(Devices, ADeviceAddedWhileRunningIsListedAtTheNextOpening)
{
    const auto names = [](const DeviceModel& model) {
        QStringList out;
        for (const DeviceEntry& e : model.inputs())
            out << e.ref.name;
        return out;
    };
    auto engine = AudioEngine::shared();
    {
        DeviceModel model(*engine, {});
        model.refresh();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.listed(); }, 60'000));
        EXPECT_TRUE(names(model).contains(QStringLiteral("headset"))) << names(model).join(u',').toStdString();
        EXPECT_FALSE(names(model).contains(QStringLiteral("later")));
    }
    definePcm("later", "inject.monitor", true);
    DeviceModel model(*engine, {});
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.listed(); }, 60'000));
    EXPECT_TRUE(names(model).contains(QStringLiteral("later"))) << names(model).join(u',').toStdString();
}

// The dialog shows the headset by its description with its name beside
// it; a choice kept by the name (as QSettings keeps it) is still found.
// A PCM described by its own name is shown by the name alone.
TEST_F(Devices, TheDialogShowsADeviceByItsDescriptionAndFindsItByItsName)
{
    definePcm("plain", "inject.monitor", true);
    auto engine = AudioEngine::shared();
    DeviceChoice kept;
    kept.input = DeviceRef{QStringLiteral("headset"), QStringLiteral("ALSA")};
    DeviceModel model(*engine, kept);
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.listed(); }, 60'000));
    QStringList labels;
    for (const DeviceEntry& e : model.inputs())
        labels << e.label;
    const std::string shown = labels.join(u'\n').toStdString();
    ASSERT_GE(model.inputRow(), 0) << shown;
    const DeviceEntry& headset = model.inputs().at(model.inputRow());
    EXPECT_EQ(headset.ref, kept.input);
    EXPECT_EQ(headset.label, texts::deviceLabel(headsetDescription, QStringLiteral("headset"), QStringLiteral("ALSA"), false))
        << shown;
    EXPECT_TRUE(labels.contains(texts::deviceLabel(QString(), QStringLiteral("plain"), QStringLiteral("ALSA"), false)))
        << shown;
}

#ifdef ORVANTI_BINARY // not under ThreadSanitizer (tests/audio/CMakeLists.txt)
// --list-devices prints the description with the name beside it.
TEST_F(Devices, ListDevicesPrintsTheDescriptionAndTheName)
{
    QProcess program;
    program.start(QStringLiteral(ORVANTI_BINARY), {QStringLiteral("--list-devices")});
    ASSERT_TRUE(program.waitForFinished(60'000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString inputs = out.section(QStringLiteral("Output devices:"), 0, 0);
    EXPECT_TRUE(inputs.contains(QStringLiteral("  USB headset microphone [headset] (ALSA)\n"))) << out.toStdString();
}
#endif

// The sound check's verdict for each signal fed to the chosen input.
struct CheckCase {
    const char* name;
    const char* wave;   // a sox synth type fed to the default source; empty for nothing; "bursts" for speech-like bursts
    double volume;      // above 1, sox clips the wave, as an overdriven input would
    SoundVerdict verdict;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class SoundCheckOf : public Devices, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SoundCheckOf, GivesItsVerdict)
{
    const CheckCase& c = GetParam();
    shared()->stopTone();
    std::string error;
    const std::string wave = c.wave;
    if (wave == "bursts") {
        // Half a second of tone, half a second of near silence, over 10 s.
        const std::string file = shared()->dir() + "/bursts.wav";
        soundpath::Child sox = soundpath::Child::spawn({"sox", "-n", "-r", "44100", "-c", "1", "-b", "16", file,
                                                        "synth", "0.5", "sine", "441", "vol", std::to_string(c.volume),
                                                        "pad", "0", "0.5", "repeat", "9"});
        ASSERT_EQ(sox.wait(), 0);
        ASSERT_TRUE(shared()->playOnce(file, error)) << error;
        ASSERT_TRUE(shared()->waitForSound("inject.monitor", 4000, error)) << error;
    } else if (!wave.empty()) {
        ASSERT_TRUE(shared()->startTone(441, error, wave, c.volume)) << error;
    }
    auto engine = AudioEngine::shared();
    DeviceModel model(*engine, {});
    model.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.listed(); }, 60'000));
    model.soundCheck();
    ASSERT_TRUE(model.checking()) << model.problem().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.checking(); }, 60'000));
    shared()->stopPlaying();
    ASSERT_TRUE(model.lastCheck().has_value()) << model.problem().toStdString();
    const SoundCheck& check = *model.lastCheck();
    EXPECT_EQ(check.verdict, c.verdict) << texts::soundCheckReport(check).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SoundCheckOf,
    ::testing::Values(CheckCase{"silence", "", 0, SoundVerdict::tooQuiet},
                      CheckCase{"a_quiet_tone", "sine", 0.01, SoundVerdict::tooQuiet},
                      CheckCase{"a_clipped_tone", "square", 2.0, SoundVerdict::tooLoud},
                      CheckCase{"a_full_scale_square", "square", 1.0, SoundVerdict::tooLoud},
                      CheckCase{"noise", "whitenoise", 0.3, SoundVerdict::tooNoisy},
                      CheckCase{"speech_like_bursts", "bursts", 0.3, SoundVerdict::good}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
