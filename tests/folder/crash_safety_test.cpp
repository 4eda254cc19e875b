// A process killed (SIGKILL) in the middle of saving a take leaves
// picrecwav with whole takes only: every w_*.wav is a complete WAV file,
// earlier takes are untouched, and the scratch file of the cut-off save is
// removed when the program next starts.
//
// The kills land inside saves through save_kill_driver, which saves 600 s
// takes (26 MB each) with the program's own save over and over. Each run is
// killed at a random moment after its first scratch file appears, drawn from
// twice the span that the driver's first save takes on this machine,
// measured first (on fast storage a save may take 30 ms, on a loaded one
// 200 ms): the kills fall all through the first save, its rename and flush
// included, and into the next one, with a whole take left by the first. Runs go on until 25
// kills have landed inside a save, at most 200 runs. Then the program itself
// starts in that folder and clears what was left.
#include "folder/itemfile.h"
#include "audio/wavfile.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/soundpath.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <sndfile.h>
#include <vector>

namespace orvanti {
namespace {

using orvanti::testing::fileBytes;

constexpr int rate = 22050;
constexpr long long longFrames = 600LL * rate;

// Checks one of the driver's takes: a plain 16-bit mono WAV at 22050 Hz whose
// header's frame count matches the file's length and the take's, and whose
// every sample fits the seed in its first one. Empty when whole.
std::string checkLongTake(const QString& path)
{
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return "libsndfile cannot open it: " + std::string(sf_strerror(nullptr));
    std::vector<std::int16_t> s(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)));
    const sf_count_t got = sf_readf_short(f, s.data(), info.frames);
    sf_close(f);
    if (info.format != (SF_FORMAT_WAV | SF_FORMAT_PCM_16) || info.channels != 1 || info.samplerate != rate)
        return "format " + std::to_string(info.format) + ", " + std::to_string(info.channels) + " channels at " +
               std::to_string(info.samplerate) + " Hz";
    if (info.frames != longFrames || got != longFrames)
        return "header says " + std::to_string(info.frames) + " frames, read " + std::to_string(got) +
               ", expected " + std::to_string(longFrames);
    if (QFileInfo(path).size() != 44 + 2 * longFrames)
        return "file holds " + std::to_string(QFileInfo(path).size()) + " bytes";
    const int seed = s[0];
    for (long long i = 1; i < longFrames; ++i) {
        if (s[static_cast<std::size_t>(i)] != static_cast<std::int16_t>((i * 31 + seed * 977) % 60000 - 30000))
            return "sample " + std::to_string(i) + " does not belong to the take of seed " + std::to_string(seed);
    }
    return {};
}

QStringList scratchFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral(".rec-*.part")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Every w_*.wav in `dir`: the earlier takes byte for byte, the driver's whole.
void checkFolder(const QString& dir, const std::map<QString, QByteArray>& earlier, int run)
{
    const QStringList takes = QDir(dir).entryList({QStringLiteral("w_*.wav")}, QDir::Files, QDir::Name);
    for (const QString& name : takes) {
        const QString path = dir + u'/' + name;
        if (auto it = earlier.find(name); it != earlier.end()) {
            EXPECT_TRUE(fileBytes(path) == it->second) << "run " << run << ": " << name.toStdString() << " changed";
        } else {
            EXPECT_EQ(checkLongTake(path), "") << "run " << run << ": " << name.toStdString();
        }
    }
    for (const auto& [name, bytes] : earlier)
        EXPECT_TRUE(takes.contains(name)) << "run " << run << ": " << name.toStdString() << " is gone";
    const QStringList others =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : others) {
        EXPECT_TRUE(takes.contains(name) || scratchFiles(dir).contains(name))
            << "run " << run << ": unexpected " << name.toStdString();
    }
}

TEST(CrashSafety, KillsInTheMiddleOfSavesLeaveOnlyWholeTakes)
{
    testing::WorkDir work;
    work.list(QStringLiteral("lomira.csv"), 3);
    const QString dir = work.file(QStringLiteral("picrecwav"));

    std::map<QString, QByteArray> earlier;
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("w_%1.wav").arg(i);
        const auto take = soundpath::makeTone(220.0 * i, rate, rate, 0.5);
        ASSERT_TRUE(saveWavAtomic(dir + u'/' + name, take, rate).isOk());
        earlier[name] = fileBytes(dir + u'/' + name);
    }

    // Starts the driver and returns once its first save has created its
    // scratch file. The driver first removes what the last run left.
    const QString driverOut = work.file(QStringLiteral("driver.out"));
    const auto startDriver = [&](int run, soundpath::Child& driver) {
        const QStringList leftBefore = scratchFiles(dir);
        driver = soundpath::Child::spawn({SAVE_KILL_DRIVER, std::to_string(run)}, driverOut.toStdString(),
                                         work.file(QStringLiteral("driver.err")).toStdString());
        ASSERT_TRUE(driver.running());
        const QDeadlineTimer deadline(120000);
        const auto saving = [&] {
            const QStringList now = scratchFiles(dir);
            return std::any_of(now.begin(), now.end(), [&](const QString& n) { return !leftBefore.contains(n); });
        };
        while (!saving()) {
            ASSERT_FALSE(deadline.hasExpired()) << "run " << run << ": the driver made no scratch file";
            QThread::usleep(200);
        }
    };

    // The span of the driver's first save on this machine, from its scratch
    // file to its line on stdout: the shortest of three runs.
    auto span = std::chrono::steady_clock::duration::max();
    for (int run = 0; run < 3; ++run) {
        soundpath::Child driver;
        ASSERT_NO_FATAL_FAILURE(startDriver(1000 + run, driver));
        const auto start = std::chrono::steady_clock::now();
        const QDeadlineTimer deadline(120000);
        while (!fileBytes(driverOut).contains('\n')) {
            ASSERT_FALSE(deadline.hasExpired()) << "the driver's first save never ended";
            QThread::usleep(200);
        }
        span = std::min(span, std::chrono::steady_clock::now() - start);
        driver.kill();
    }
    const auto spanUs = std::chrono::duration_cast<std::chrono::microseconds>(span).count();

    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long long> delayUs(0, 2 * spanUs);
    int landedInSave = 0;
    qsizetype savesCompleted = 0;
    constexpr int enoughInSave = 25;
    constexpr int maxRuns = 200;
    int runs = 0;
    for (int run = 0; run < maxRuns && landedInSave < enoughInSave; ++run, ++runs) {
        soundpath::Child driver;
        ASSERT_NO_FATAL_FAILURE(startDriver(run, driver));
        QThread::usleep(static_cast<unsigned long>(delayUs(rng)));
        driver.kill();
        const QStringList left = scratchFiles(dir);
        if (!left.isEmpty())
            ++landedInSave;
        savesCompleted += fileBytes(driverOut).count('\n');
        EXPECT_LE(left.size(), 1) << "run " << run << ": stale scratch files were not removed";
        checkFolder(dir, earlier, run);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "random seed " << seed;
            return;
        }
    }
    std::cout << runs << " kills, " << landedInSave << " inside a save (scratch file left), " << savesCompleted
              << " saves completed in all; one save took " << spanUs << " us here; seed " << seed << std::endl;
    // Enough kills must have landed inside a save, or the loop tested little.
    EXPECT_GE(landedInSave, enoughInSave) << "in " << runs << " runs; one save took " << spanUs
                                          << " us; seed " << seed;

    // The program itself starts there: the last scratch file goes, the
    // takes stay.
    ASSERT_LE(scratchFiles(dir).size(), 1);
    const QStringList before = scratchFiles(dir);
    QProcess program;
    program.setProgram(QStringLiteral(ORVANTI_BINARY));
    program.setWorkingDirectory(work.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setStandardErrorFile(work.file(QStringLiteral("orvanti.err")));
    program.start();
    ASSERT_TRUE(program.waitForStarted(20000));
    QByteArray out;
    const QDeadlineTimer started(30000);
    while (!out.contains("Screen height") && !started.hasExpired()) {
        program.waitForReadyRead(200);
        out += program.readAllStandardOutput();
    }
    program.kill();
    program.waitForFinished();
    const QString err = QString::fromUtf8(fileBytes(work.file(QStringLiteral("orvanti.err"))));
    ASSERT_TRUE(out.contains("Screen height")) << out.toStdString() << err.toStdString();
    EXPECT_EQ(scratchFiles(dir), QStringList());
    for (const QString& name : before)
        EXPECT_TRUE(err.contains(QStringLiteral("picrecwav/") + name)) << err.toStdString();
    checkFolder(dir, earlier, runs);
}

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
