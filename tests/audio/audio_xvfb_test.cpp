// The program itself on a real X server (Xvfb), clicked with xdotool, with
// the headless PulseAudio server as its sound device. Covers what only a
// real window system shows: a click made during a take waits in the window
// system's queue, and must be dropped rather than run after the take; and
// the program's stderr stays free of the sound libraries' chatter.
#include "audio/wavfile.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/pulse_environment.h"
#include "support/soundpath.h"
#include "support/xvfb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <iostream>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace orvanti {
namespace {

using orvanti::testing::fileBytes;

// Client-area points on a 1000 x 720 screen (swidth 980, sheight 720), the
// menu bar (at most 50 px) above: the centre of the record button
// (content 590..750 x 470..570), and a point of "下一題" (content 760..900).
const QStringList recordButton{QStringLiteral("720"), QStringLiteral("595")};
const QStringList nextButton{QStringLiteral("825"), QStringLiteral("600")};
// Inside the record button near its left edge, clear of its image and of the
// countdown's text, and inside "下一題": their colours on screen
// tell whether a take runs and whether the window has been painted.
const QPoint recordButtonEdge(645, 595);
const QPoint nextButtonStrip(825, 600);
const QColor busyColour(0xc6, 0x28, 0x28);
const QColor nextColour(QStringLiteral("#edec9f"));

class ProgramOnXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.ok());
        work.list(QStringLiteral("lomira.csv"), 3);
        std::string error;
        ASSERT_TRUE(soundpath::shared()->startTone(441, error)) << error;
        startProgram();
    }
    void startProgram(const QStringList& arguments = {})
    {
        program.setProgram(QStringLiteral(ORVANTI_BINARY));
        program.setArguments(arguments);
        program.setWorkingDirectory(work.path());
        program.setProcessEnvironment(screen.environment());
        program.setStandardOutputFile(work.file(QStringLiteral("stdout.txt")));
        program.setStandardErrorFile(work.file(QStringLiteral("stderr.txt")));
        program.start();
        ASSERT_TRUE(program.waitForStarted(testing::waitBoundMs));
        // Waits for the window while the program runs; one that ends at
        // start-up is told at once, with what it wrote.
        const QDeadlineTimer deadline(testing::waitBoundMs);
        while (!screen.waitForWindow(QStringLiteral("^Orvanti$"), 500)) {
            ASSERT_FALSE(program.waitForFinished(0) || program.state() == QProcess::NotRunning)
                << "the program ended at start-up: " << fileBytes(work.file(QStringLiteral("stderr.txt"))).toStdString();
            ASSERT_FALSE(deadline.hasExpired()) << screen.visibleWindows().toStdString();
        }
        ASSERT_TRUE(screen.waitUntil([](const QImage& shot) {
            return testing::colourDistance(shot.pixelColor(nextButtonStrip), nextColour) <= 6;
        })) << "the window never painted its buttons";
    }
    // Waits until the record button shows its busy face (a take runs) or,
    // with `busy` false, its own face again (the action has ended).
    bool waitForRecordButton(bool busy)
    {
        return screen.waitUntil([busy](const QImage& shot) {
            return (testing::colourDistance(shot.pixelColor(recordButtonEdge), busyColour) <= 6) == busy;
        });
    }
    void TearDown() override
    {
        soundpath::shared()->stopTone();
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        }
    }
    void click(const QStringList& at)
    {
        screen.xdotool(QStringList{QStringLiteral("mousemove")} + at);
        screen.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    QString wav(const QString& name) const { return work.file(QStringLiteral("picrecwav/") + name); }
    // Waits until `path` exists with a modification time after `after`.
    bool waitForTake(const QString& path, const QDateTime& after = {})
    {
        const QDeadlineTimer deadline(testing::waitBoundMs);
        while (!deadline.hasExpired()) {
            const QFileInfo info(path);
            if (info.exists() && (!after.isValid() || info.lastModified() > after))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QStringList recordings() const
    {
        return QDir(work.file(QStringLiteral("picrecwav")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    testing::VirtualScreen screen{QSize(1000, 720)};
    testing::WorkDir work;
    QProcess program;
};

TEST_F(ProgramOnXvfb, AClickDuringATakeIsDroppedNotDeferred)
{
    click(recordButton); // item 0, two seconds
    ASSERT_TRUE(waitForRecordButton(true)) << "the take never showed on the record button";
    click(nextButton); // during the take: must come to nothing
    ASSERT_TRUE(waitForTake(wav(QStringLiteral("w_0.wav"))));
    ASSERT_TRUE(waitForRecordButton(false)) << "the record action never ended";
    const QDateTime first = QFileInfo(wav(QStringLiteral("w_0.wav"))).lastModified();

    QThread::msleep(1100); // file times may have a resolution of one second
    click(recordButton);   // still item 0 if the click was dropped
    ASSERT_TRUE(waitForTake(wav(QStringLiteral("w_0.wav")), first) ||
                QFileInfo::exists(wav(QStringLiteral("w_1.wav"))));
    ASSERT_TRUE(waitForRecordButton(false)) << "the record action never ended";
    EXPECT_EQ(recordings(),
              (QStringList{QStringLiteral("journal.csv"), QStringLiteral("replaced"), QStringLiteral("w_0.wav")}))
        << "a w_1.wav means the click on the next button ran after the take";

    // The same click between takes does step: the points hit their buttons.
    // Both clicks wait in the window system's queue and run in order.
    click(nextButton);
    click(recordButton);
    ASSERT_TRUE(waitForTake(wav(QStringLiteral("w_1.wav"))));
    ASSERT_TRUE(waitForRecordButton(false)) << "the record action never ended";

    program.terminate();
    program.waitForFinished(testing::waitBoundMs);
    QFile err(work.file(QStringLiteral("stderr.txt")));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(err.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("ALSA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("jack"), Qt::CaseInsensitive)) << text.toStdString();
}

// The program killed (SIGKILL) at each step of a save that keeps an earlier
// take: when the new take's scratch file is created, when the copy of the
// earlier take is created in replaced/, when that copy gets its final name,
// and when the new take gets its name. The kill is sent when the step shows
// and lands at or after it. Wherever it lands, each take that ever reached
// its final name (the first one, or a new one where the kill came after the
// rename) is still there, byte for byte, as w_0.wav or as a version in
// replaced/, and the next start removes the scratch files in both folders.
TEST_F(ProgramOnXvfb, KilledDuringASaveItLosesNothingAndCleansUpAtTheNextStart)
{
    const QString dir = work.file(QStringLiteral("picrecwav"));
    const QString versions = dir + QStringLiteral("/replaced");
    // Made beforehand so that its steps can be watched from the first run.
    ASSERT_TRUE(QDir().mkpath(versions));
    // The earlier take of item 0: one second of 220 Hz.
    const auto tone = soundpath::makeTone(220, 22050, 22050, 0.5);
    ASSERT_TRUE(saveWavAtomic(wav(QStringLiteral("w_0.wav")), tone, 22050).isOk());
    QList<QByteArray> kept{fileBytes(wav(QStringLiteral("w_0.wav")))};
    const auto scratchIn = [](const QString& folder) {
        return QDir(folder).entryList({QStringLiteral(".rec-*.part")}, QDir::Files | QDir::Hidden);
    };
    struct KillPoint {
        bool inVersions;  // the step shows in replaced/, else in picrecwav
        uint32_t event;   // IN_CREATE or IN_MOVED_TO
        QByteArray name;  // the start of the file's name
    };
    const KillPoint points[] = {
        {false, IN_CREATE, ".rec-"},
        {true, IN_CREATE, ".rec-"},
        {true, IN_MOVED_TO, "w_0_"},
        {false, IN_MOVED_TO, "w_0.wav"},
    };

    int landed = 0;
    int run = 0;
    for (const KillPoint& point : points) {
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        const int watched = ::inotify_add_watch(
            watch, QFile::encodeName(point.inVersions ? versions : dir).constData(), point.event);
        ASSERT_GE(watched, 0);
        click(recordButton); // item 0, two seconds
        bool killed = false;
        const QDeadlineTimer deadline(testing::waitBoundMs);
        alignas(inotify_event) char buffer[4096];
        while (!killed && !deadline.hasExpired()) {
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & point.event) != 0 && e->len > 0 && QByteArray(e->name).startsWith(point.name)) {
                    program.kill();
                    killed = true;
                    break;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        ::close(watch);
        ASSERT_TRUE(killed) << "run " << run << ": the save never reached the step";
        ASSERT_TRUE(program.waitForFinished(testing::waitBoundMs));

        const QStringList scratch = scratchIn(dir);
        QStringList versionScratch;
        for (const QString& name : scratchIn(versions))
            versionScratch << QStringLiteral("replaced/") + name;
        landed += scratch.isEmpty() && versionScratch.isEmpty() ? 0 : 1;
        const QByteArray now = fileBytes(wav(QStringLiteral("w_0.wav")));
        const bool newTake = !kept.contains(now);
        if (newTake) {
            // The kill came after the final rename: then the new take is whole.
            const auto take = readWav(wav(QStringLiteral("w_0.wav")));
            ASSERT_TRUE(take.isOk()) << "run " << run << ": " << take.error().toStdString();
            EXPECT_EQ(take.value().frames(), 2 * 22050) << "run " << run;
            EXPECT_EQ(now.size(), 44 + 2 * 2 * 22050) << "run " << run;
        }
        QList<QByteArray> present{now};
        for (const QString& name : QDir(versions).entryList({QStringLiteral("*.wav")}, QDir::Files)) {
            const QByteArray version = fileBytes(versions + QLatin1Char('/') + name);
            EXPECT_TRUE(kept.contains(version))
                << "run " << run << ": replaced/" << name.toStdString() << " is no take that was stored";
            present << version;
        }
        for (qsizetype k = 0; k < kept.size(); ++k)
            EXPECT_TRUE(present.contains(kept[k])) << "run " << run << ": take " << k << " was lost";
        if (newTake)
            kept << now;

        startProgram();
        EXPECT_EQ(scratchIn(dir), QStringList()) << "run " << run << ": the start must remove the scratch file";
        EXPECT_EQ(scratchIn(versions), QStringList()) << "run " << run << ": the start must remove the scratch file";
        const QString err = QString::fromUtf8(fileBytes(work.file(QStringLiteral("stderr.txt"))));
        for (const QString& name : scratch + versionScratch)
            EXPECT_TRUE(err.contains(QStringLiteral("picrecwav/") + name)) << err.toStdString();
        for (const QString& name : recordings())
            EXPECT_TRUE(QStringList({QStringLiteral("journal.csv"), QStringLiteral("replaced"),
                                     QStringLiteral("w_0.wav")})
                            .contains(name))
                << "run " << run << ": " << name.toStdString() << " left in the folder";
        ++run;
    }
    std::cout << run << " kills, " << landed << " left a scratch file behind, " << kept.size() - 1
              << " new takes reached their name" << std::endl;
    EXPECT_GE(landed, 1) << "no kill landed inside a save";
}

// The naming latency in the journal, in each mode, against what the harness
// sees: the harness clicks 下一題 (and, when the examiner starts the take,
// the record button at once), then at once plays a word after 250, 500 or
// 1000 ms of silence into the input, without a tone behind it. The word is
// in its take whole, and its latency lies between the harness's own bounds:
// no less than from the moment the harness saw the picture on screen (after
// its onset) to the moment it started the player, plus the word's silence;
// no more than from the click (before the onset) to the moment another
// client of the sound server heard the word (after it came). When the
// examiner starts the take, a device slower to open than the word's silence
// gives a take that begins inside the word, or after it: that take says so,
// and has no latency.
struct NamingCase {
    const char* name;
    bool pictureStarts; // --record-on-picture
};
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }

class NamingOnXvfb : public ProgramOnXvfb, public ::testing::WithParamInterface<NamingCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.ok());
        work.list(QStringLiteral("lomira.csv"), 3);
        // A quiet room, as a live microphone gives (an idle source delivers
        // a new stream's first frames late).
        std::string error;
        ASSERT_TRUE(soundpath::shared()->startTone(1000, error, "whitenoise", 0.003)) << error;
        startProgram(GetParam().pictureStarts ? QStringList{QStringLiteral("--record-on-picture")} : QStringList{});
    }
    // The program's input stream, as the sound server lists its recording
    // clients (besides the harness's own).
    bool programRecords(int others)
    {
        return screen.waitUntil([&](const QImage&) {
            QProcess list;
            list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
            list.waitForFinished(testing::waitBoundMs);
            return list.readAllStandardOutput().count('\n') > others;
        });
    }
};

TEST_P(NamingOnXvfb, TheLatencyIsWhatTheHarnessSaw)
{
    // The middle of the picture area (content 390, 250).
    const QPoint pictureMiddle(440, 325);
    if (GetParam().pictureStarts) {
        ASSERT_TRUE(programRecords(0)) << "the input never ran before the first step";
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    const int silences[] = {250, 500, 1000};
    for (int item = 1; item <= 3; ++item) {
        const int silenceMs = silences[item - 1];
        const std::string word = work.file(QStringLiteral("word-%1.wav").arg(silenceMs)).toStdString();
        ASSERT_TRUE(soundpath::writeWordAfter(word, silenceMs));
        soundpath::Arrivals arrivals(*soundpath::shared());
        std::string error;
        ASSERT_TRUE(arrivals.start(error)) << error;
        const Clock::time_point clicked = Clock::now();
        click(nextButton);
        if (!GetParam().pictureStarts)
            click(recordButton);
        const Clock::time_point played = Clock::now();
        ASSERT_TRUE(soundpath::shared()->playOnce(word, error)) << error;
        ASSERT_TRUE(screen.waitUntil([&](const QImage& shot) {
            return testing::colourDistance(shot.pixelColor(pictureMiddle), testing::WorkDir::colourOf(item)) <= 6;
        })) << "item " << item << " never showed";
        const Clock::time_point seen = Clock::now();
        ASSERT_TRUE(waitForTake(wav(QStringLiteral("w_%1.wav").arg(item)))) << "item " << item;
        ASSERT_TRUE(waitForRecordButton(false)) << "the take never ended";
        soundpath::shared()->waitPlayed();
        const auto heard = arrivals.firstLoud(played, 2000);
        ASSERT_TRUE(heard.has_value()) << "item " << item << ": the word reached the source";

        const QList<QByteArray> lines = fileBytes(wav(QStringLiteral("journal.csv"))).split('\n');
        ASSERT_EQ(lines.size(), item + 2) << "a take per step";
        const QList<QByteArray> header = lines.front().mid(3).trimmed().split(',');
        const QList<QByteArray> row = lines.at(item).trimmed().split(',');
        const auto cell = [&](const char* name) { return QString::fromUtf8(row.value(header.indexOf(name))); };
        EXPECT_EQ(cell("itemno"), QString::number(item));
        const QString latencyText = cell("naming_latency_ms");
        if (GetParam().pictureStarts) {
            EXPECT_LE(cell("picture_to_capture_ms").toDouble(), 0.05) << "item " << item;
            EXPECT_EQ(cell("speech_at_start"), QStringLiteral("0")) << "item " << item;
        } else if (cell("speech_at_start") == QStringLiteral("1") || cell("silent") == QStringLiteral("1")) {
            // The device took longer to open than the word's silence: the
            // word began before the take, which says so and has no latency.
            EXPECT_TRUE(latencyText.isEmpty()) << "item " << item << ": " << latencyText.toStdString();
            continue;
        }
        ASSERT_FALSE(latencyText.isEmpty()) << "item " << item << ": the word is in its take";
        const double latency = latencyText.toDouble();
        std::cout << GetParam().name << " item " << item << ": latency " << latency << " ms, harness bounds "
                  << ms(seen, played) + silenceMs << " .. " << ms(clicked, *heard) << " ms" << std::endl;
        EXPECT_GE(latency, ms(seen, played) + silenceMs - 15) << "item " << item;
        EXPECT_LE(latency, ms(clicked, *heard) + 15) << "item " << item;
        // Whole: not cut (400 ms), and not run on much beyond it (the room's
        // noise after it may hold the end of speech a little).
        const double spoken = cell("speech_end_ms").toDouble() - cell("voice_onset_ms").toDouble();
        EXPECT_GE(spoken, 370) << "item " << item << ": the word whole";
        EXPECT_LE(spoken, 520) << "item " << item << ": the word alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, NamingOnXvfb,
                         ::testing::Values(NamingCase{"the_picture_starts_the_take", true},
                                           NamingCase{"the_examiner_starts_the_take", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new orvanti::soundpath::PulseEnvironment);
    return RUN_ALL_TESTS();
}
