// Headless parts of recording and playback: the duration entry, the item
// file name, the WAV files, the atomic save, rate conversion and the level
// check. No sound device is involved here.
#include "audio/duration.h"
#include "folder/itemfile.h"
#include "audio/level.h"
#include "audio/device.h"
#include "audio/resample.h"
#include "audio/soundcheck.h"
#include "audio/wavfile.h"
#include "support/failingdirsync.h"
#include "support/printers.h"
#include "support/soundpath.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

namespace orvanti {
namespace {

// ---------------------------------------------------------------- duration

struct DurationCase {
    const char* name;
    QString text;
    DurationEntry::Kind kind;
    // Checked only in rows whose kind is Seconds; the Empty, OutOfRange and NotInteger rows carry
    // 0 here merely to fill the field.
    int seconds;
};
void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class DurationTest : public ::testing::TestWithParam<DurationCase> {};

TEST_P(DurationTest, ReadsTheEntry)
{
    const DurationCase& c = GetParam();
    const DurationEntry e = parseDuration(c.text);
    // Compared as plain integers so that a mismatch prints the enumerator's number.
    EXPECT_EQ(static_cast<int>(e.kind), static_cast<int>(c.kind));
    if (c.kind == DurationEntry::Kind::Seconds) {
        EXPECT_EQ(e.seconds, c.seconds);
    }
    // A refused entry must be quoted back exactly as typed, blanks, sign and script included,
    // because contains() looks for the raw text. An empty entry and an accepted one must leave the
    // diagnostic empty, so a caller cannot take a non-empty diagnostic for anything but a refusal.
    if (c.kind == DurationEntry::Kind::NotInteger || c.kind == DurationEntry::Kind::OutOfRange) {
        EXPECT_TRUE(e.diagnostic.contains(c.text)) << e.diagnostic.toStdString();
    } else {
        EXPECT_TRUE(e.diagnostic.isEmpty());
    }
}

using K = DurationEntry::Kind;
INSTANTIATE_TEST_SUITE_P(
    Entry, DurationTest,
    ::testing::Values(
        DurationCase{"ascii", QStringLiteral("5"), K::Seconds, 5},
        DurationCase{"two_digits", QStringLiteral("42"), K::Seconds, 42},
        DurationCase{"leading_zeros", QStringLiteral("007"), K::Seconds, 7},
        DurationCase{"plus_sign", QStringLiteral("+3"), K::Seconds, 3},
        DurationCase{"blanks_around", QStringLiteral("  4\t"), K::Seconds, 4},
        DurationCase{"unicode_blanks", QString::fromUtf16(u"\u3000\u00A09\u2003"), K::Seconds, 9},
        DurationCase{"fullwidth", QString::fromUtf16(u"\uFF15"), K::Seconds, 5},
        DurationCase{"fullwidth_two", QString::fromUtf16(u"\uFF11\uFF12"), K::Seconds, 12},
        DurationCase{"arabic_indic", QString::fromUtf16(u"\u0663"), K::Seconds, 3},
        DurationCase{"mixed_scripts", QString::fromUtf16(u"1\u0660"), K::Seconds, 10},
        DurationCase{"devanagari", QString::fromUtf16(u"\u096C"), K::Seconds, 6},
        DurationCase{"upper_bound", QStringLiteral("600"), K::Seconds, 600},
        DurationCase{"one", QStringLiteral("1"), K::Seconds, 1},
        DurationCase{"empty", QString(), K::Empty, 0},
        DurationCase{"only_blanks", QStringLiteral("   "), K::Empty, 0},
        DurationCase{"zero", QStringLiteral("0"), K::OutOfRange, 0},
        DurationCase{"minus_zero", QStringLiteral("-0"), K::OutOfRange, 0},
        DurationCase{"minus_one", QStringLiteral("-1"), K::OutOfRange, 0},
        DurationCase{"fullwidth_minus", QString::fromUtf16(u"\uFF0D\uFF13"), K::OutOfRange, 0},
        DurationCase{"over_limit", QStringLiteral("601"), K::OutOfRange, 0},
        DurationCase{"thirty_digits", QStringLiteral("123456789012345678901234567890"), K::OutOfRange, 0},
        DurationCase{"fraction", QStringLiteral("1.5"), K::NotInteger, 0},
        DurationCase{"letters", QStringLiteral("abc"), K::NotInteger, 0},
        DurationCase{"digits_then_letter", QStringLiteral("3s"), K::NotInteger, 0},
        DurationCase{"inner_blank", QStringLiteral("1 2"), K::NotInteger, 0},
        DurationCase{"sign_alone", QStringLiteral("-"), K::NotInteger, 0},
        DurationCase{"two_signs", QStringLiteral("+-2"), K::NotInteger, 0},
        DurationCase{"superscript_two", QString::fromUtf16(u"\u00B2"), K::NotInteger, 0},
        DurationCase{"roman_numeral", QString::fromUtf16(u"\u2163"), K::NotInteger, 0},
        DurationCase{"chinese_numeral", QString::fromUtf16(u"\u4E09"), K::NotInteger, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- item names

struct ItemCase {
    const char* name;
    QString itemno;
    // Whether checkItemName must give an ok status; a refused name must also be quoted in the
    // error.
    bool safe;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemNameTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemNameTest, DecidesWhetherTheItemCanNameAFile)
{
    const ItemCase& c = GetParam();
    const Status s = checkItemName(c.itemno);
    EXPECT_EQ(s.isOk(), c.safe) << s.error().toStdString();
    if (!c.safe) {
        // The quotes around the number matter for the empty name and the ones made of blanks or
        // control characters, which would otherwise be invisible in the message.
        EXPECT_TRUE(s.error().contains(QStringLiteral("item number \"%1\"").arg(c.itemno)))
            << s.error().toStdString();
    }
}

// The length limit counts UTF-8 bytes, not characters: recordingPath adds "w_" and ".wav", six
// bytes, so 249 are left of the 255 that common file systems allow. The character U+8529 takes
// three bytes, so 83 of them make 249 and fit, while 84 make 252 and do not. The nul row passes
// its length of 3 explicitly, since fromUtf16 would otherwise stop at the embedded zero. A
// surrogate pair is one valid character, but a lone surrogate has no UTF-8 form and is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, ItemNameTest,
    ::testing::Values(
        ItemCase{"number", QStringLiteral("12"), true},
        ItemCase{"zero", QStringLiteral("0"), true},
        ItemCase{"with_letters", QStringLiteral("A3-b_2"), true},
        ItemCase{"chinese", QString::fromUtf16(u"\u8529\u679C"), true},
        ItemCase{"dots_inside", QStringLiteral("1.2"), true},
        ItemCase{"blank_inside", QStringLiteral("1 2"), true},
        ItemCase{"emoji_pair", QString::fromUtf16(u"\U0001F600"), true},
        ItemCase{"longest", QString(249, u'x'), true},
        ItemCase{"one_too_long", QString(250, u'x'), false},
        ItemCase{"multibyte_too_long", QString(84, QChar(0x8529)), false},
        ItemCase{"multibyte_fits", QString(83, QChar(0x8529)), true},
        ItemCase{"empty", QString(), false},
        ItemCase{"dot", QStringLiteral("."), false},
        ItemCase{"dotdot", QStringLiteral(".."), false},
        ItemCase{"slash", QStringLiteral("../x"), false},
        ItemCase{"backslash", QStringLiteral("a\\b"), false},
        ItemCase{"nul", QString::fromUtf16(u"1\u00002", 3), false},
        ItemCase{"newline", QStringLiteral("1\n"), false},
        ItemCase{"tab", QStringLiteral("\t1"), false},
        ItemCase{"delete", QString::fromUtf16(u"1\u007F"), false},
        ItemCase{"c1_control", QString::fromUtf16(u"1\u0085"), false},
        ItemCase{"lone_surrogate", QString(QChar(0xD800)), false},
        // The folder-name rule of the participant codes, on every system.
        ItemCase{"alternate_data_stream", QStringLiteral("1:2"), false},
        ItemCase{"windows_wildcard", QStringLiteral("1?"), false},
        ItemCase{"angle_bracket", QStringLiteral("<1>"), false},
        ItemCase{"device_name", QStringLiteral("con"), false},
        ItemCase{"trailing_dot", QStringLiteral("1."), false},
        ItemCase{"trailing_blank", QStringLiteral("1 "), false},
        ItemCase{"leading_dot", QStringLiteral(".5"), false},
        ItemCase{"leading_blank", QStringLiteral(" 1"), true},
        ItemCase{"device_prefix_only", QStringLiteral("CONE"), true}),
    [](const auto& info) { return std::string(info.param.name); });

// The item number goes in as text, unpadded, and the folder stays relative when given so. The six
// characters added around the number are the ones the longest item name in the table above leaves
// room for.
TEST(RecordingPath, FollowsThePattern)
{
    EXPECT_EQ(recordingPath(QStringLiteral("picrecwav"), QStringLiteral("12")),
              QStringLiteral("picrecwav/w_12.wav"));
    EXPECT_EQ(recordingPath(QStringLiteral("picrecwav"), QStringLiteral("0")),
              QStringLiteral("picrecwav/w_0.wav"));
}

// The check has to prove by writing that the folder takes files, and still leave no trace: it
// removes its probe, and it reports a missing folder instead of making one.
TEST(RecordingDir, MustExistAsAWritableDirectory)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString good = tmp.filePath(QStringLiteral("picrecwav"));
    ASSERT_TRUE(QDir().mkdir(good));
    EXPECT_TRUE(checkRecordingDir(good).isOk()) << checkRecordingDir(good).error().toStdString();
    // Hidden entries are listed too, because the probe's name starts with a dot and would be
    // overlooked without that flag.
    EXPECT_EQ(QDir(good).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList()); // the probe file is gone again

    const QString missing = tmp.filePath(QStringLiteral("none"));
    const Status m = checkRecordingDir(missing);
    EXPECT_FALSE(m.isOk());
    EXPECT_TRUE(m.error().contains(QStringLiteral("does not exist"))) << m.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing)) << "the directory must never be created";

    // A path that exists but is an ordinary file must be refused as well, so testing for existence
    // alone would not be enough.
    const QString file = tmp.filePath(QStringLiteral("afile"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(checkRecordingDir(file).isOk());
}

// The kernel refuses writes into /proc/self/fdinfo even for root: a really
// unwritable directory.
TEST(RecordingDir, RefusesADirectoryThatCannotTakeAFile)
{
    // This directory exists, so the refusal has to come from the attempt to write, and its wording
    // must differ from the one for a missing folder.
    const Status s = checkRecordingDir(QStringLiteral("/proc/self/fdinfo"));
    EXPECT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(QStringLiteral("cannot be written"))) << s.error().toStdString();
}

// ---------------------------------------------------------------- WAV files

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file, so callers that
    // index into the result check its size first.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Puts four bytes together, lowest first. Each goes through unsigned char because plain char may
// be signed: a size of 88236 is stored as AC 58 01 00, and a sign-extended AC would become
// FFFFFFAC and flood the upper bytes. The caller must make sure that at + 3 lies inside the array.
quint32 le32(const QByteArray& b, int at)
{
    return static_cast<quint32>(static_cast<unsigned char>(b[at])) |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<quint32>(static_cast<unsigned char>(b[at + 3])) << 24;
}
// Here the two bytes are joined as int after promotion; the result is at most 65535, so the cast
// back to 16 bits loses nothing.
quint16 le16(const QByteArray& b, int at)
{
    return static_cast<quint16>(static_cast<unsigned char>(b[at]) |
                                static_cast<unsigned char>(b[at + 1]) << 8);
}

// The parameter is the number of mono frames to save.
class WavRoundTrip : public ::testing::TestWithParam<long long> {};

// The header is checked byte by byte before readWav sees the file, so an error that the writer and
// the reader had in common could not cancel itself out.
TEST_P(WavRoundTrip, WritesPlainPcmAndReadsItBack)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const long long frames = GetParam();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    // 7919 is odd, so i * 7919 modulo 65536 visits all 65536 values before it repeats, and the
    // 110250 frames of the longest case cover the whole 16-bit range, both extremes included. The
    // first samples are -32768 and -24849; at i = 9 the product 71271 wraps to 5735 and gives
    // -27033. Neighbouring samples differ widely, so swapped bytes or a shifted start would show.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i * 7919 % 65536) - 32768);
    const QString path = tmp.filePath(QStringLiteral("w_1.wav"));
    const auto saved = saveWavAtomic(path, samples, 22050);
    ASSERT_TRUE(saved.isOk()) << saved.error().toStdString();
    EXPECT_EQ(saved.value().warning.toStdString(), "") << "a save that reached the disk has no warning";

    const QByteArray b = readAll(path);
    // 44 bytes are the 12 of the RIFF header, 24 of the fmt chunk and 8 of the data chunk's head;
    // each mono frame adds two. This is fatal on failure because the reads at fixed offsets below
    // need those bytes to be there.
    ASSERT_EQ(b.size(), 44 + 2 * frames);
    EXPECT_EQ(b.mid(0, 4), QByteArray("RIFF"));
    // The RIFF size leaves out the first eight bytes, so it is 44 - 8 plus the sound: 88236 for
    // 44100 frames.
    EXPECT_EQ(le32(b, 4), static_cast<quint32>(36 + 2 * frames));
    EXPECT_EQ(b.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(b.mid(12, 4), QByteArray("fmt "));
    EXPECT_EQ(le32(b, 16), 16u);    // fmt chunk size
    EXPECT_EQ(le16(b, 20), 1);      // format tag: PCM
    EXPECT_EQ(le16(b, 22), 1);      // channels
    EXPECT_EQ(le32(b, 24), 22050u); // frames per second
    EXPECT_EQ(le32(b, 28), 44100u); // bytes per second
    EXPECT_EQ(le16(b, 32), 2);      // block align
    EXPECT_EQ(le16(b, 34), 16);     // bits per sample
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(le32(b, 40), static_cast<quint32>(2 * frames));
    // Compared as bytes: a span of zero frames has no data pointer to give memcmp.
    EXPECT_EQ(b.mid(44), QByteArray(reinterpret_cast<const char*>(samples.data()),
                                     static_cast<qsizetype>(samples.size() * 2)))
        << "samples must be stored little-endian in capture order";

    auto back = readWav(path);
    ASSERT_TRUE(back.isOk()) << back.error().toStdString();
    EXPECT_EQ(back.value().rate, 22050);
    EXPECT_EQ(back.value().channels, 1);
    EXPECT_EQ(back.value().frames(), frames);
    EXPECT_EQ(back.value().samples, samples);
    // The scratch file's name starts with a dot, so it would go unnoticed without the Hidden flag.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("w_1.wav")})
        << "no scratch file may be left";
}

// Zero frames must still give a complete 44-byte file that reads back as an empty take; one frame
// is the smallest file with sound in it, and the rest are takes of two and five seconds.
INSTANTIATE_TEST_SUITE_P(Frames, WavRoundTrip, ::testing::Values(0LL, 1LL, 2LL * 22050, 5LL * 22050));

TEST(ReadWav, KeepsTheRateAndChannelsOfTheFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("stereo.wav"));
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    // A 24-bit file makes readWav convert: the 16-bit values written here are widened by
    // libsndfile and must come back unchanged, 32767 included.
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    const std::vector<std::int16_t> frames = {100, -100, 2000, -2000, 0, 32767};
    // The count is in frames, not samples: three frames of two channels use up the six values. The
    // file must be closed before it is read, because closing completes the header.
    ASSERT_EQ(sf_writef_short(f, frames.data(), 3), 3);
    ASSERT_EQ(sf_close(f), 0);

    auto t = readWav(path);
    ASSERT_TRUE(t.isOk()) << t.error().toStdString();
    EXPECT_EQ(t.value().rate, 44100);
    EXPECT_EQ(t.value().channels, 2);
    EXPECT_EQ(t.value().frames(), 3);
    EXPECT_EQ(t.value().samples, frames);
}

TEST(ReadWav, ReportsAMissingOrBrokenFileByName)
{
    QTemporaryDir tmp;
    const QString missing = tmp.filePath(QStringLiteral("w_9.wav"));
    auto m = readWav(missing);
    ASSERT_FALSE(m.isOk());
    EXPECT_TRUE(m.error().contains(missing)) << m.error().toStdString();

    const QString broken = tmp.filePath(QStringLiteral("w_8.wav"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text holds zero bytes, so its length of 16 is given explicitly. It starts like a proper
    // RIFF/WAVE file but has neither a fmt nor a data chunk, so the refusal has to come from
    // parsing and not from opening.
    f.write("RIFF\x10\0\0\0WAVEjunk", 16);
    f.close();
    auto b = readWav(broken);
    ASSERT_FALSE(b.isOk());
    EXPECT_TRUE(b.error().contains(broken)) << b.error().toStdString();
}

// ---------------------------------------------------------------- atomic save

class AtomicSave : public ::testing::Test {
protected:
    // Leaves one earlier take in the folder, with its exact bytes kept in before, so that the
    // tests can tell a replaced file from an untouched one. A fatal failure here keeps the test
    // body from running. The size check also catches a failed read, which readAll reports as an
    // empty array.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.filePath(QStringLiteral("picrecwav"));
        ASSERT_TRUE(QDir().mkdir(dir));
        target = dir + QStringLiteral("/w_5.wav");
        const auto first = soundpath::makeTone(440, 22050, 22050, 0.3);
        ASSERT_TRUE(saveWavAtomic(target, first, 22050).isOk());
        before = readAll(target);
        ASSERT_EQ(before.size(), 44 + 2 * 22050);
    }
    // Names only, not recursive, in QDir's default order by name. Folders and hidden files are
    // included, so a leftover scratch file shows up as an extra entry.
    QStringList entries() const
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The directory is deleted with its contents when the fixture goes, and each test gets a
    // fixture of its own, so files left by one test cannot reach another.
    QTemporaryDir tmp;
    QString dir, target;
    QByteArray before;
    // Three seconds at 880 Hz against the earlier take's one second at 440 Hz, so the two differ
    // in length as well as in content. Saved, it takes 44 + 2 * 66150 = 132344 bytes, far beyond
    // the 8192 that the file size limits below allow.
    std::vector<std::int16_t> second = soundpath::makeTone(880, 22050, 3 * 22050, 0.3);
};

TEST_F(AtomicSave, ReplacesAnEarlierTake)
{
    ASSERT_TRUE(saveWavAtomic(target, second, 22050).isOk());
    auto t = readWav(target);
    ASSERT_TRUE(t.isOk());
    EXPECT_EQ(t.value().samples, second);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("w_5.wav")});
}

// The directory cannot be flushed after the rename: the new take is in place,
// so the save succeeds, with a warning that names the file, the folder and
// the reason, and no scratch file is left.
TEST_F(AtomicSave, AFolderThatCannotBeFlushedStillSavesWithAWarning)
{
    // Staged only now because the save in SetUp has to succeed first.
    testing::FailingDirectorySync failing(EIO);
    const auto s = saveWavAtomic(target, second, 22050);
    EXPECT_EQ(failing.calls(), 1);
    EXPECT_EQ(failing.directories(), 1) << "the flush that fails must be the directory's";
    ASSERT_TRUE(s.isOk()) << s.error().toStdString();
    const QString& warning = s.value().warning;
    EXPECT_TRUE(warning.contains(QStringLiteral("\"%1\"").arg(target))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("directory \"%1\"").arg(dir))) << warning.toStdString();
    // The reason is compared with strerror's text instead of a fixed phrase, so the check holds in
    // whatever locale the test runs.
    EXPECT_TRUE(warning.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << warning.toStdString();
    auto t = readWav(target);
    ASSERT_TRUE(t.isOk()) << t.error().toStdString();
    EXPECT_EQ(t.value().samples, second) << "the new take must be in place";
    EXPECT_EQ(entries(), QStringList{QStringLiteral("w_5.wav")});
}

// A file size limit makes the write fail part-way, as a full disk would; it
// holds for root too. SIGXFSZ is ignored so that write() returns EFBIG.
TEST_F(AtomicSave, AFailedWriteKeepsTheEarlierTake)
{
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, which
    // would take the whole test program down instead of failing one write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
    // limit, which is what lets the test put the old value back.
    small.rlim_cur = 8192; // the new take needs 132 kB
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto s = saveWavAtomic(target, second, 22050);
    // The limit holds for the whole process, so it is lifted before the checks, which may return
    // early and would otherwise leave it in force for the tests that follow.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(target)) << s.error().toStdString();
    EXPECT_EQ(readAll(target), before) << "the earlier take must survive byte for byte";
    EXPECT_EQ(entries(), QStringList{QStringLiteral("w_5.wav")}) << "the scratch file must be gone";
}

TEST_F(AtomicSave, ADirectoryThatIsAFileFailsCleanly)
{
    // The path leads through an ordinary file, so the scratch file cannot even be made; the plain
    // file must still be empty afterwards.
    const QString notDir = tmp.filePath(QStringLiteral("plainfile"));
    QFile f(notDir);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto s = saveWavAtomic(notDir + QStringLiteral("/w_5.wav"), second, 22050);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(QStringLiteral("Not a directory"))) << s.error().toStdString();
    EXPECT_EQ(readAll(notDir), QByteArray());
}

// The rename is the last step: when it fails (the target is a directory),
// nothing of the new take stays behind and the target is untouched.
TEST_F(AtomicSave, AFailedRenameLeavesNoScratchFile)
{
    // The scratch file can be made and filled here, since the folder itself is in order; only
    // putting it onto a directory is impossible. That makes the clean-up after a complete write
    // the thing under test.
    const QString blocker = dir + QStringLiteral("/w_6.wav");
    ASSERT_TRUE(QDir().mkdir(blocker));
    ASSERT_TRUE(QFile::copy(target, blocker + QStringLiteral("/inside")));
    const auto s = saveWavAtomic(blocker, second, 22050);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(blocker)) << s.error().toStdString();
    EXPECT_TRUE(QFileInfo(blocker).isDir());
    // The listing does not descend, so the copy inside w_6.wav is not expected in it; a scratch
    // file would come as a third name.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("w_5.wav"), QStringLiteral("w_6.wav")}));
    EXPECT_EQ(readAll(target), before);
}

// A failed save says what the system said as data, not only in words: its
// kind and the system's error travel to the examiner's message (a full disk
// is told as one, with what to do), from every step of the save: making the
// scratch file, writing the sound through libsndfile, and the rename. The
// English diagnostic still names the take.
class AtomicSaveFault;
// One way to make a save fail, with the reason it must carry. The paths are made by functions
// because the table is built before the tests run, when the fixture's temporary directory does not
// exist yet.
struct SaveFault {
    const char* name;
    // Stages the fault; gives the path of the take to save.
    std::function<QString(AtomicSaveFault& t)> stage;
    // Left empty where nothing has to be put back; the test asks before calling it, since calling
    // an empty std::function throws.
    std::function<void(AtomicSaveFault& t)> undo; // after the save
    ReasonKind kind;
    int code; // errno
};
void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the AtomicSave fixture through WithParamInterface, because TestWithParam
// would bring in a second Test base. The public accessors are there for the table's lambdas, which
// stand outside the class and cannot reach the protected members.
class AtomicSaveFault : public AtomicSave, public ::testing::WithParamInterface<SaveFault> {
public:
    QString inWork(const QString& name) const { return tmp.filePath(name); }
    const QString& folder() const { return dir; }
    const QString& take() const { return target; }
    // The old limit and signal handler are kept in the fixture because stage and undo are separate
    // functions with nothing else in common; stage fills both and undo reads them.
    rlimit savedLimit{};
    void (*savedHandler)(int) = nullptr;
};

TEST_P(AtomicSaveFault, CarriesTheSystemsKindAndError)
{
    const SaveFault& c = GetParam();
    const QString path = c.stage(*this);
    const auto s = saveWavAtomic(path, second, 22050);
    // Comes before the first check, which returns on failure and would leave a lowered limit
    // behind for the later tests.
    if (c.undo)
        c.undo(*this);
    ASSERT_FALSE(s.isOk());
    EXPECT_EQ(static_cast<int>(s.reason().kind), static_cast<int>(c.kind)) << s.error().toStdString();
    EXPECT_EQ(s.reason().code, c.code) << s.error().toStdString();
    // The system's words must belong to the same errno as the code, so that the two cannot
    // contradict each other.
    EXPECT_EQ(s.reason().system, QString::fromLocal8Bit(std::strerror(c.code)));
    EXPECT_TRUE(s.error().contains(path)) << s.error().toStdString();
}

// The first two rows fail while the scratch file is being made, the third while the sound is
// written and the last at the rename. ENOENT and ENOTDIR have reason kinds of their own; EFBIG and
// EISDIR share ioFailed, so there only the code tells which it was. EISDIR is what rename gives
// when a file is to replace a directory.
INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicSaveFault,
    ::testing::Values(
        SaveFault{"folder_missing", [](AtomicSaveFault& t) { return t.inWork(QStringLiteral("gone/w_1.wav")); }, {},
                  ReasonKind::fileMissing, ENOENT},
        SaveFault{"folder_is_a_file",
                  [](AtomicSaveFault& t) {
                      // The file is closed when the lambda returns but stays on disk, so the path
                      // given back runs through an ordinary file. EXPECT is used because the
                      // ASSERT macros return without a value, which a lambda that gives a QString
                      // does not allow.
                      QFile plain(t.inWork(QStringLiteral("plain")));
                      EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
                      return plain.fileName() + QStringLiteral("/w_1.wav");
                  },
                  {}, ReasonKind::notFolder, ENOTDIR},
        // A file size limit refuses the sound's bytes part way, as a full
        // disk would; it holds for root too. SIGXFSZ is ignored so that
        // write() returns EFBIG.
        SaveFault{"sound_refused_part_way",
                  [](AtomicSaveFault& t) {
                      t.savedHandler = std::signal(SIGXFSZ, SIG_IGN);
                      EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &t.savedLimit), 0);
                      rlimit small = t.savedLimit;
                      small.rlim_cur = 8192; // the take needs 132 kB
                      EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
                      return t.take();
                  },
                  [](AtomicSaveFault& t) {
                      // The limit goes back before the handler does, so there is no moment in
                      // which a write over the limit would raise a signal that is no longer
                      // ignored.
                      EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &t.savedLimit), 0);
                      std::signal(SIGXFSZ, t.savedHandler);
                  },
                  ReasonKind::ioFailed, EFBIG},
        SaveFault{"rename_onto_a_folder",
                  [](AtomicSaveFault& t) {
                      const QString blocker = t.folder() + QStringLiteral("/w_6.wav");
                      EXPECT_TRUE(QDir().mkdir(blocker));
                      EXPECT_TRUE(QFile::copy(t.take(), blocker + QStringLiteral("/inside")));
                      return blocker;
                  },
                  {}, ReasonKind::ioFailed, EISDIR}),
    [](const auto& info) { return std::string(info.param.name); });

// A save cut off by a kill leaves its scratch file; the start-up clean-up
// removes exactly the program's own scratch files: regular files whose
// names fit a mkstemp template, never a take, a look-alike, a folder or a
// link.
TEST_F(AtomicSave, StaleScratchFilesAndOnlyThoseAreRemoved)
{
    // Each name has exactly six letters or digits where the mkstemp template has its six X's.
    const QStringList ours{QStringLiteral(".rec-Ab3xYz.part"), QStringLiteral(".rec-000000.part"),
                           QStringLiteral(".orvanti-probe-Q1w2E3")};
    const QStringList lookAlikes{
        QStringLiteral(".rec-Ab3x_z.part"),      // not a letter or digit where mkstemp puts one
        QStringLiteral(".rec-Ab3xY.part"),       // one X short
        QStringLiteral(".rec-Ab3xYzz.part"),     // one too many
        QStringLiteral(".rec-Ab3xYz.part.wav"),  // more after the template
        QStringLiteral("rec-Ab3xYz.part"),       // not hidden
        QStringLiteral(".orvanti-probe-Q1w2E"),  // one X short
        QStringLiteral("w_.rec-Ab3xYz.part"),
        QStringLiteral(".rec-Ab3xY\u00e9.part"), // a non-ASCII letter
    };
    // Both groups get the same content, so only the name can decide what is removed.
    for (const QString& name : ours + lookAlikes) {
        QFile f(dir + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("partial");
    }
    // The names of this folder and of the link below fit the template exactly, "Dir123" and
    // "Lnk123" being six characters each, so only the kind of entry can spare them. The link
    // points to the real take: following it would endanger the recording itself.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral(".rec-Dir123.part")));
    ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("/.rec-Lnk123.part")));

    const ScratchCleanup cleaned = removeStaleScratch(dir);
    QStringList expectRemoved = ours;
    // Both sides are sorted before comparing, so the test does not depend on the order in which
    // the clean-up meets the files.
    expectRemoved.sort();
    QStringList removed = cleaned.removed;
    removed.sort();
    EXPECT_EQ(removed, expectRemoved);
    EXPECT_EQ(cleaned.problems, QStringList());
    QStringList expectLeft = lookAlikes + QStringList{QStringLiteral(".rec-Dir123.part"),
                                                      QStringLiteral(".rec-Lnk123.part"), QStringLiteral("w_5.wav")};
    // QStringList::sort minds upper and lower case while QDir's default order does not, so the
    // listing is sorted again below to match.
    expectLeft.sort();
    QStringList left = entries();
    left.sort();
    EXPECT_EQ(left, expectLeft);
    EXPECT_EQ(readAll(target), before) << "the take the link points to stays";

    // A missing folder holds nothing to remove.
    const ScratchCleanup none = removeStaleScratch(tmp.filePath(QStringLiteral("absent")));
    EXPECT_EQ(none.removed, QStringList());
    EXPECT_EQ(none.problems, QStringList());
}

// ---------------------------------------------------------------- resampling

struct RateCase {
    const char* name;
    double from;
    double to;
    int channels;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class ResampleTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(ResampleTest, GivesTheExactCountAndKeepsThePitch)
{
    const RateCase& c = GetParam();
    const double freq = 1000;
    // Two seconds of output are asked for. The input covers the same two seconds plus 64 frames,
    // so the end of the output still has real sound to draw on and is not padded: from 48000 to
    // 22050 Hz, 96064 frames go in and 44100 come out.
    const long long outFrames = 2 * static_cast<long long>(c.to);
    const long long inFrames = static_cast<long long>(std::ceil(2 * c.from)) + 64;
    const auto mono = soundpath::makeTone(freq, c.from, inFrames, 0.5);
    std::vector<std::int16_t> in;
    // Frames are interleaved, and each channel carries the same tone.
    for (const auto s : mono)
        for (int ch = 0; ch < c.channels; ++ch)
            in.push_back(s);

    auto out = resample(in, c.channels, c.from, c.to, outFrames);
    ASSERT_TRUE(out.isOk()) << out.error().toStdString();
    ASSERT_EQ(static_cast<long long>(out.value().size()), outFrames * c.channels);

    // Picks the first channel out of the interleaved result, since toneAmplitude would see a tone
    // at another pitch if the channels were left mixed in sequence.
    std::vector<std::int16_t> first;
    for (long long i = 0; i < outFrames; ++i)
        first.push_back(out.value()[static_cast<std::size_t>(i * c.channels)]);
    const double at = soundpath::toneAmplitude(first, c.to, freq);
    EXPECT_NEAR(at, 0.5, 0.05) << "the tone must stay at " << freq << " Hz";
    EXPECT_LT(soundpath::toneAmplitude(first, c.to, freq * c.from / c.to), 0.01)
        << "a tone at the wrongly scaled pitch would show here";
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ResampleTest,
    ::testing::Values(RateCase{"from44100", 44100, 22050, 1}, RateCase{"from48000", 48000, 22050, 1},
                      RateCase{"from16000", 16000, 22050, 1}, RateCase{"to44100_stereo", 22050, 44100, 2},
                      RateCase{"to48000", 22050, 48000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resample, PadsAShortInputWithSilence)
{
    const auto in = soundpath::makeTone(500, 44100, 441, 0.5); // 10 ms
    auto out = resample(in, 1, 44100, 22050, 22050);
    ASSERT_TRUE(out.isOk());
    ASSERT_EQ(out.value().size(), 22050u);
    // The 441 frames of input last 10 ms, about 220 frames at 22050 Hz. Skipping 300 leaves some
    // 80 frames for the filter to ring out; from there on the padding must be exact silence.
    EXPECT_EQ(soundpath::soundSpan(std::span(out.value()).subspan(300), 1).frames(), 0);
}

// The frames a failed capture leaves, at the device's rate, become a take at
// the rate asked for: 1.5 s of a 1 kHz tone keeps its length and its pitch.
TEST(PartialTake, ComesAtTheRateAskedFor)
{
    // The first rate equals the one asked for, the others need conversion by a half and by an
    // uneven ratio. All three must come to the same 33075 frames.
    for (const double deviceRate : {22050.0, 44100.0, 48000.0}) {
        SCOPED_TRACE("device at " + std::to_string(deviceRate) + " Hz");
        AudioLoss loss;
        loss.frames = soundpath::makeTone(1000, deviceRate, static_cast<long long>(1.5 * deviceRate), 0.5);
        loss.deviceRate = deviceRate;
        loss.rate = 22050;
        const Take take = partialTake(loss);
        EXPECT_EQ(take.rate, 22050);
        EXPECT_EQ(take.channels, 1);
        EXPECT_EQ(take.frames(), static_cast<long long>(1.5 * 22050));
        EXPECT_NEAR(soundpath::toneAmplitude(take.samples, 22050, 1000), 0.5, 0.05);
    }
    // The rates are valid and differ here, so it is the missing frames alone that must lead to an
    // empty take, not to padding or an error.
    EXPECT_EQ(partialTake(AudioLoss{AudioFault::stopped, {}, 44100, 22050}).frames(), 0) << "no frames, no take";
}

// ---------------------------------------------------------------- level

struct LevelCase {
    const char* name;
    std::vector<std::int16_t> samples;
    TakeVerdict verdict;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// Gives n samples of a half-scale tone, which does not reach full scale by itself, with exactly
// atFull of them set to full. atFull must not exceed n, or the step below becomes 0 and the marks
// all land on the first sample.
std::vector<std::int16_t> withFullScale(std::size_t n, std::size_t atFull, std::int16_t full)
{
    auto v = soundpath::makeTone(300, 22050, static_cast<long long>(n), 0.5);
    // The marks are spread evenly: 200 in 10000 samples fall on 0, 50, 100 and so on to 9950. They
    // are therefore isolated samples, and the verdict has to come from their share, not from runs.
    // With atFull at 0 the loop body, and with it the division, is not reached.
    for (std::size_t i = 0; i < atFull; ++i)
        v[i * (n / atFull)] = full;
    return v;
}

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, JudgesTheTake)
{
    const LevelCase& c = GetParam();
    const TakeLevel l = measureTake(c.samples);
    EXPECT_EQ(static_cast<int>(judgeTake(l)), static_cast<int>(c.verdict))
        << "peak " << l.peakDbfs << " dBFS, clipped " << l.clippedFraction;
}

// The amplitudes 0.0018 and 0.0056 are about -55 and -45 dBFS, so they pin the limit of silence
// between those levels. One percent at full scale still passes and two percent does not, for
// either sign. Since 32767 is the largest positive sample, -32767 counts as full scale just as
// -32768 does. An empty take has no peak and must be judged silent.
INSTANTIATE_TEST_SUITE_P(
    Takes, LevelTest,
    ::testing::Values(
        LevelCase{"all_zero", std::vector<std::int16_t>(1000, 0), TakeVerdict::Silent},
        LevelCase{"empty", {}, TakeVerdict::Silent},
        LevelCase{"hiss_at_minus_55", soundpath::makeTone(300, 22050, 1000, 0.0018), TakeVerdict::Silent},
        LevelCase{"quiet_at_minus_45", soundpath::makeTone(300, 22050, 1000, 0.0056), TakeVerdict::Ok},
        LevelCase{"speech_level", soundpath::makeTone(300, 22050, 1000, 0.5), TakeVerdict::Ok},
        LevelCase{"one_percent_full_is_ok", withFullScale(10000, 100, 32767), TakeVerdict::Ok},
        LevelCase{"two_percent_positive", withFullScale(10000, 200, 32767), TakeVerdict::Clipped},
        LevelCase{"two_percent_negative", withFullScale(10000, 200, -32768), TakeVerdict::Clipped},
        LevelCase{"minus_32767_counts", withFullScale(10000, 200, -32767), TakeVerdict::Clipped}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- sound check

// soundCheckSeconds of `amplitude` (of full scale) times a sine of `freq`,
// cut at `clipAt` (of full scale), as an input stage that clips it would,
// and rounded.
std::vector<std::int16_t> checkSine(double freq, double amplitude, double clipAt = 1.0)
{
    // The samples are taken at 22050 Hz, the same rate the test hands to measureSoundCheck.
    std::vector<std::int16_t> out(static_cast<std::size_t>(soundCheckSeconds * 22050));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double v = amplitude * std::sin(2 * M_PI * freq * static_cast<double>(i) / 22050);
        // Cutting comes before scaling, so amplitudes above 1 do not overflow 16 bits as long as
        // clipAt is at most 1. With amplitude 4.0 and clipAt 0.7, the parts of the wave beyond 0.7
        // all become 22937 or -22937, which forms the flat tops.
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -clipAt, clipAt) * 32767));
    }
    return out;
}

// Half a second of a 441 Hz tone at `amplitude`, half a second of a
// hiss of +-`hiss` steps, over and over.
std::vector<std::int16_t> checkBursts(double amplitude, int hiss)
{
    std::vector<std::int16_t> out = checkSine(441, amplitude);
    // i / 11025 numbers the half seconds, and the odd ones are overwritten with hiss. The
    // remainder of i * 7919 lies between 0 and 2 * hiss, so taking hiss away centres it on zero;
    // it is made an int first because an unsigned difference could not go negative. With hiss 3,
    // the samples from 11025 on are -3, -1, 1, 3, -2. The result is repeatable, unlike real noise.
    for (std::size_t i = 0; i < out.size(); ++i)
        if ((i / 11025) % 2 == 1)
            out[i] = static_cast<std::int16_t>(static_cast<int>(i * 7919 % static_cast<std::size_t>(2 * hiss + 1)) - hiss);
    return out;
}

struct SoundCheckCase {
    const char* name;
    std::vector<std::int16_t> samples;
    bool clipped; // more than clippedPercentLimit
    SoundVerdict verdict;
};
void PrintTo(const SoundCheckCase& c, std::ostream* os) { *os << c.name; }

class SoundCheckTest : public ::testing::TestWithParam<SoundCheckCase> {};

TEST_P(SoundCheckTest, FindsTheClippingAndGivesTheVerdict)
{
    const SoundCheckCase& c = GetParam();
    const SoundCheck check = measureSoundCheck(c.samples, 22050);
    // Called only when a check fails, as the streamed message is not evaluated otherwise.
    const auto report = [&] {
        return "floor " + std::to_string(check.noiseFloorDbfs) + " dBFS, peak " + std::to_string(check.peakDbfs) +
               " dBFS, clipped " + std::to_string(check.clippedPercent) + " %";
    };
    // The measured share of clipping is checked apart from the verdict, so a right verdict reached
    // for the wrong reason still fails.
    EXPECT_EQ(check.clippedPercent > clippedPercentLimit, c.clipped) << report();
    EXPECT_EQ(static_cast<int>(check.verdict), static_cast<int>(c.verdict)) << report();
}

INSTANTIATE_TEST_SUITE_P(
    Takes, SoundCheckTest,
    ::testing::Values(
        SoundCheckCase{"digital_silence", std::vector<std::int16_t>(22050, 0), false, SoundVerdict::tooQuiet},
        SoundCheckCase{"speech_like_bursts", checkBursts(0.3, 3), false, SoundVerdict::good},
        // Flat tops at -3 dBFS: clipped, then turned down, with the floor of
        // a steady sound.
        SoundCheckCase{"a_square_clipped_below_full_scale", checkSine(441, 4.0, 0.7), true, SoundVerdict::tooLoud},
        SoundCheckCase{"a_sine_clipped_at_full_scale", checkSine(441, 2.0), true, SoundVerdict::tooLoud},
        // Near its peak a loud slow sine keeps a value for several samples,
        // but comes to it by small steps: no flat top.
        SoundCheckCase{"a_loud_sine_of_20_hz", checkSine(20, 0.5), false, SoundVerdict::tooNoisy},
        SoundCheckCase{"a_sine_of_10_hz_at_minus_20", checkSine(10, 0.1), false, SoundVerdict::tooNoisy},
        SoundCheckCase{"a_steady_tone", checkSine(441, 0.5), false, SoundVerdict::tooNoisy},
        // Runs of one value in a quiet hiss are no flat tops.
        SoundCheckCase{"bursts_over_a_hiss_of_one_step", checkBursts(0.3, 1), false, SoundVerdict::good}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
