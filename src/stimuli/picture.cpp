#include "picture.h"

#include <QImageReader>

namespace orvanti {

Result<QImage> loadPicture(const QString& path, QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(size);
        reader.setQuality(100); // asks the decoder for its smooth scaling path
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
