#pragma once
// Pictures made for the tests that feed the program bad input: noise that a
// cut loses rows of, a decompression bomb, an animated GIF.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace orvanti::testing {

// `image` encoded in `format` ("png", "jpg", ...) at quality 90; throws when
// Qt cannot encode it.
QByteArray encoded(const QImage& image, const char* format);

// A picture of coloured noise, so that its compressed data run through the
// whole file and a cut loses rows.
QImage noise(QSize size);

// A complete, valid 8-bit grey PNG of side x side pixels, one colour: a few
// hundred kB on disk that decode to side² bytes (900 MB at 30000).
QByteArray greyPngBomb(int side);

// An animated GIF of 8 x 8 pixels: a frame in `first`, then one in `second`.
QByteArray animatedGif(QColor first, QColor second);

} // namespace orvanti::testing
