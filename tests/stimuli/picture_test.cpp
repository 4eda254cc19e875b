#include "stimuli/picture.h"
#include "stimuli/pictureprefetch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <sys/stat.h>

using namespace orvanti;

namespace {

struct PicCase {
    const char* file;
    QSize source;
    // ImageMagick options that write `file` from the picture (progressive,
    // CMYK, 16 bits); empty: Qt writes it in the format the suffix names.
    QStringList magick = {};
    // The format Qt writes, whatever the suffix says; null: the suffix's.
    const char* writeAs = nullptr;
};
void PrintTo(const PicCase& c, std::ostream* os) { *os << c.file; }

class PictureTest : public ::testing::TestWithParam<PicCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(PictureTest, FillsExactlyTheGivenSize)
{
    const PicCase& c = GetParam();
    // Left half red, right half blue: stretching must keep the split in the middle.
    QImage src(c.source, QImage::Format_RGB32);
    src.fill(Qt::red);
    for (int y = 0; y < src.height(); ++y)
        for (int x = src.width() / 2; x < src.width(); ++x)
            src.setPixelColor(x, y, Qt::blue);
    const QString path = dir.filePath(c.file);
    if (c.magick.isEmpty()) {
        ASSERT_TRUE(src.save(path, c.writeAs, 95));
    } else {
        const QString plain = dir.filePath(QStringLiteral("plain.png"));
        ASSERT_TRUE(src.save(plain));
        QProcess convert;
        convert.start(QStringLiteral("convert"), QStringList{plain} + c.magick + QStringList{path});
        ASSERT_TRUE(convert.waitForFinished(120000) && convert.exitCode() == 0)
            << convert.readAllStandardError().toStdString();
    }

    const QSize target(350, 400);
    auto image = loadPicture(path, target);
    ASSERT_TRUE(image.isOk()) << image.error().toStdString();
    EXPECT_EQ(image.value().size(), target);
    const QColor left = image.value().pixelColor(40, 200);
    const QColor right = image.value().pixelColor(310, 200);
    EXPECT_GT(left.red(), 200) << "left " << left.name().toStdString();
    EXPECT_LT(left.blue(), 60) << "left " << left.name().toStdString();
    EXPECT_GT(right.blue(), 200) << "right " << right.name().toStdString();
    EXPECT_LT(right.red(), 60) << "right " << right.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureTest,
                         ::testing::Values(PicCase{"small.png", {40, 30}},
                                           PicCase{"large.jpg", {1600, 1200}},
                                           PicCase{"wide.png", {1200, 100}},
                                           PicCase{"tall.jpg", {90, 900}},
                                           PicCase{"exact.bmp", {350, 400}},
                                           PicCase{"photo.webp", {800, 600}},
                                           PicCase{"scan.tif", {700, 800}},
                                           PicCase{"progressive.jpg", {1600, 1200}, {"-interlace", "JPEG"}},
                                           PicCase{"print.jpg", {800, 600}, {"-colorspace", "CMYK"}},
                                           PicCase{"deep.png", {400, 300}, {"-depth", "16"}},
                                           // Read by content, whatever the suffix says.
                                           PicCase{"jpeg_named.png", {1600, 1200}, {}, "JPEG"},
                                           PicCase{"png_named.jpg", {400, 300}, {}, "PNG"},
                                           PicCase{"no_suffix", {400, 300}, {}, "PNG"},
                                           PicCase{"D.JPG", {1600, 1200}, {}, "JPEG"}));

// A vector picture is rendered at exactly the asked size, sharp: a line one
// viewBox unit wide at x = 50 of 100 lands on the middle column alone, and
// the transparent ground stays transparent (the picture area paints white
// under it).
TEST(VectorPicture, IsRenderedAtTheAreasSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.svg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 100 100\" "
            "preserveAspectRatio=\"none\">"
            "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/></svg>");
    f.close();
    const QSize target(350, 400);
    auto image = loadPicture(path, target);
    ASSERT_TRUE(image.isOk()) << image.error().toStdString();
    ASSERT_EQ(image.value().size(), target);
    // The red half ends at x = 175 exactly: rendered, not scaled up from 10 px.
    EXPECT_EQ(image.value().pixelColor(174, 200).name().toStdString(), "#ff0000");
    EXPECT_EQ(image.value().pixelColor(176, 200).alpha(), 0);
    EXPECT_EQ(image.value().pixelColor(300, 10).alpha(), 0);
}

// A large JPEG is decoded at a reduced size; the orientation its EXIF data
// gives must still be applied. Left half red, right half blue, stored with
// orientation 6 (turn 90 degrees clockwise to view): red ends up on top.
TEST(PictureOrientation, ReducedJpegIsTurnedAsItsExifSays)
{
    QImage src(2400, 1400, QImage::Format_RGB32);
    src.fill(Qt::red);
    for (int y = 0; y < src.height(); ++y)
        for (int x = src.width() / 2; x < src.width(); ++x)
            src.setPixelColor(x, y, Qt::blue);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(src.save(&buffer, "JPEG", 95));
    }
    // APP1 "Exif", big-endian TIFF header, one IFD entry: Orientation (0x0112) = 6.
    const char app1[] = "\xFF\xE1\x00\x22" "Exif\0\0" "MM\x00\x2A\x00\x00\x00\x08"
                        "\x00\x01" "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                        "\x00\x00\x00\x00";
    jpeg.insert(2, QByteArray(app1, sizeof app1 - 1));
    QTemporaryDir dir;
    const QString path = dir.filePath("turned.jpg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(jpeg), jpeg.size());
    f.close();

    auto image = loadPicture(path, QSize(350, 400));
    ASSERT_TRUE(image.isOk()) << image.error().toStdString();
    ASSERT_EQ(image.value().size(), QSize(350, 400));
    const QColor top = image.value().pixelColor(175, 40);
    const QColor bottom = image.value().pixelColor(175, 360);
    EXPECT_GT(top.red(), 200) << "top " << top.name().toStdString();
    EXPECT_LT(top.blue(), 60) << "top " << top.name().toStdString();
    EXPECT_GT(bottom.blue(), 200) << "bottom " << bottom.name().toStdString();
    EXPECT_LT(bottom.red(), 60) << "bottom " << bottom.name().toStdString();
}

// A refused picture names its file and says why as a kind.
struct FailureCase {
    const char* name;
    void (*make)(const QString& path); // makes what stands at `path`
    ReasonKind kind;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

class PictureFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PictureFailures, NameTheFileAndTheirKind)
{
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pic.png"));
    c.make(path);
    const auto image = loadPicture(path, QSize(10, 10));
    ASSERT_FALSE(image.isOk());
    EXPECT_EQ(image.error().toStdString().rfind(path.toStdString() + ": cannot read the picture: ", 0), 0u)
        << image.error().toStdString();
    EXPECT_EQ(image.reason().file, path);
    EXPECT_EQ(static_cast<int>(image.reason().kind), static_cast<int>(c.kind)) << image.error().toStdString();
    EXPECT_FALSE(image.reason().system.isEmpty()) << "the system's or the decoder's own words";
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureFailures,
    ::testing::Values(FailureCase{"missing", [](const QString&) {}, ReasonKind::pictureMissing},
                      FailureCase{"folder", [](const QString& p) { QDir().mkpath(p); }, ReasonKind::pictureIsFolder},
                      FailureCase{"empty", [](const QString& p) { writeBytes(p, {}); }, ReasonKind::pictureEmpty},
                      FailureCase{"not_a_picture",
                                  [](const QString& p) { writeBytes(p, "\xFF\xD8\xFF\xE0 this is not a picture"); },
                                  ReasonKind::pictureUnreadable},
                      FailureCase{"symlink_loop",
                                  [](const QString& p) {
                                      if (::symlink("pic.png", QFile::encodeName(p).constData()) != 0)
                                          throw std::runtime_error("symlink");
                                  },
                                  ReasonKind::pictureUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFailures, GiantPictureIsRefusedByTheAllocationLimit)
{
    // A PNG header that claims 60000 x 60000 pixels: 14 GB if decoded.
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QTemporaryDir dir;
    const QString path = dir.filePath("giant.png");
    ASSERT_TRUE(tiny.save(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // IHDR width and height sit at bytes 16..23, big-endian.
    const char dims[8] = {0, 0, char(0xEA), 0x60, 0, 0, char(0xEA), 0x60};
    bytes.replace(16, 8, QByteArray(dims, 8));
    f.seek(0);
    f.write(bytes);
    f.close();
    ASSERT_GT(QImageReader::allocationLimit(), 0);
    auto image = loadPicture(path, QSize(350, 400));
    EXPECT_FALSE(image.isOk());
}

} // namespace

namespace {

// The event loop through which the prefetch answers.
QCoreApplication& eventLoopApp()
{
    static int argc = 1;
    static char name[] = "picture_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Asks for the picture of `path` and runs the event loop until it comes.
PicturePrefetch::Taken takeNow(PicturePrefetch& prefetch, const QString& path)
{
    eventLoopApp();
    std::optional<PicturePrefetch::Taken> got;
    QEventLoop loop;
    prefetch.request(path, [&](PicturePrefetch::Taken taken) {
        got = std::move(taken);
        loop.quit();
    });
    if (!got)
        loop.exec();
    return std::move(*got);
}

// The prefetch: a prepared picture is used only while its file is the one
// decoded; anything else is decoded at the step, and failures come back there.
enum class Between { Nothing, Replace, Remove, Damage };

struct PrefetchCase {
    const char* name;
    Between between;   // what happens to a.png after the prepare
    const char* taken; // the file the step asks for
    bool prepared;     // the prepared picture is used
    const char* shown; // colour shown; null: the step fails
};
void PrintTo(const PrefetchCase& c, std::ostream* os) { *os << c.name; }

class PrefetchTest : public ::testing::TestWithParam<PrefetchCase> {};

TEST_P(PrefetchTest, UsesThePreparedPictureOnlyWhileTheFileIsTheSame)
{
    const PrefetchCase& c = GetParam();
    QTemporaryDir dir;
    const auto solid = [&](const char* name, QColor colour, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(dir.filePath(QLatin1String(name)));
    };
    ASSERT_TRUE(solid("a.png", Qt::red, {60, 40}));
    ASSERT_TRUE(solid("b.png", Qt::blue, {60, 40}));
    eventLoopApp();
    PicturePrefetch prefetch(QSize(35, 40));
    prefetch.prepare({dir.filePath("a.png")});
    switch (c.between) {
    case Between::Nothing:
        break;
    case Between::Replace: // new content, same name: a new file behind it
        ASSERT_TRUE(QFile::remove(dir.filePath("a.png")));
        ASSERT_TRUE(solid("a.png", Qt::green, {61, 40}));
        break;
    case Between::Remove:
        ASSERT_TRUE(QFile::remove(dir.filePath("a.png")));
        break;
    case Between::Damage: { // cut short in place: same file, other size
        QFile f(dir.filePath("a.png"));
        ASSERT_TRUE(f.resize(20));
        break;
    }
    }
    PicturePrefetch::Taken taken = takeNow(prefetch, dir.filePath(QLatin1String(c.taken)));
    EXPECT_EQ(taken.prepared, c.prepared);
    if (!c.shown) {
        EXPECT_FALSE(taken.image.isOk()) << "the step must fail";
        return;
    }
    ASSERT_TRUE(taken.image.isOk()) << taken.image.error().toStdString();
    EXPECT_EQ(taken.image.value().size(), QSize(35, 40));
    EXPECT_EQ(taken.image.value().pixelColor(17, 20).name().toStdString(), QColor(c.shown).name().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Steps, PrefetchTest,
                         ::testing::Values(PrefetchCase{"unchanged", Between::Nothing, "a.png", true, "red"},
                                           PrefetchCase{"replaced_on_disk", Between::Replace, "a.png", false, "#00ff00"},
                                           PrefetchCase{"removed", Between::Remove, "a.png", false, nullptr},
                                           PrefetchCase{"cut_short", Between::Damage, "a.png", false, nullptr},
                                           PrefetchCase{"not_prepared", Between::Nothing, "b.png", false, "blue"}),
                         [](const auto& info) { return std::string(info.param.name); });

// At most the pictures asked for last and the one on display are held; a
// picture taken stays held for a step back to it.
TEST(Prefetch, HoldsOnlyTheLastNeighbours)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(dir.filePath(QLatin1String(name))));
        paths << dir.filePath(QLatin1String(name));
    }
    eventLoopApp();
    PicturePrefetch prefetch(QSize(4, 4));
    prefetch.prepare({paths[0], paths[1]});
    prefetch.prepare({paths[1], paths[2], dir.filePath("missing.png")});
    QStringList held = prefetch.held();
    held.sort();
    EXPECT_EQ(held, (QStringList{paths[1], paths[2]}));
    EXPECT_TRUE(takeNow(prefetch, paths[1]).prepared);
    EXPECT_TRUE(takeNow(prefetch, paths[1]).prepared) << "a step back to the picture on display";
    prefetch.prepare({paths[2]}, paths[0]);
    EXPECT_EQ(prefetch.held(), QStringList{paths[2]}) << "the one on display is not held once it is no neighbour";
    EXPECT_FALSE(takeNow(prefetch, paths[0]).prepared);
    prefetch.prepare({paths[2]}, paths[0]);
    held = prefetch.held();
    held.sort();
    EXPECT_EQ(held, (QStringList{paths[0], paths[2]})) << "the one on display stays";
}

// A step never waits for its picture: the request returns while the decode
// is held up (here opening a pipe that no one writes to yet, as a slow
// network drive would hold it), and the outcome follows once the file
// could be read (here: empty, since nothing is written). A later request
// replaces the earlier one, whose picture is never handed on.
TEST(Prefetch, AStepDoesNotWaitForItsPicture)
{
    eventLoopApp();
    QTemporaryDir dir;
    const QString pipe = dir.filePath("slow.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << std::strerror(errno);

    PicturePrefetch prefetch(QSize(4, 4));
    int earlierAnswers = 0;
    prefetch.request(dir.filePath("other.png"), [&](PicturePrefetch::Taken) { ++earlierAnswers; });
    std::optional<PicturePrefetch::Taken> got;
    QEventLoop loop;
    prefetch.request(pipe, [&](PicturePrefetch::Taken taken) {
        got = std::move(taken);
        loop.quit();
    });
    EXPECT_FALSE(got.has_value()) << "the request must return before the file is read";

    // Opening the pipe for writing waits for the decoder to open it; closing
    // it without data ends the decoder's read.
    QFile writer(pipe);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) << writer.errorString().toStdString();
    writer.close();
    if (!got)
        loop.exec();
    ASSERT_TRUE(got.has_value());
    ASSERT_FALSE(got->image.isOk());
    EXPECT_TRUE(got->image.error().startsWith(pipe)) << got->image.error().toStdString();
    EXPECT_EQ(earlierAnswers, 0) << "the request replaced by a later one is not answered";
}

} // namespace

namespace {

// A picture name that leads out of pic/ is refused before anything is
// opened, even when it names a picture that is there; one inside pic/ (a
// folder in it too) passes.
struct NameCase {
    const char* name;
    QString picname;
    bool inside;
    bool climbs = false; // joined to pic/, it leads out: loadPicture refuses it too
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PictureName : public ::testing::TestWithParam<NameCase> {};

TEST_P(PictureName, StaysInsideItsFolder)
{
    const NameCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("pic/animals"))));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char* name : {"secret.png", "pic/apple.png", "pic/apple..png", "pic/animals/cat.png"})
        ASSERT_TRUE(red.save(dir.filePath(QLatin1String(name))));

    const Status checked = checkPictureName(c.picname);
    EXPECT_EQ(checked.isOk(), c.inside) << checked.error().toStdString();
    if (!c.inside) {
        EXPECT_EQ(checked.reason().kind, ReasonKind::pictureOutside) << checked.error().toStdString();
        EXPECT_EQ(checked.reason().file, c.picname);
    }
    // As the window joins it to pic/: a name that climbs out is not read.
    const auto loaded = loadPicture(dir.filePath(QStringLiteral("pic/")) + c.picname, QSize(4, 4));
    if (c.climbs) {
        ASSERT_FALSE(loaded.isOk()) << "read from outside pic/";
        EXPECT_EQ(loaded.reason().kind, ReasonKind::pictureOutside) << loaded.error().toStdString();
    } else if (c.inside) {
        EXPECT_TRUE(loaded.isOk()) << loaded.error().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, PictureName,
    ::testing::Values(NameCase{"plain", QStringLiteral("apple.png"), true},
                      NameCase{"in_a_folder", QStringLiteral("animals/cat.png"), true},
                      NameCase{"parent", QStringLiteral("../secret.png"), false, true},
                      NameCase{"climbing_through_a_folder", QStringLiteral("animals/../../secret.png"), false, true},
                      NameCase{"backslashes", QStringLiteral("..\\secret.png"), false, true},
                      NameCase{"far_up", QStringLiteral("../../../../etc/passwd"), false, true},
                      NameCase{"absolute", QStringLiteral("/etc/passwd"), false},
                      NameCase{"drive", QStringLiteral("C:/Windows/win.ini"), false},
                      NameCase{"two_dots_inside_a_name", QStringLiteral("apple..png"), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
