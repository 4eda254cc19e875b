#include "stimuli/picture.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>

#include <algorithm>
#include <cstdio>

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

// A picture refused for a reason of `kind`; `why` is the system's or the
// decoder's own text.
Reason pictureRefusal(ReasonKind kind, const QString& path, const QString& why)
{
    Reason r = Reason::of(kind, path, QStringLiteral("%1: cannot read the picture: %2").arg(path, why));
    r.system = why;
    return r;
}

// The kind of a failed open of the picture at `path`, from the file itself.
ReasonKind openFailureKind(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReasonKind::pictureMissing;
    if (info.isDir())
        return ReasonKind::pictureIsFolder;
    if (info.exists() && !info.isReadable())
        return ReasonKind::pictureNoPermission;
    return ReasonKind::pictureUnreadable; // a symbolic-link loop, a device that refuses
}

// While it lives, collects the messages that the image decoders log on this
// thread. On the GUI thread it passes them on to the handler that was in
// place; a prefetch worker keeps them to itself, since the examiner hears of
// a picture at its step (the failure message carries them), not before.
// Pictures are decoded on the GUI thread and on the workers at once, and
// Qt's message handler is process-wide: it is installed once, and each
// thread collects into its own collector.
class DecoderMessages {
public:
    DecoderMessages()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { previous_ = qInstallMessageHandler(&DecoderMessages::handle); });
        active_ = this;
        const QCoreApplication* app = QCoreApplication::instance();
        forward_ = !app || QThread::currentThread() == app->thread();
    }
    ~DecoderMessages() { active_ = nullptr; }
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
        if (active_) {
            active_->messages_.append(message);
            if (!active_->forward_)
                return;
        }
        if (previous_)
            previous_(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
    static inline thread_local DecoderMessages* active_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    QStringList messages_;
    bool forward_ = true;
};

bool holdsParentSegment(const QString& path)
{
    for (const QStringView segment : QStringView(path).tokenize(u'/'))
        for (const QStringView part : segment.tokenize(u'\\'))
            if (part == u"..")
                return true;
    return false;
}

Reason outside(const QString& file, const QString& why)
{
    Reason r = Reason::of(ReasonKind::pictureOutside, file,
                          QStringLiteral("%1: the picture is not read: %2").arg(file, why));
    r.system = why;
    return r;
}

} // namespace

Status checkPictureName(const QString& picname)
{
    const bool absolute = picname.startsWith(u'/') || picname.startsWith(u'\\') ||
                          (picname.size() >= 2 && picname.at(1) == u':' && picname.at(0).isLetter());
    if (absolute)
        return Status::fail(outside(picname, QStringLiteral("the name is an absolute path, outside pic/")));
    if (holdsParentSegment(picname))
        return Status::fail(outside(picname, QStringLiteral("the name leads out of pic/ (\"..\")")));
    return Status::ok();
}

namespace {

// Opens the picture at `path` in `file`. Opened here rather than by the
// reader, whose only message for every kind of open failure is "File not
// found": a directory, a symbolic-link loop or a file without read
// permission is named as such.
Status openPictureFile(QFile& file, const QString& path)
{
    if (!file.open(QIODevice::ReadOnly))
        return Status::fail(pictureRefusal(openFailureKind(path), path, file.errorString()));
    if (file.size() == 0)
        return Status::fail(pictureRefusal(ReasonKind::pictureEmpty, path, QStringLiteral("the file is empty")));
    return Status::ok();
}

// Gives `reader` the format of `file`. The format comes from the content,
// whatever the suffix says: a JPEG saved as "apple.png", a PNG named ".jpg"
// or without a suffix. The suffix only helps where the content does not
// tell (an SVG file may start with anything XML allows). Without a format
// name the reader asks each format's handler to recognise the content; only
// when none does is the suffix tried.
Status recognisePicture(QImageReader& reader, QFile& file, const QString& path)
{
    if (!reader.canRead()) {
        reader.setDevice(&file); // forgets the failed handler
        reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    }
    if (!reader.canRead())
        return Status::fail(
            pictureRefusal(ReasonKind::pictureUnreadable, path, QStringLiteral("not a picture in a format the program reads")));
    return Status::ok();
}

// The size the picture is shown at in `area`: the area's, or as `fit`
// keeps its aspect, as far as the reader can tell its size before decoding.
QSize fittedSize(const QImageReader& reader, QSize area, PictureFit fit)
{
    QSize size = area;
    if (fit == PictureFit::keepAspect) {
        QSize source = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            source.transpose();
        if (source.isValid() && !source.isEmpty())
            size = source.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    return size;
}

// Has `reader` decode near `size` where the format gains from it.
void decodeNear(QImageReader& reader, QSize size)
{
    // Only JPEG gains from scaling while decoding; other formats' readers
    // decode in full and then scale, more slowly than the scaling after.
    // format() is the format the content was recognised as.
    if (const QByteArray format = reader.format(); format == "jpeg" || format == "jpg") {
        QSize need = size;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            need.transpose(); // the reduction applies before the rotation
        if (const QSize reduced = jpegReduction(reader.size(), need); reduced.isValid()) {
            reader.setScaledSize(reduced);
            reader.setQuality(100); // smooth scaling should Qt's size differ by a pixel
        }
    }
    // A vector picture is rendered straight at the area's size: no scaling
    // filter, so line drawings stay sharp at every screen size.
    if (const QByteArray format = reader.format(); format == "svg" || format == "svgz")
        reader.setScaledSize(size);
}

// The picture decoded; refused when the decoder fails or reports that the
// data end early, with what the decoders logged.
Result<QImage> decodePicture(QImageReader& reader, const QString& path)
{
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
        return Result<QImage>::fail(pictureRefusal(ReasonKind::pictureUnreadable, path, why));
    }
    if (!truncated.isEmpty())
        return Result<QImage>::fail(pictureRefusal(ReasonKind::pictureUnreadable, path,
                                            QStringLiteral("the picture data end early (%1)").arg(truncated)));
    return Result<QImage>::ok(std::move(image));
}

} // namespace

Result<QImage> loadPicture(const QString& path, QSize area, PictureFit fit)
{
    using R = Result<QImage>;
    if (holdsParentSegment(path))
        return R::fail(outside(path, QStringLiteral("its name leads out of the picture folder (\"..\")")));
    QFile file(path);
    if (Status opened = openPictureFile(file, path); !opened)
        return R::fail(opened.reason());
    QImageReader reader(&file);
    if (Status known = recognisePicture(reader, file, path); !known)
        return R::fail(known.reason());
    reader.setAutoTransform(true);
    QSize size = fittedSize(reader, area, fit);
    decodeNear(reader, size);
    auto decoded = decodePicture(reader, path);
    if (!decoded)
        return decoded;
    QImage image = std::move(decoded).value();
    // A picture whose size the reader could not tell before decoding (some
    // vector pictures) is fitted now.
    if (fit == PictureFit::keepAspect && size == area && !image.size().isEmpty())
        size = image.size().scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return R::ok(std::move(image));
}

} // namespace orvanti
