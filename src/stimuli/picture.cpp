#include "picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace orvanti {
namespace {

Result<QImage> refuse(const QString& path, const QString& why)
{
    return Result<QImage>::fail(QStringLiteral("%1: cannot read the picture: %2").arg(path, why));
}

// While it lives, collects the messages that the image decoders log and
// passes them on to the handler that was in place. GUI thread only: the
// message handler is process-wide.
class DecoderMessages {
public:
    DecoderMessages() : previous_(qInstallMessageHandler(&DecoderMessages::handle)) { active_ = this; }
    ~DecoderMessages()
    {
        qInstallMessageHandler(previous_);
        active_ = nullptr;
    }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // The decoder's report that the data ended early, or empty. libjpeg fills
    // the missing part of a truncated JPEG with grey and calls it a warning.
    QString truncation() const
    {
        for (const QString& m : messages_)
            if (m.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
                return m;
        return {};
    }
    // Everything logged, for the message of a failed read: the reader's own
    // error text ("Unable to read image data") does not say why.
    QString all() const { return messages_.join(QStringLiteral("; ")); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!active_)
            return;
        active_->messages_.append(message);
        if (active_->previous_)
            active_->previous_(type, context, message);
    }
    static inline DecoderMessages* active_ = nullptr;
    QtMessageHandler previous_;
    QStringList messages_;
};

} // namespace

Result<QImage> loadPicture(const QString& path, QSize size)
{
    // Opened here rather than by the reader, whose only message for every
    // kind of open failure is "File not found": a directory, a symbolic-link
    // loop or a file without read permission is named as such.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(path, file.errorString());
    if (file.size() == 0)
        return refuse(path, QStringLiteral("the file is empty"));

    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    if (!reader.canRead())
        return refuse(path, QStringLiteral("not a picture in a format the program reads"));
    reader.setAutoTransform(true);
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(size);
        reader.setQuality(100); // asks the decoder for its smooth scaling path
    }
    QImage image;
    QString truncated;
    QString logged;
    {
        const DecoderMessages messages;
        image = reader.read();
        truncated = messages.truncation();
        logged = messages.all();
    }
    if (image.isNull()) {
        QString why = reader.error() == QImageReader::InvalidDataError
            ? QStringLiteral("the picture data are damaged or cut short (%1)").arg(reader.errorString())
            : reader.errorString();
        if (!logged.isEmpty())
            why += QStringLiteral(" (%1)").arg(logged);
        return refuse(path, why);
    }
    if (!truncated.isEmpty())
        return refuse(path, QStringLiteral("the picture data end early (%1)").arg(truncated));
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Result<QImage>::ok(std::move(image));
}

} // namespace orvanti
