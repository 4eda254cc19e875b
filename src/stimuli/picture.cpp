#include "picture.h"

#include <QImageReader>

namespace orvanti {
namespace {

// JPEG: the largest reduction by 2, 4 or 8 that still covers `need`, as a
// size to hand to the reader, or an invalid size when there is none.
// libjpeg-turbo has fast (SIMD) inverse DCTs for exactly these reductions;
// Qt otherwise picks any M/8 (7/8, 3/8, ...), whose plain C paths cost more
// than decoding at full size. The sizes are rounded down so that Qt's choice
// of M/8 from them comes out as 8/d and not one step larger.
QSize jpegReduction(QSize full, QSize need)
{
    for (const int d : {8, 4, 2}) {
        const QSize reduced(full.width() / d, full.height() / d);
        if (reduced.width() >= need.width() && reduced.height() >= need.height())
            return reduced;
    }
    return {};
}

} // namespace

Result<QImage> loadPicture(const QString& path, QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Only JPEG gains from scaling while decoding; other formats' readers
    // decode in full and then scale, more slowly than the scaling below.
    if (reader.format() == "jpeg") {
        QSize need = size;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            need.transpose(); // the reduction applies before the rotation
        if (const QSize reduced = jpegReduction(reader.size(), need); reduced.isValid()) {
            reader.setScaledSize(reduced);
            reader.setQuality(100); // smooth scaling should Qt's size differ by a pixel
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return Result<QImage>::fail(
            QStringLiteral("%1: cannot read the picture: %2").arg(path, reader.errorString()));
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Result<QImage>::ok(std::move(image));
}

} // namespace orvanti
