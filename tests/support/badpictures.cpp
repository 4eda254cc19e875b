#include "support/badpictures.h"

#include <zlib.h>

#include <QBuffer>

#include <algorithm>
#include <stdexcept>

namespace orvanti::testing {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, 90))
        throw std::runtime_error("cannot encode a picture");
    return bytes;
}

// A picture of coloured noise, so that its compressed data run through the
// whole file and a cut loses rows.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 x = 12345;
    for (int r = 0; r < size.height(); ++r)
        for (int c = 0; c < size.width(); ++c) {
            x = x * 1664525u + 1013904223u;
            image.setPixel(c, r, 0xFF000000u | (x >> 8));
        }
    return image;
}

namespace {

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    const auto be32 = [&](quint32 v) {
        png.append(static_cast<char>(v >> 24)).append(static_cast<char>(v >> 16));
        png.append(static_cast<char>(v >> 8)).append(static_cast<char>(v));
    };
    be32(static_cast<quint32>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    be32(static_cast<quint32>(::crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                      static_cast<uInt>(body.size()))));
}

} // namespace

// A complete, valid 8-bit grey PNG of side x side pixels, one colour: a few
// hundred kB on disk that decode to side² bytes (900 MB at 30000).
QByteArray greyPngBomb(int side)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    for (int v : {side, side})
        for (int shift : {24, 16, 8, 0})
            ihdr.append(static_cast<char>((v >> shift) & 0xFF));
    ihdr.append("\x08\x00\x00\x00\x00", 5); // depth 8, grey, deflate, filter 0, no interlace
    appendChunk(png, "IHDR", ihdr);

    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        throw std::runtime_error("deflateInit");
    const int rowsPerPass = 256;
    QByteArray rows;
    for (int r = 0; r < rowsPerPass; ++r)
        rows.append('\0').append(QByteArray(side, '\x80')); // filter "none", mid grey
    QByteArray out(1 << 20, Qt::Uninitialized);
    for (int done = 0; done < side;) {
        const int n = std::min(rowsPerPass, side - done);
        done += n;
        z.next_in = reinterpret_cast<Bytef*>(rows.data());
        z.avail_in = static_cast<uInt>(n * (side + 1));
        const int flush = done == side ? Z_FINISH : Z_NO_FLUSH;
        int ret;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            ret = deflate(&z, flush);
            const auto produced = out.size() - static_cast<qsizetype>(z.avail_out);
            if (produced > 0)
                appendChunk(png, "IDAT", out.left(produced));
        } while (z.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
    }
    deflateEnd(&z);
    appendChunk(png, "IEND", {});
    return png;
}

// An animated GIF of 8 x 8 pixels: a frame in `first`, then one in `second`.
// The image data are LZW codes of 3 bits, a clear code before every pixel,
// so the code table never grows.
QByteArray animatedGif(QColor first, QColor second)
{
    QByteArray gif("GIF89a");
    gif.append("\x08\x00\x08\x00", 4);
    gif.append("\x80\x00\x00", 3); // global table of 2 colours
    for (QColor c : {first, second})
        gif.append(static_cast<char>(c.red())).append(static_cast<char>(c.green())).append(static_cast<char>(c.blue()));
    gif.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (char index : {'\0', '\1'}) {
        gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // 0.1 s per frame
        gif.append("\x2C\x00\x00\x00\x00\x08\x00\x08\x00\x00", 10);
        gif.append('\x02'); // LZW minimum code size: clear = 4, end = 5
        QByteArray codes;
        quint32 acc = 0;
        int bits = 0;
        const auto put = [&](quint32 code) {
            acc |= code << bits;
            bits += 3;
            while (bits >= 8) {
                codes.append(static_cast<char>(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < 64; ++i) {
            put(4);
            put(static_cast<quint32>(index));
        }
        put(5);
        if (bits > 0)
            codes.append(static_cast<char>(acc & 0xFF));
        gif.append(static_cast<char>(codes.size())).append(codes).append('\0');
    }
    gif.append('\x3B');
    return gif;
}

} // namespace orvanti::testing
