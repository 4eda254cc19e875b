// What a saved take leaves beside itself: the earlier take kept as a version
// under replaced/, and a row in the folder's journal.
#include "folder/journal.h"
#include "folder/versions.h"
#include "audio/wavfile.h"
#include "storage/platformfile.h"
#include "support/fixture.h"
#include "support/nolinks.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <csignal>
#include <functional>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvanti {
namespace {

using testing::fileBytes;

std::vector<std::int16_t> ramp(int frames, int step)
{
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * step) % 20000 - 10000);
    return s;
}

// ------------------------------------------------------------------ versions

struct NameCase {
    const char* name;
    const char* file;
    int counter;
    const char* expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class VersionNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(VersionNameTest, PutsTheTimeAndCounterBeforeTheSuffix)
{
    const NameCase& c = GetParam();
    const QDateTime at(QDate(2026, 12, 5), QTime(9, 30, 5, 42));
    EXPECT_EQ(versionName(QString::fromUtf8(c.file), at, c.counter), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, VersionNameTest,
    ::testing::Values(NameCase{"first", "w_5.wav", 1, "w_5_20261205-093005.042.wav"},
                      NameCase{"counted", "w_5.wav", 3, "w_5_20261205-093005.042_3.wav"},
                      NameCase{"dotted_item", "w_1.2.wav", 1, "w_1.2_20261205-093005.042.wav"},
                      NameCase{"chinese_item", "w_蘋果.wav", 2, "w_蘋果_20261205-093005.042_2.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

class Versions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.filePath(QStringLiteral("picrecwav"));
        ASSERT_TRUE(QDir().mkdir(dir));
        target = dir + QStringLiteral("/w_5.wav");
        replaced = dir + QStringLiteral("/replaced");
    }
    void TearDown() override { testhooks::versionStep = nullptr; }

    Result<SavedTake> save(const std::vector<std::int16_t>& samples)
    {
        return saveWavAtomic(target, samples, 22050, SaveOptions{keepVersion});
    }
    // The versions in replaced/, sorted by name; scratch files included.
    QStringList versions() const
    {
        return QDir(replaced).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir tmp;
    QString dir, target, replaced;
    std::vector<std::int16_t> first = ramp(22050, 7), second = ramp(2 * 22050, 11), third = ramp(100, 13);
};

TEST_F(Versions, ARetakeKeepsEveryEarlierTakeByteForByte)
{
    auto s1 = save(first);
    ASSERT_TRUE(s1.isOk()) << s1.error().toStdString();
    EXPECT_EQ(s1.value().replaced, QString()) << "a first take replaces nothing";
    EXPECT_FALSE(QFileInfo::exists(replaced)) << "nothing to keep, no folder";
    const QByteArray firstBytes = fileBytes(target);
    const QDateTime firstTime = QFileInfo(target).lastModified();

    auto s2 = save(second);
    ASSERT_TRUE(s2.isOk()) << s2.error().toStdString();
    const QString v1 = replaced + u'/' + versionName(QStringLiteral("w_5.wav"), firstTime, 1);
    EXPECT_EQ(s2.value().replaced, v1);
    EXPECT_EQ(fileBytes(v1), firstBytes);
    EXPECT_EQ(QFileInfo(v1).lastModified(), firstTime) << "the version keeps the earlier file's time";
    const QByteArray secondBytes = fileBytes(target);

    auto s3 = save(third);
    ASSERT_TRUE(s3.isOk()) << s3.error().toStdString();
    EXPECT_EQ(fileBytes(s3.value().replaced), secondBytes);
    EXPECT_EQ(versions().size(), 2) << versions().join(u' ').toStdString();
    auto now = readWav(target);
    ASSERT_TRUE(now.isOk()) << now.error().toStdString();
    EXPECT_EQ(now.value().samples, third);
}

// Two earlier takes with the same time to the millisecond: the second
// version gets a counter, and the file already there is not touched.
TEST_F(Versions, ANameThatIsTakenGetsACounter)
{
    ASSERT_TRUE(save(first).isOk());
    const QDateTime firstTime = QFileInfo(target).lastModified();
    ASSERT_TRUE(QDir().mkdir(replaced));
    const QString taken = replaced + u'/' + versionName(QStringLiteral("w_5.wav"), firstTime, 1);
    QFile occupant(taken);
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.write("someone else's");
    occupant.close();

    auto s = save(second);
    ASSERT_TRUE(s.isOk()) << s.error().toStdString();
    EXPECT_EQ(s.value().replaced, replaced + u'/' + versionName(QStringLiteral("w_5.wav"), firstTime, 2));
    EXPECT_EQ(fileBytes(taken), QByteArray("someone else's"));
}

// The folder for versions cannot be made (a file bears its name): the save
// fails with the reason, the earlier take stays at its place, the new one
// is still in memory for another try.
TEST_F(Versions, AFolderThatCannotBeMadeFailsTheSaveAndKeepsTheEarlierTake)
{
    ASSERT_TRUE(save(first).isOk());
    const QByteArray firstBytes = fileBytes(target);
    QFile blocker(replaced);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    auto s = save(second);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(QStringLiteral("creating folder \"%1\"").arg(replaced))) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(target)) << s.error().toStdString();
    EXPECT_EQ(fileBytes(target), firstBytes);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("replaced"), QStringLiteral("w_5.wav")}))
        << "no scratch file of the new take is left";
}

class VersionStepFails : public Versions, public ::testing::WithParamInterface<const char*> {
protected:
    static inline const char* failing = nullptr;
    static Status inject(const char* step)
    {
        return std::string_view(step) == failing ? Status::fail(QStringLiteral("injected failure"))
                                                 : Status::ok();
    }
};

// A failure at any step of keeping the earlier take fails the save before
// the new take is renamed into place: the earlier take is still at its
// place byte for byte, no half-written version or scratch file is left, and
// a second try afterwards keeps it and stores the new one.
TEST_P(VersionStepFails, LeavesBothTakes)
{
    ASSERT_TRUE(save(first).isOk());
    const QByteArray firstBytes = fileBytes(target);
    failing = GetParam();
    testhooks::versionStep = &inject;
    auto s = save(second);
    testhooks::versionStep = nullptr;

    ASSERT_FALSE(s.isOk()) << "the save must fail at " << failing;
    EXPECT_TRUE(s.error().contains(QStringLiteral("injected failure"))) << s.error().toStdString();
    EXPECT_EQ(fileBytes(target), firstBytes) << "the earlier take must stay in place";
    for (const QString& name : versions()) {
        EXPECT_FALSE(name.startsWith(u'.')) << "scratch file left: " << name.toStdString();
        EXPECT_EQ(fileBytes(replaced + u'/' + name), firstBytes) << "a version must be whole: " << name.toStdString();
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList{QStringLiteral("w_5.wav")});

    auto retry = save(second);
    ASSERT_TRUE(retry.isOk()) << retry.error().toStdString();
    EXPECT_EQ(fileBytes(retry.value().replaced), firstBytes);
    auto now = readWav(target);
    ASSERT_TRUE(now.isOk()) << now.error().toStdString();
    EXPECT_EQ(now.value().samples, second);
}

INSTANTIATE_TEST_SUITE_P(Steps, VersionStepFails,
                         ::testing::Values("folder", "open", "scratch", "copy", "flush", "rename", "sync"),
                         [](const auto& info) { return std::string(info.param); });

// On a file system without RENAME_NOREPLACE and hard links, re-takes still
// keep every earlier take, and a version name that is taken is not replaced.
struct NoLinksCase {
    const char* name;
    int noReplaceErr, linkErr;
};
void PrintTo(const NoLinksCase& c, std::ostream* os) { *os << c.name; }

class VersionsWithoutLinks : public Versions, public ::testing::WithParamInterface<NoLinksCase> {};

TEST_P(VersionsWithoutLinks, KeepEveryEarlierTakeAndReplaceNoVersion)
{
    testing::WithoutLinks staged(GetParam().noReplaceErr, GetParam().linkErr);
    ASSERT_TRUE(save(first).isOk());
    const QByteArray firstBytes = fileBytes(target);
    auto s2 = save(second);
    ASSERT_TRUE(s2.isOk()) << s2.error().toStdString();
    EXPECT_EQ(fileBytes(s2.value().replaced), firstBytes);

    // The name the next version would get (two takes may share a millisecond).
    const QByteArray secondBytes = fileBytes(target);
    QString taken;
    for (int counter = 1; taken.isEmpty() || QFileInfo::exists(taken); ++counter)
        taken = replaced + u'/' + versionName(QStringLiteral("w_5.wav"), QFileInfo(target).lastModified(), counter);
    QFile occupant(taken);
    ASSERT_TRUE(occupant.open(QIODevice::WriteOnly));
    occupant.write("someone else's");
    occupant.close();
    auto s3 = save(third);
    ASSERT_TRUE(s3.isOk()) << s3.error().toStdString();
    EXPECT_NE(s3.value().replaced, taken);
    EXPECT_EQ(fileBytes(s3.value().replaced), secondBytes);
    EXPECT_EQ(fileBytes(taken), QByteArray("someone else's"));
    EXPECT_EQ(versions().size(), 3) << versions().join(u' ').toStdString();
    EXPECT_GE(staged.calls(), 3) << "the versions were renamed through the staged call";
    auto now = readWav(target);
    ASSERT_TRUE(now.isOk()) << now.error().toStdString();
    EXPECT_EQ(now.value().samples, third);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, VersionsWithoutLinks,
                         ::testing::Values(NoLinksCase{"exfat", EINVAL, EPERM}, NoLinksCase{"fuse", ENOSYS, ENOSYS},
                                           NoLinksCase{"network_share", ENOTSUP, ENOTSUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folders flushed, by path, in order.
QStringList flushedFolders;
int recordFlush(int fd)
{
    char path[4096] = {};
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    flushedFolders << (n > 0 ? QFile::decodeName(QByteArray(path, static_cast<qsizetype>(n))) : QString());
    return ::fsync(fd);
}

// Saves killed after the earlier take was kept but before the new one took
// its name, again and again: the next whole save finds the earlier take
// kept already and leaves one copy of it, not one per kill.
TEST_F(Versions, SavesKilledAfterTheCopyLeaveOneCopyOfTheEarlierTake)
{
    ASSERT_TRUE(save(first).isOk());
    const QByteArray firstBytes = fileBytes(target);
    QStringList kept;
    for (int kill = 0; kill < 3; ++kill) {
        auto version = keepVersion(target); // what each killed save did before its rename
        ASSERT_TRUE(version.isOk()) << version.error().toStdString();
        kept << version.value();
    }
    auto s = save(second);
    ASSERT_TRUE(s.isOk()) << s.error().toStdString();
    EXPECT_EQ(versions().size(), 1) << versions().join(u' ').toStdString();
    EXPECT_EQ(kept, QStringList(3, s.value().replaced));
    EXPECT_EQ(fileBytes(s.value().replaced), firstBytes);
    // The next take replaced is another take: kept anew, beside it.
    const QByteArray secondBytes = fileBytes(target);
    auto s2 = save(third);
    ASSERT_TRUE(s2.isOk()) << s2.error().toStdString();
    EXPECT_EQ(versions().size(), 2) << versions().join(u' ').toStdString();
    EXPECT_EQ(fileBytes(s2.value().replaced), secondBytes);
    EXPECT_EQ(fileBytes(s.value().replaced), firstBytes);
}

// The folder replaced/ made by the first re-take lasts: its parent is
// flushed before the version goes in, and only when it was made.
TEST_F(Versions, ANewVersionsFolderIsFlushedInItsParent)
{
    ASSERT_TRUE(save(first).isOk());
    const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    const auto previous = testhooks::directoryFsync;
    testhooks::directoryFsync = &recordFlush;
    flushedFolders.clear();
    auto kept = keepVersion(target);
    const QStringList whenMade = flushedFolders;
    flushedFolders.clear();
    auto again = keepVersion(target);
    const QStringList whenThere = flushedFolders;
    testhooks::directoryFsync = previous;

    ASSERT_TRUE(kept.isOk()) << kept.error().toStdString();
    ASSERT_TRUE(again.isOk()) << again.error().toStdString();
    EXPECT_EQ(whenMade, (QStringList{canonicalDir, canonicalDir + QStringLiteral("/replaced")}));
    EXPECT_EQ(whenThere, QStringList{canonicalDir + QStringLiteral("/replaced")});
}

// ------------------------------------------------------------------- journal

// The fingerprint is FNV-1a 64 over the samples' little-endian bytes, as the
// PCM data of the take's file holds them (figures from an independent
// implementation); the order of the samples counts.
struct FingerprintCase {
    const char* name;
    std::vector<std::int16_t> samples;
    const char* expected;
};
void PrintTo(const FingerprintCase& c, std::ostream* os) { *os << c.name; }

class Fingerprint : public ::testing::TestWithParam<FingerprintCase> {};

TEST_P(Fingerprint, IsTheHashOfThePcmBytes)
{
    const FingerprintCase& c = GetParam();
    EXPECT_EQ(pcmFingerprint(c.samples.data(), c.samples.size()), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Samples, Fingerprint,
                         ::testing::Values(FingerprintCase{"none", {}, "cbf29ce484222325"},
                                           FingerprintCase{"one", {0x61}, "089be207b544f1e4"},
                                           FingerprintCase{"negative_and_full_scale", {1, -1, 32767}, "96823a537c2613e0"},
                                           FingerprintCase{"the_same_reordered", {-1, 1, 32767}, "e8d0cac330107778"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Splits one CSV line (without its line break) into fields, undoing quotes.
QStringList csvFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

// The journal's records: CRLF-ended lines, a line break inside quotes kept.
QStringList csvRecords(const QByteArray& bytes)
{
    QStringList records;
    QString current;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            records << current;
            current.clear();
            ++i;
            continue;
        }
        current += c;
    }
    if (!current.isEmpty())
        records << current;
    return records;
}

JournalRow sampleRow(int position)
{
    JournalRow r;
    r.time = QDateTime(QDate(2026, 12, 15), QTime(10, 4, 5, 6), QTimeZone(8 * 3600));
    r.listFile = QStringLiteral("lomira.csv");
    r.position = position;
    r.itemno = QString::number(position);
    r.picname = QStringLiteral("apple.png");
    r.showord = QStringLiteral(u"蘋果");
    r.seconds = 2;
    r.file = QStringLiteral("picrecwav/w_%1.wav").arg(position);
    r.frames = 44100;
    r.rate = 22050;
    r.peakDbfs = -6.02;
    r.clippedPercent = 0;
    r.pictureToCaptureMs = 1234.56;
    r.voiceOnsetMs = 612.0;
    r.speechEndMs = 1480.04;
    return r;
}

const QStringList columns{
    QStringLiteral("time"), QStringLiteral("participant"), QStringLiteral("session"), QStringLiteral("list"),
    QStringLiteral("position"), QStringLiteral("itemno"), QStringLiteral("picname"), QStringLiteral("showord"),
    QStringLiteral("seconds"), QStringLiteral("file"), QStringLiteral("replaced"), QStringLiteral("retake"),
    QStringLiteral("frames"), QStringLiteral("rate"), QStringLiteral("peak_dbfs"), QStringLiteral("clipped_percent"),
    QStringLiteral("overflows"), QStringLiteral("picture_to_capture_ms"), QStringLiteral("voice_onset_ms"),
    QStringLiteral("naming_latency_ms"), QStringLiteral("partial"), QStringLiteral("input_device"),
    QStringLiteral("speech_end_ms"), QStringLiteral("speech_at_start"), QStringLiteral("silent"),
    QStringLiteral("fingerprint")};

// The header of a journal begun before the participant, session and retake
// columns existed.
const QByteArray olderHeader = "\xEF\xBB\xBFtime,list,position,itemno,picname,showord,seconds,file,replaced,frames,rate,"
                               "peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,voice_onset_ms,"
                               "naming_latency_ms\r\n";

struct LineCase {
    const char* name;
    std::function<void(JournalRow&)> change;
    std::vector<std::pair<const char*, const char*>> fields; // column -> expected text
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class JournalLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(JournalLineTest, WritesTheColumns)
{
    const LineCase& c = GetParam();
    JournalRow row = sampleRow(3);
    c.change(row);
    const QByteArray line = journalLine(row);
    ASSERT_TRUE(line.endsWith("\r\n")) << line.toStdString();
    const QStringList records = csvRecords(line);
    ASSERT_EQ(records.size(), 1) << line.toStdString();
    const QStringList fields = csvFields(records.front());
    ASSERT_EQ(fields.size(), columns.size()) << line.toStdString();
    for (const auto& [column, expected] : c.fields)
        EXPECT_EQ(fields.at(columns.indexOf(QLatin1String(column))), QString::fromUtf8(expected)) << column;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, JournalLineTest,
    ::testing::Values(
        LineCase{"plain", [](JournalRow&) {},
                 {{"participant", ""}, {"session", ""}, {"retake", "0"},
                  {"list", "lomira.csv"}, {"position", "3"}, {"itemno", "3"}, {"showord", "蘋果"},
                  {"seconds", "2"}, {"file", "picrecwav/w_3.wav"}, {"replaced", ""}, {"frames", "44100"},
                  {"rate", "22050"}, {"peak_dbfs", "-6.0"}, {"clipped_percent", "0.00"}, {"overflows", "0"},
                  {"picture_to_capture_ms", "1234.6"}, {"voice_onset_ms", "612.0"},
                  {"naming_latency_ms", "1846.6"}, {"partial", "0"}, {"input_device", ""}, {"speech_end_ms", "1480.0"},
                  {"speech_at_start", "0"}, {"silent", "0"}, {"fingerprint", ""}}},
        LineCase{"a_fingerprint", [](JournalRow& r) { r.fingerprint = QStringLiteral("96823a537c2613e0"); },
                 {{"fingerprint", "96823a537c2613e0"}, {"silent", "0"}}},
        // The answer was under way as the capture started: its onset lies
        // before the take, so no latency, whatever the voice key found.
        LineCase{"speech_at_the_start", [](JournalRow& r) { r.speechAtStart = true; },
                 {{"speech_at_start", "1"}, {"voice_onset_ms", "612.0"}, {"naming_latency_ms", ""}}},
        LineCase{"silent", [](JournalRow& r) { r.silent = true; },
                 {{"silent", "1"}, {"speech_at_start", "0"}, {"naming_latency_ms", ""}}},
        // The device by its own name, quoted where CSV needs it.
        LineCase{"an_input_device", [](JournalRow& r) { r.inputDevice = QStringLiteral(u"USB 耳機, 左"); },
                 {{"input_device", "USB 耳機, 左"}}},
        // Cut off by the sound device: its frames are kept, with no latency.
        LineCase{"a_partial_take", [](JournalRow& r) { r.partial = true; },
                 {{"partial", "1"}, {"voice_onset_ms", "612.0"}, {"naming_latency_ms", ""}}},
        LineCase{"no_speech_found",
                 [](JournalRow& r) {
                     r.voiceOnsetMs.reset();
                     r.speechEndMs.reset();
                 },
                 {{"voice_onset_ms", ""}, {"naming_latency_ms", ""}, {"speech_end_ms", ""},
                  {"picture_to_capture_ms", "1234.6"}}},
        LineCase{"a_participant_and_session",
                 [](JournalRow& r) {
                     r.participant = QStringLiteral(u"王小明");
                     r.session = QStringLiteral("T2");
                     r.file = QStringLiteral(u"picrecwav/王小明/T2/w_3.wav");
                 },
                 {{"participant", "王小明"}, {"session", "T2"}, {"file", "picrecwav/王小明/T2/w_3.wav"},
                  {"naming_latency_ms", "1846.6"}}},
        // The picture onset is the first take's: no latency, the voice onset stays.
        LineCase{"a_retake", [](JournalRow& r) { r.retake = true; },
                 {{"retake", "1"}, {"picture_to_capture_ms", "1234.6"}, {"voice_onset_ms", "612.0"},
                  {"naming_latency_ms", ""}}},
        LineCase{"no_picture_onset", [](JournalRow& r) { r.pictureToCaptureMs.reset(); },
                 {{"picture_to_capture_ms", ""}, {"voice_onset_ms", "612.0"}, {"naming_latency_ms", ""}}},
        LineCase{"texts_that_need_quotes",
                 [](JournalRow& r) {
                     r.showord = QStringLiteral("say \"hi\", then\nstop");
                     r.listFile = QStringLiteral("lists/a,b.csv");
                 },
                 {{"showord", "say \"hi\", then\nstop"}, {"list", "lists/a,b.csv"}, {"position", "3"}}},
        LineCase{"a_replaced_take_and_overflows",
                 [](JournalRow& r) {
                     r.replaced = QStringLiteral("picrecwav/replaced/w_3_20261215-100405.006.wav");
                     r.overflows = 2;
                     r.clippedPercent = 1.234;
                 },
                 {{"replaced", "picrecwav/replaced/w_3_20261215-100405.006.wav"}, {"overflows", "2"},
                  {"clipped_percent", "1.23"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The time is local, with the offset that held then, to the millisecond.
TEST(JournalTime, IsLocalWithItsOffset)
{
    JournalRow row = sampleRow(1);
    row.time = QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59, 999), QTimeZone::utc());
    const QString text = csvFields(csvRecords(journalLine(row)).front()).front();
    const QDateTime back = QDateTime::fromString(text, Qt::ISODateWithMs);
    ASSERT_TRUE(back.isValid()) << text.toStdString();
    EXPECT_EQ(back.toMSecsSinceEpoch(), row.time.toMSecsSinceEpoch()) << text.toStdString();
    const QDateTime local = row.time.toLocalTime();
    EXPECT_EQ(back.offsetFromUtc(), local.offsetFromUtc()) << text.toStdString();
    EXPECT_TRUE(text.startsWith(local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")))) << text.toStdString();
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(journalFileName);
    }
    QTemporaryDir tmp;
    QString path;
};

TEST_F(Journal, StartsWithTheHeaderAndAddsOneRowPerTake)
{
    for (int position = 1; position <= 3; ++position) {
        const Status added = appendJournal(path, sampleRow(position));
        ASSERT_TRUE(added.isOk()) << added.error().toStdString();
    }
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "a UTF-8 byte order mark first";
    const QStringList records = csvRecords(bytes.mid(3));
    ASSERT_EQ(records.size(), 4) << bytes.toStdString();
    EXPECT_EQ(csvFields(records.at(0)), columns);
    for (int position = 1; position <= 3; ++position)
        EXPECT_EQ(records.at(position).toUtf8() + "\r\n", journalLine(sampleRow(position)));
}

// A row cut off in the middle (a kill, a full disk) stays a line of its own;
// the rows before it and the next row are whole.
TEST_F(Journal, ACutOffRowLeavesTheOthersWhole)
{
    ASSERT_TRUE(appendJournal(path, sampleRow(1)).isOk());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(journalLine(sampleRow(2)).left(25));
    }
    ASSERT_TRUE(appendJournal(path, sampleRow(3)).isOk());
    const QStringList records = csvRecords(fileBytes(path).mid(3));
    ASSERT_EQ(records.size(), 4) << fileBytes(path).toStdString();
    EXPECT_EQ(records.at(1).toUtf8() + "\r\n", journalLine(sampleRow(1)));
    EXPECT_EQ(records.at(2).toUtf8(), journalLine(sampleRow(2)).left(25));
    EXPECT_EQ(records.at(3).toUtf8() + "\r\n", journalLine(sampleRow(3)));
}

// A process appending rows is killed at some moment while it writes: every
// row before the last is whole, and the journal takes the next row.
TEST_F(Journal, AKilledWriterLeavesTheEarlierRowsWhole)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int position = 1;; ++position) {
            if (!appendJournal(path, sampleRow(position)).isOk())
                ::_exit(1);
        }
    }
    // Kill it once it has written some rows; how many depends on the machine.
    const qint64 enough = journalHeader().size() + 50 * journalLine(sampleRow(10)).size();
    while (QFileInfo(path).size() < enough) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the writer ended by itself";
        ::usleep(1000);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(appendJournal(path, sampleRow(9999)).isOk());
    const QStringList records = csvRecords(fileBytes(path).mid(3));
    ASSERT_GE(records.size(), 52);
    EXPECT_EQ(csvFields(records.front()), columns);
    const qsizetype written = records.size() - 2; // rows of the killed writer
    for (qsizetype i = 1; i < written; ++i)
        EXPECT_EQ(records.at(i).toUtf8() + "\r\n", journalLine(sampleRow(static_cast<int>(i)))) << "row " << i;
    EXPECT_EQ(records.back().toUtf8() + "\r\n", journalLine(sampleRow(9999)));
}

// A journal begun in another set of columns (an earlier version's, or one
// reordered by hand) goes on in its own order, its header widened by the
// columns it lacks at its end; not a byte of its rows is rewritten. (A file
// that is no journal is converted: tests/folder/journalforms_test.cpp.)
struct OwnColumnsCase {
    const char* name;
    QByteArray header; // with its byte order mark and line end
};
void PrintTo(const OwnColumnsCase& c, std::ostream* os) { *os << c.name; }

class JournalOwnColumns : public Journal, public ::testing::WithParamInterface<OwnColumnsCase> {};

TEST_P(JournalOwnColumns, RowsFollowTheFilesHeader)
{
    const OwnColumnsCase& c = GetParam();
    // Earlier rows as the earlier program wrote them, one of them cut off.
    const QByteArray body = "2026-12-01T09:00:00.000+08:00,lomira.csv,1,1,a.png,\"x, y\",2\r\n"
                            "2026-12-01T09:00:05.000+08:00,lom";
    const QByteArray earlier = c.header + body;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(earlier), earlier.size());
    }
    JournalRow row = sampleRow(4);
    row.participant = QStringLiteral("P01");
    row.retake = true;
    ASSERT_TRUE(appendJournal(path, row).isOk());
    ASSERT_TRUE(appendJournal(path, sampleRow(5)).isOk());

    const QByteArray bytes = fileBytes(path);
    const QStringList own = csvFields(QString::fromUtf8(c.header.mid(3).chopped(2)));
    QStringList expectedColumns = own;
    for (const QString& column : columns)
        if (!expectedColumns.contains(column))
            expectedColumns << column;
    const QByteArray header = "\xEF\xBB\xBF" + expectedColumns.join(u',').toUtf8() + "\r\n";
    ASSERT_TRUE(bytes.startsWith(header + body)) << bytes.toStdString();
    const QStringList records = csvRecords(bytes.mid(header.size() + body.size() + 2));
    ASSERT_EQ(records.size(), 2) << bytes.toStdString();
    for (int i = 0; i < 2; ++i) {
        const QStringList fields = csvFields(records.at(i));
        ASSERT_EQ(fields.size(), expectedColumns.size()) << records.at(i).toStdString();
        const QStringList full = csvFields(csvRecords(journalLine(i == 0 ? row : sampleRow(5))).front());
        for (qsizetype k = 0; k < expectedColumns.size(); ++k) {
            const qsizetype at = columns.indexOf(expectedColumns.at(k));
            EXPECT_EQ(fields.at(k), at < 0 ? QString() : full.at(at)) << "row " << i << ", column "
                                                                     << expectedColumns.at(k).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, JournalOwnColumns,
    ::testing::Values(OwnColumnsCase{"earlier_version", olderHeader},
                      OwnColumnsCase{"reordered_with_a_column_of_its_own",
                                     "\xEF\xBB\xBFitemno,\"time\",notes,naming_latency_ms,file\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Journal, AJournalThatCannotBeWrittenSaysWhichAndWhy)
{
    ASSERT_TRUE(QDir().mkdir(path));
    const Status added = appendJournal(path, sampleRow(1));
    ASSERT_FALSE(added.isOk());
    EXPECT_TRUE(added.error().contains(QStringLiteral("\"%1\"").arg(path))) << added.error().toStdString();
    EXPECT_TRUE(added.error().contains(QStringLiteral("Is a directory"))) << added.error().toStdString();
}

} // namespace
} // namespace orvanti
