// orvanti_makedemo <folder>
//
// Draws Orvanti's demo working directory into <folder>: the stimulus list
// lomira.csv, one picture per item in pic/, the record button's image
// pic/ok.png, the window icon r.ico and the recordings folder picrecwav/ (kept
// in git by its own .gitignore). Every image is drawn with QPainter
// (drawings.h); the output is the same bytes on every run: no text or font is
// drawn, Qt's PNG and JPEG encoders are deterministic, and the ICO is
// assembled by this tool (icoencoder.h).
//
// After writing, every picture is read back and checked for format and size,
// and every icon size pixel for pixel, so a missing image plugin or a bad
// encoder fails the run (exit status 1) instead of shipping an unreadable demo.

#include "core/result.h"
#include "drawings.h"
#include "icoencoder.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <vector>

namespace orvanti::demo {
namespace {

Status writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::fail(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Status::fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return Status::ok();
}

struct Item {
    int number;
    const char* picture; // relative to pic/
    const char* word;    // UTF-8
    const char* note;    // UTF-8; the program ignores this column
    QSize size;
    const char* format;
    void (*draw)(QPainter&);
};

const Item items[] = {
    {1, "apple.png", "蘋果", "fruit, red", {400, 400}, "png", drawApple},
    {2, "house.png", "房子", "", {640, 480}, "png", drawHouse},
    {3, "fish.jpg", "魚", "animal", {640, 480}, "jpeg", drawFish},
    {4, "sun.png", "太陽", "", {400, 400}, "png", drawSun},
    {5, "cup.png", "杯子", "", {400, 400}, "png", drawCup},
    {6, "umbrella.png", "雨傘", "tall picture, 300 x 500", {300, 500}, "png", drawUmbrella},
    {7, "key.jpg", "鑰匙", "", {500, 300}, "jpeg", drawKey},
    {8, "tree.png", "樹", "", {300, 500}, "png", drawTree},
    {9, "star.png", "星星", "", {400, 400}, "png", drawStar},
    {10, "car.jpg", "汽車", "vehicle", {640, 480}, "jpeg", drawCar},
    {11, "glasses.png", "眼鏡", "", {600, 300}, "png", drawGlasses},
    {12, "pencil.png", "鉛筆", "wide picture, 1200 x 200", {1200, 200}, "png", drawPencil},
};

// The vector picture of the demo: a balloon as a line drawing on a
// transparent ground, written as SVG text. The program renders it at the
// picture area's size, so its lines stay sharp on every screen.
constexpr int vectorNumber = 13;
constexpr const char* vectorPicture = "balloon.svg";
constexpr const char* vectorWord = "氣球";
constexpr const char* vectorNote = "vector picture (SVG), transparent";
constexpr QSize vectorSize{300, 400};
constexpr const char* vectorSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"400\" viewBox=\"0 0 300 400\">\n"
    "  <ellipse cx=\"150\" cy=\"140\" rx=\"100\" ry=\"120\" fill=\"#e53935\" stroke=\"#222222\" stroke-width=\"6\"/>\n"
    "  <ellipse cx=\"112\" cy=\"96\" rx=\"18\" ry=\"34\" fill=\"#ffffff\" fill-opacity=\"0.6\"/>\n"
    "  <path d=\"M138 262 L162 262 L150 276 Z\" fill=\"#e53935\" stroke=\"#222222\" stroke-width=\"4\" "
    "stroke-linejoin=\"round\"/>\n"
    "  <path d=\"M150 276 C128 310 172 340 150 390\" fill=\"none\" stroke=\"#222222\" stroke-width=\"4\" "
    "stroke-linecap=\"round\"/>\n"
    "</svg>\n";

constexpr QSize tickSize{90, 80};
constexpr int iconSizes[] = {16, 32, 48, 64, 256};
// The demo is shipped in the repository: keep every picture small.
constexpr qint64 maxPictureBytes = 100 * 1024;

QByteArray csvCell(const QByteArray& text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray quoted = text;
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

// UTF-8 without BOM, LF line ends.
QByteArray stimulusList()
{
    QByteArray csv = "itemno,picname,showord,note\n";
    for (const Item& item : items) {
        csv += QByteArray::number(item.number) + ',' + csvCell(item.picture) + ',' +
               csvCell(item.word) + ',' + csvCell(item.note) + '\n';
    }
    csv += QByteArray::number(vectorNumber) + ',' + csvCell(vectorPicture) + ',' + csvCell(vectorWord) + ',' +
           csvCell(vectorNote) + '\n';
    return csv;
}

Status writeImage(const QString& path, const QImage& image, const QByteArray& format)
{
    auto bytes = encode(image, format);
    if (!bytes)
        return Status::fail(QStringLiteral("%1: %2").arg(path, bytes.error()));
    return writeFile(path, bytes.value());
}

std::vector<QImage> iconImages()
{
    std::vector<QImage> images;
    for (const int size : iconSizes) {
        images.push_back(
            paint(clearCanvas({size, size}), [size](QPainter& p) { drawMicrophone(p, size); })
                .convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

Status writeIcon(const QString& path, const std::vector<QImage>& images)
{
    std::vector<IcoImage> entries;
    for (const QImage& image : images) {
        if (image.width() < 256) {
            entries.push_back(bmpIcoImage(image));
            continue;
        }
        auto entry = pngIcoImage(image);
        if (!entry)
            return Status::fail(QStringLiteral("%1: %2").arg(path, entry.error()));
        entries.push_back(std::move(entry).value());
    }
    return writeFile(path, joinIco(entries));
}

// Reads a written picture back: it must decode, in the expected format and size.
Status checkPicture(const QString& path, const QByteArray& format, QSize size)
{
    QImageReader reader(path);
    const QByteArray actualFormat = reader.format();
    const QImage image = reader.read();
    if (image.isNull())
        return Status::fail(
            QStringLiteral("%1 does not read back: %2").arg(path, reader.errorString()));
    if (actualFormat != format || image.size() != size)
        return Status::fail(QStringLiteral("%1 reads back as %2 %3 x %4, expected %5 %6 x %7")
                                .arg(path, QString::fromLatin1(actualFormat))
                                .arg(image.width())
                                .arg(image.height())
                                .arg(QString::fromLatin1(format))
                                .arg(size.width())
                                .arg(size.height()));
    if (QFileInfo(path).size() > maxPictureBytes)
        return Status::fail(QStringLiteral("%1 is %2 bytes, more than the %3 allowed")
                                .arg(path)
                                .arg(QFileInfo(path).size())
                                .arg(maxPictureBytes));
    return Status::ok();
}

// Reads the icon back: every size must come out pixel for pixel as drawn.
Status checkIcon(const QString& path, const std::vector<QImage>& drawn)
{
    QImageReader reader(path, "ico");
    const int expected = int(drawn.size());
    if (reader.imageCount() != expected)
        return Status::fail(QStringLiteral("%1 holds %2 images, expected %3")
                                .arg(path)
                                .arg(reader.imageCount())
                                .arg(expected));
    for (int i = 0; i < expected; ++i) {
        if (!reader.jumpToImage(i))
            return Status::fail(QStringLiteral("%1: cannot reach image %2").arg(path).arg(i));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image != drawn[size_t(i)])
            return Status::fail(
                QStringLiteral("%1: image %2 (%3 x %4) does not read back as the drawn %5 px icon")
                    .arg(path)
                    .arg(i)
                    .arg(image.width())
                    .arg(image.height())
                    .arg(drawn[size_t(i)].width()));
    }
    return Status::ok();
}

Status makeDemo(const QDir& demo)
{
    for (const char* sub : {"pic", "picrecwav"}) {
        if (!demo.mkpath(QString::fromLatin1(sub)))
            return Status::fail(
                QStringLiteral("cannot create %1").arg(demo.filePath(QString::fromLatin1(sub))));
    }
    const QDir pic(demo.filePath(QStringLiteral("pic")));

    if (Status s = writeFile(demo.filePath(QStringLiteral("lomira.csv")), stimulusList()); !s)
        return s;
    // Keeps the recordings folder in git while the takes in it stay out.
    const QString keep = demo.filePath(QStringLiteral("picrecwav/.gitignore"));
    if (Status s = writeFile(keep, "*\n!.gitignore\n"); !s)
        return s;

    for (const Item& item : items) {
        const QString path = pic.filePath(QString::fromLatin1(item.picture));
        const QImage image = paint(whiteCanvas(item.size), item.draw);
        if (Status s = writeImage(path, image, item.format); !s)
            return s;
        if (Status s = checkPicture(path, item.format, item.size); !s)
            return s;
    }

    const QString vector = pic.filePath(QString::fromLatin1(vectorPicture));
    if (Status s = writeFile(vector, vectorSvg); !s)
        return s;
    if (Status s = checkPicture(vector, "svg", vectorSize); !s)
        return s;

    const QString tick = pic.filePath(QStringLiteral("ok.png"));
    if (Status s = writeImage(tick, paint(clearCanvas(tickSize), drawTick), "png"); !s)
        return s;
    if (Status s = checkPicture(tick, "png", tickSize); !s)
        return s;

    const QString icon = demo.filePath(QStringLiteral("r.ico"));
    const std::vector<QImage> icons = iconImages();
    if (Status s = writeIcon(icon, icons); !s)
        return s;
    return checkIcon(icon, icons);
}

} // namespace
} // namespace orvanti::demo

int main(int argc, char* argv[])
{
    // Draws into images only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orvanti_makedemo <demo-folder>\n");
        return 2;
    }
    const orvanti::Status made = orvanti::demo::makeDemo(QDir(args.at(1)));
    if (!made) {
        std::fprintf(stderr, "orvanti_makedemo: %s\n", qPrintable(made.error()));
        return 1;
    }
    return 0;
}
