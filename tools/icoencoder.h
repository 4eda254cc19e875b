#pragma once
// Encodes images into bytes in memory: single pictures through Qt's image
// writers, and a Windows icon (ICO) file assembled here byte by byte so that
// the same images always give the same bytes. All results are values the
// caller owns; nothing is written to disk.

#include "core/result.h"

#include <QByteArray>
#include <QImage>
#include <vector>

namespace orvanti::demo {

// Encodes `image` with Qt's writer for `format` ("png", "jpeg", ...); JPEG at
// quality 90. Fails, naming the image size and format, when the writer fails.
Result<QByteArray> encode(const QImage& image, const QByteArray& format);

// One image of an ICO file: the 16-byte directory entry without its offset
// field (bytes 0..11) and the image data the entry points at. Every entry
// states 32 bits per pixel and no palette.
struct IcoImage {
    QByteArray entryHead;
    QByteArray data;
};

// For sizes below 256 px: a 32-bit BMP (B, G, R, A rows, bottom-up) with an
// AND mask set where alpha is 0, which Windows has read since XP. Written here
// rather than by Qt's ico writer, which leaves the row padding of the mask
// uninitialised and so differs from run to run. Any image format is accepted;
// it is converted to ARGB32 (not premultiplied) first.
IcoImage bmpIcoImage(const QImage& image);

// For the 256 x 256 px size: the image stored as PNG, as Windows has allowed
// since Vista; as a BMP it alone would take about 270 KB. Fails when PNG
// encoding fails.
Result<IcoImage> pngIcoImage(const QImage& image);

// The whole ICO file: header, directory and image data, in the order given.
QByteArray joinIco(const std::vector<IcoImage>& images);

} // namespace orvanti::demo
