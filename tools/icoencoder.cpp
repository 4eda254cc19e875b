/*
 * Encodes single images through Qt and packs several into one ICO byte stream. bmpIcoImage and
 * pngIcoImage each pair image data with the start of its directory entry; joinIco adds the missing
 * offset, which depends on how many images there are and on the data sizes before it. Multi-byte
 * ICO and BMP fields go through the two append helpers, so they come out little-endian on any
 * host.
 */
#include "icoencoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QString>
#include <QtEndian>

namespace orvanti::demo {
namespace {

void appendLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Must stay exactly 12 bytes (4 single bytes, 2 + 2, then 4): joinIco adds a 4-byte offset and
// counts 16 bytes per entry.
QByteArray icoEntryHead(QSize size, qsizetype dataBytes)
{
    QByteArray head;
    head.append(char(size.width() >= 256 ? 0 : size.width())); // 0 stands for 256
    head.append(char(size.height() >= 256 ? 0 : size.height()));
    head.append(char(0)); // no palette
    head.append(char(0)); // reserved
    appendLe16(head, 1);  // colour planes
    appendLe16(head, 32); // bits per pixel
    appendLe32(head, quint32(dataBytes));
    return head;
}

} // namespace

Result<QByteArray> encode(const QImage& image, const QByteArray& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(90);
    if (!writer.write(image))
        return Result<QByteArray>::fail(
            QStringLiteral("cannot encode a %1 x %2 image as %3: %4")
                .arg(image.width())
                .arg(image.height())
                .arg(QString::fromLatin1(format), writer.errorString()));
    return Result<QByteArray>::ok(bytes);
}

IcoImage bmpIcoImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    // One bit per pixel, rounded up to whole 32-bit units: w = 48 gives 79 / 32 * 4 = 8 bytes, 6
    // of them holding pixels.
    const int maskRowBytes = (w + 31) / 32 * 4;

    QByteArray data;
    appendLe32(data, 40); // BITMAPINFOHEADER size
    appendLe32(data, quint32(w));
    appendLe32(data, quint32(2 * h)); // colour rows followed by mask rows
    appendLe16(data, 1);              // planes
    appendLe16(data, 32);             // bits per pixel
    appendLe32(data, 0);              // BI_RGB
    appendLe32(data, quint32(w * h * 4 + maskRowBytes * h));
    for (int i = 0; i < 4; ++i) // resolution and palette: unused
        appendLe32(data, 0);

    // Both bitmaps run bottom-up; colour pixels are B, G, R, A.
    for (int y = h - 1; y >= 0; --y) {
        // Colour rows need no padding, since 4 bytes per pixel always end on a 32-bit boundary.
        for (int x = 0; x < w; ++x) {
            const QRgb px = argb.pixel(x, y);
            const char bgra[4] = {char(qBlue(px)), char(qGreen(px)), char(qRed(px)),
                                  char(qAlpha(px))};
            data.append(bgra, 4);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        data.append(row);
    }
    return {icoEntryHead(argb.size(), data.size()), data};
}

Result<IcoImage> pngIcoImage(const QImage& image)
{
    auto png = encode(image, "png");
    if (!png)
        return Result<IcoImage>::fail(png.error());
    return Result<IcoImage>::ok({icoEntryHead(image.size(), png.value().size()), png.value()});
}

QByteArray joinIco(const std::vector<IcoImage>& images)
{
    QByteArray out;
    appendLe16(out, 0);
    appendLe16(out, 1); // type: icon
    appendLe16(out, quint16(images.size()));
    // Data starts after the 6-byte header and the whole directory, so with two images the first
    // offset is 38. Both loops must keep the same order for the offsets to match.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const IcoImage& image : images) {
        out.append(image.entryHead);
        appendLe32(out, offset);
        offset += quint32(image.data.size());
    }
    for (const IcoImage& image : images)
        out.append(image.data);
    return out;
}

} // namespace orvanti::demo
