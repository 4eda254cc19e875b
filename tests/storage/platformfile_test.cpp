// The file calls behind platformfile.h, on this system's side: scratch
// files, reading and writing at a position, the replacing rename, removal,
// the plain-file check, and a save into a folder with a Chinese name.
#include "storage/platformfile.h"
#include "storage/atomicfile.h"
#include "audio/wavfile.h"
#include "support/nolinks.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanti {
namespace {

// Runs the file calls on real files in temporary folders, so that the system's own answers and
// error codes are what gets checked. The tests mostly come as tables: a row holds the set-up and
// the expected outcome, and one test body runs for each row with a fresh temporary folder that is
// deleted afterwards. The small helpers here work through Qt and strerror rather than the calls
// under test, so set-up and checks stay independent of them. Failures are checked for their
// message too, which has to name the file, folder or pattern and give the reason. The last test
// goes through the layers above, saving a recording and reading it back.
QString errnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// A file that can't be opened gives the same empty result as an empty one, so comparing with bytes
// that aren't empty also proves that the file exists.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly alone truncates, so bytes already in the file are gone. The file is closed when f goes
// out of scope, before the caller goes on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ------------------------------------------------------------ scratch files

struct ScratchCase {
    const char* name;
    const char* pattern;
    // Must cover the whole file name; the test anchors it at both ends.
    QString shape; // the name the pattern must produce, as a regular expression
};
// GoogleTest finds this overload by the argument's type and prints the row's name in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const ScratchCase& c, std::ostream* os) { *os << c.name; }

class ScratchTest : public ::testing::TestWithParam<ScratchCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ScratchTest, MakesANewEmptyFileNamedAfterThePattern)
{
    const ScratchCase& c = GetParam();
    auto first = NativeFile::createScratch(dir.path(), c.pattern);
    ASSERT_TRUE(first.isOk()) << first.error().toStdString();
    // Same folder and pattern while the first file still exists: the X's have to be filled in
    // differently for this to succeed with a new file.
    auto second = NativeFile::createScratch(dir.path(), c.pattern);
    ASSERT_TRUE(second.isOk()) << second.error().toStdString();

    // Without the anchors a name with extra characters before or after the pattern would match as
    // well.
    const QRegularExpression shape(QRegularExpression::anchoredPattern(c.shape));
    // The list holds pointers because a list of NativeFile values would have to copy the files.
    for (const NativeFile* f : {&first.value(), &second.value()}) {
        const QFileInfo info(f->path());
        EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(shape.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
        EXPECT_TRUE(info.isFile()) << info.filePath().toStdString();
        EXPECT_EQ(info.size(), 0);
    }
    EXPECT_NE(first.value().path(), second.value().path());

    // The mode a plain creat() would give, not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first.value().path()).constData(), &st), 0);
    // The umask can only be read by setting it, hence the pair of calls above that puts it
    // straight back. With a umask of 022 the expected mode is 0666 & ~022 = 0644; the 0777 drops
    // the file type bits from st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// The lambda turns the row's name into the last part of the test's name, so names must be unique
// in the table and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ScratchTest,
    ::testing::Values(
        ScratchCase{"save", ".rec-XXXXXX.part", QStringLiteral("\\.rec-[A-Za-z0-9]{6}\\.part")},
        ScratchCase{"probe", ".orvanti-probe-XXXXXX", QStringLiteral("\\.orvanti-probe-[A-Za-z0-9]{6}")}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedScratchCase {
    const char* name;
    // A function and not a string, because the rows are built before any test has its temporary
    // folder. It may also create what the row needs there.
    std::function<QString(const QString& root)> folder; // made in the test's folder
    const char* pattern;
    QString reason; // part of the message, besides what it names
    bool namesFolder; // else the message names the pattern
};
void PrintTo(const RefusedScratchCase& c, std::ostream* os) { *os << c.name; }

class RefusedScratchTest : public ::testing::TestWithParam<RefusedScratchCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(RefusedScratchTest, SaysWhichFolderAndWhy)
{
    const RefusedScratchCase& c = GetParam();
    // Run once only: for one row this call also writes the file that stands in the folder's place.
    const QString folder = c.folder(dir.path());
    auto made = NativeFile::createScratch(folder, c.pattern);
    ASSERT_FALSE(made.isOk());
    EXPECT_TRUE(made.error().contains(c.reason)) << made.error().toStdString();
    // Only the last part of the folder's path is looked for, such as "gone" for the missing
    // folder. The other kind of row expects the pattern itself, here ".rec.part".
    const QString named = c.namesFolder ? QFileInfo(folder).fileName() : QLatin1String(c.pattern);
    EXPECT_TRUE(made.error().contains(named)) << made.error().toStdString();
    // Hidden is needed because names that begin with a dot are otherwise left out of the listing,
    // and a leftover scratch file would go unseen.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".rec*")}, QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RefusedScratchTest,
    ::testing::Values(
        RefusedScratchCase{"missing_folder", [](const QString& root) { return root + QStringLiteral("/gone"); },
                           ".rec-XXXXXX.part", errnoText(ENOENT), true},
        RefusedScratchCase{"a_file_not_a_folder",
                           [](const QString& root) {
                               const QString f = root + QStringLiteral("/plain");
                               // EXPECT and not ASSERT: a failing ASSERT returns without a value,
                               // which doesn't compile in a lambda that returns a QString.
                               EXPECT_TRUE(writeFile(f, "x"));
                               return f;
                           },
                           ".rec-XXXXXX.part", errnoText(ENOTDIR), true},
        RefusedScratchCase{"pattern_without_xs", [](const QString& root) { return root; }, ".rec.part",
                           QStringLiteral("has no XXXXXX"), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------ reading and writing

// Each row seeks in the file "0123456789" and reads three bytes there.
struct SeekCase {
    const char* name;
    std::int64_t offset;
    NativeFile::From from;
    std::int64_t position;
    // Shorter than three bytes where the file ends first.
    QByteArray read;
};
void PrintTo(const SeekCase& c, std::ostream* os) { *os << c.name; }

class SeekTest : public ::testing::TestWithParam<SeekCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(SeekTest, ReadsAtThePositionItMovedTo)
{
    const SeekCase& c = GetParam();
    auto made = NativeFile::createScratch(dir.path(), "f-XXXXXX");
    ASSERT_TRUE(made.isOk()) << made.error().toStdString();
    NativeFile& f = made.value();
    ASSERT_TRUE(f.write("0123456789", 10).isOk());
    // The position after the write is its end: Current counts from there.
    auto at = f.seek(c.offset, c.from);
    ASSERT_TRUE(at.isOk()) << at.error().toStdString();
    // Worked from the end of the ten bytes written: -3 from Current is 10 - 3 = 7, and -2 from End
    // is 10 - 2 = 8.
    EXPECT_EQ(at.value(), c.position);
    char buffer[3] = {};
    auto got = f.read(buffer, 3);
    ASSERT_TRUE(got.isOk()) << got.error().toStdString();
    // The length comes from the read, as the buffer has no terminator. From position 8 only "89"
    // is left, so the read gives 2; at position 10 it gives 0, which is a success with no bytes
    // and not an error.
    EXPECT_EQ(QByteArray(buffer, static_cast<qsizetype>(got.value())), c.read);
    auto size = f.size();
    ASSERT_TRUE(size.isOk()) << size.error().toStdString();
    // The size is that of the whole file, wherever the position stands after the read.
    EXPECT_EQ(size.value(), 10);
}

using From = NativeFile::From;
INSTANTIATE_TEST_SUITE_P(
    Positions, SeekTest,
    ::testing::Values(SeekCase{"start", 0, From::Start, 0, "012"},
                      SeekCase{"from_start", 4, From::Start, 4, "456"},
                      SeekCase{"back_from_current", -3, From::Current, 7, "789"},
                      SeekCase{"back_from_end", -2, From::End, 8, "89"},
                      SeekCase{"at_the_end", 0, From::End, 10, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativeFileTest, ANegativePositionIsRefusedWithTheFileName)
{
    QTemporaryDir dir;
    auto made = NativeFile::createScratch(dir.path(), "f-XXXXXX");
    ASSERT_TRUE(made.isOk()) << made.error().toStdString();
    // Counted from the start, -1 lies before the first byte, which the system refuses with EINVAL.
    auto at = made.value().seek(-1, From::Start);
    ASSERT_FALSE(at.isOk());
    EXPECT_TRUE(at.error().contains(made.value().path())) << at.error().toStdString();
    EXPECT_TRUE(at.error().contains(errnoText(EINVAL))) << at.error().toStdString();
}

TEST(NativeFileTest, AMovedFileIsClosedOnceByItsNewOwner)
{
    QTemporaryDir dir;
    auto made = NativeFile::createScratch(dir.path(), "f-XXXXXX");
    ASSERT_TRUE(made.isOk()) << made.error().toStdString();
    NativeFile a = std::move(made).value();
    NativeFile b = std::move(a);
    EXPECT_FALSE(a.isOpen());
    EXPECT_TRUE(a.close().isOk()) << "closing a moved-from file does nothing";
    // Checked after a.close(), so it also shows that closing the emptied object left the new
    // owner's file open. The write and flush that follow prove that the file is still usable.
    ASSERT_TRUE(b.isOpen());
    ASSERT_TRUE(b.write("ab", 2).isOk());
    ASSERT_TRUE(b.flush().isOk());
    EXPECT_TRUE(b.close().isOk());
    EXPECT_FALSE(b.isOpen());
    // The path outlives the close, and the bytes are read back through a separate QFile.
    EXPECT_EQ(contentOf(b.path()), QByteArray("ab"));
}

// ------------------------------------------- rename, removal, plain files

struct ReplaceCase {
    const char* name;
    bool targetExists;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public ::testing::TestWithParam<ReplaceCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(ReplaceTest, TheTargetHoldsTheNewBytesAndTheSourceIsGone)
{
    // Source and target share a folder, and so a file system, which a rename needs.
    const QString from = dir.filePath(QStringLiteral(".new"));
    const QString to = dir.filePath(QStringLiteral("w_1.wav"));
    ASSERT_TRUE(writeFile(from, "new"));
    if (GetParam().targetExists) {
        ASSERT_TRUE(writeFile(to, "old take"));
    }
    const Status s = replaceFile(from, to);
    ASSERT_TRUE(s.isOk()) << s.error().toStdString();
    // "new" is shorter than "old take", so bytes left over from the earlier file would show up
    // here.
    EXPECT_EQ(contentOf(to), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_TRUE(syncDirectory(dir.path()).isOk());
}

INSTANTIATE_TEST_SUITE_P(Targets, ReplaceTest,
                         ::testing::Values(ReplaceCase{"over_an_earlier_take", true},
                                           ReplaceCase{"new_name", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFailureTest, AMissingSourceLeavesTheTargetAndNamesBoth)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral(".gone"));
    const QString to = dir.filePath(QStringLiteral("w_1.wav"));
    ASSERT_TRUE(writeFile(to, "old take"));
    // The source was never created, so the rename fails with ENOENT. The target must come through
    // with its old bytes, not be removed ahead of the rename.
    const Status s = replaceFile(from, to);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(from)) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(to)) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(errnoText(ENOENT))) << s.error().toStdString();
    EXPECT_EQ(contentOf(to), QByteArray("old take"));
}

TEST(SyncDirectoryTest, AMissingFolderIsNamedWithTheReason)
{
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("gone"));
    const Status s = syncDirectory(gone);
    ASSERT_FALSE(s.isOk());
    EXPECT_TRUE(s.error().contains(QStringLiteral("directory \"%1\"").arg(gone))) << s.error().toStdString();
    EXPECT_TRUE(s.error().contains(errnoText(ENOENT))) << s.error().toStdString();
}

// ------------------------------- a file system without RENAME_NOREPLACE

// renameNoReplace on each kind of file system that lacks RENAME_NOREPLACE,
// with or without hard links: a new name is taken, and a file, a folder or
// a link that bears the name already is never replaced.
struct NoReplaceCase {
    const char* name;
    // The error that the staged rename gives in place of doing its work.
    int noReplaceErr;
    int linkErr; // 0: hard links work
};
void PrintTo(const NoReplaceCase& c, std::ostream* os) { *os << c.name; }

class NoReplaceTest : public ::testing::TestWithParam<NoReplaceCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(NoReplaceTest, TakesAFreeNameAndNeverReplacesATakenOne)
{
    const NoReplaceCase& c = GetParam();
    // Stays in place until the end of the test, so the crash-safe write at the bottom runs under
    // the same conditions.
    testing::WithoutLinks staged(c.noReplaceErr, c.linkErr);
    const QString from = dir.filePath(QStringLiteral(".rec-abc123.part"));
    const QString free = dir.filePath(QStringLiteral("w_1_a.wav"));
    ASSERT_TRUE(writeFile(from, "version"));

    auto moved = renameNoReplace(from, free);
    ASSERT_TRUE(moved.isOk()) << moved.error().toStdString();
    // A result has two layers: isOk says that the question could be answered, and the value says
    // whether the name was taken over. A name already in use is therefore false, not an error.
    EXPECT_TRUE(moved.value());
    EXPECT_EQ(contentOf(free), QByteArray("version"));
    EXPECT_FALSE(QFileInfo::exists(from));

    // Each name taken in its own way; the source stays where it is.
    const QString file = dir.filePath(QStringLiteral("file"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString link = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(writeFile(file, "earlier"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // The link leads to nothing, so a check that follows links would call the name free. The name
    // must count as taken all the same.
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), link));
    ASSERT_TRUE(writeFile(from, "second"));
    // The last entry is the name filled by the successful move above, so a file placed by
    // renameNoReplace itself is protected like the others.
    for (const QString& taken : {file, folder, link, free}) {
        auto refused = renameNoReplace(from, taken);
        ASSERT_TRUE(refused.isOk()) << refused.error().toStdString();
        EXPECT_FALSE(refused.value()) << taken.toStdString();
    }
    EXPECT_EQ(contentOf(from), QByteArray("second"));
    EXPECT_EQ(contentOf(file), QByteArray("earlier"));
    EXPECT_EQ(contentOf(free), QByteArray("version"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    // One move that succeeded and four that were refused. The count is taken before the crash-safe
    // write below.
    EXPECT_EQ(staged.calls(), 5) << "every rename went through the staged call";

    // A small file's crash-safe write needs neither call.
    const QString scores = dir.filePath(QStringLiteral("scores.csv"));
    ASSERT_TRUE(writeFile(scores, "old"));
    const Status written = writeFileAtomic(scores, "new");
    ASSERT_TRUE(written.isOk()) << written.error().toStdString();
    EXPECT_EQ(contentOf(scores), QByteArray("new"));
}

// In the first row a hard link can still do the work. In the other four both calls fail, with
// different error codes, yet the same moves must succeed and the same names be refused.
INSTANTIATE_TEST_SUITE_P(
    FileSystems, NoReplaceTest,
    ::testing::Values(NoReplaceCase{"links_but_no_noreplace", EINVAL, 0},
                      NoReplaceCase{"exfat", EINVAL, EPERM},
                      NoReplaceCase{"fuse", ENOSYS, ENOSYS},
                      NoReplaceCase{"network_share", ENOTSUP, ENOTSUP},
                      NoReplaceCase{"layered", EINVAL, EXDEV}),
    [](const auto& info) { return std::string(info.param.name); });

// A failure that says nothing about what the file system can do is the
// failure, with the file and the system's reason; nothing is moved.
TEST(NoReplaceFailureTest, AnotherFailureIsReportedAndMovesNothing)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral(".gone"));
    const QString to = dir.filePath(QStringLiteral("w_1_a.wav"));
    // The source is missing each time, but it comes to light at a different step: from the rename,
    // from the link after an unsupported rename, or, in the last pair, from neither call, since
    // both only report what they can't do. All three must end in the same reason.
    for (const auto& [noReplaceErr, linkErr] : {std::pair{ENOENT, 0}, std::pair{EINVAL, ENOENT}, std::pair{EINVAL, EPERM}}) {
        testing::WithoutLinks staged(noReplaceErr, linkErr);
        auto moved = renameNoReplace(from, to);
        ASSERT_FALSE(moved.isOk()) << noReplaceErr << '/' << linkErr;
        EXPECT_EQ(moved.reason().kind, ReasonKind::fileMissing) << moved.error().toStdString();
        EXPECT_EQ(moved.reason().file, from);
        EXPECT_TRUE(moved.error().contains(errnoText(ENOENT))) << moved.error().toStdString();
        // The pairs share this target, so a placeholder left by one would also spoil the next.
        EXPECT_FALSE(QFileInfo::exists(to)) << "no claim of the name is left";
    }
}

struct EntryCase {
    const char* name;
    std::function<void(const QString& path, const QString& root)> make;
    bool plain;
    // Differs from plain for links: a link isn't a plain file, even when it leads to one, but it
    // can be removed.
    bool removable; // by removeFile
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class EntryTest : public ::testing::TestWithParam<EntryCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(EntryTest, OnlyARegularFileIsPlainAndRemovable)
{
    const EntryCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral(".rec-abc123.part"));
    c.make(path, dir.path());
    EXPECT_EQ(isPlainFile(path), c.plain);
    const Status removed = removeFile(path);
    EXPECT_EQ(removed.isOk(), c.removable) << removed.error().toStdString();
    if (c.removable) {
        // exists() follows links and is false for a dangling one even while the link is there, so
        // isSymLink() is asked as well.
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    } else {
        EXPECT_TRUE(removed.error().contains(path)) << removed.error().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTest,
    ::testing::Values(
        EntryCase{"regular_file", [](const QString& p, const QString&) { ASSERT_TRUE(writeFile(p, "x")); }, true,
                  true},
        EntryCase{"folder", [](const QString& p, const QString&) { ASSERT_TRUE(QDir().mkdir(p)); }, false, false},
        EntryCase{"link_to_a_file",
                  [](const QString& p, const QString& root) {
                      ASSERT_TRUE(writeFile(root + QStringLiteral("/target"), "x"));
                      // A relative target is resolved from the link's own folder, which is root,
                      // where the file was just written.
                      ASSERT_TRUE(QFile::link(QStringLiteral("target"), p));
                  },
                  false, true},
        EntryCase{"dangling_link",
                  [](const QString& p, const QString&) { ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), p)); },
                  false, true},
        EntryCase{"missing", [](const QString&, const QString&) {}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------- a save, end to end

// Folder names in other scripts reach the file system whole: the take is
// saved, read back and leaves no scratch file.
struct FolderCase {
    const char* name;
    // May have several levels; mkpath creates them all.
    QString folder;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderNameTest : public ::testing::TestWithParam<FolderCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(FolderNameTest, ATakeIsSavedAndReadBack)
{
    const QString folder = dir.filePath(GetParam().folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/w_1.wav");
    std::vector<std::int16_t> samples(2205);
    // Gives a sawtooth from -1000 to 999 that fits 16 bits: i = 0 gives -1000, i = 54 gives 998
    // and i = 55 wraps to -965. The inner cast to int comes before the subtraction, because an
    // unsigned remainder below 1000 would wrap round instead of going negative.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 2000) - 1000);

    const auto saved = saveWavAtomic(target, samples, 22050);
    ASSERT_TRUE(saved.isOk()) << saved.error().toStdString();
    EXPECT_EQ(saved.value().warning, QString());
    // Hidden files are listed too, so a scratch file left beside the take would fail the
    // comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("w_1.wav")});

    const auto read = readWav(target);
    ASSERT_TRUE(read.isOk()) << read.error().toStdString();
    EXPECT_EQ(read.value().rate, 22050);
    EXPECT_EQ(read.value().channels, 1);
    // Compares every sample, so a changed length, byte order or value would show.
    EXPECT_EQ(read.value().samples, samples);
}

INSTANTIATE_TEST_SUITE_P(Scripts, FolderNameTest,
                         ::testing::Values(FolderCase{"ascii", QStringLiteral("picrecwav")},
                                           FolderCase{"traditional_chinese", QString::fromUtf8("錄音/受試者一")},
                                           FolderCase{"blank_and_accents", QString::fromUtf8("Prüfung 2/é")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
