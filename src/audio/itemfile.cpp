/*
 * Builds an item's recording path and makes the checks that belong before its use. recordingPath
 * inserts the item number as given, so checkItemName has to come first; checkRecordingDir tests
 * the directory by really creating a file. Each check stops at its first failure and returns the
 * reason as text.
 */
#include "itemfile.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanti {

namespace {
constexpr qsizetype maxNameBytes = 255; // NAME_MAX on the file systems in use
}

QString recordingPath(const QString& dir, const QString& itemno)
{
    // Both arguments go in at once, so a "%2" inside the directory's name is not taken for a place
    // marker.
    return QStringLiteral("%1/w_%2.wav").arg(dir, itemno);
}

Status checkItemName(const QString& itemno)
{
    const auto refuse = [&](const char* why) {
        return Status::fail(
            QStringLiteral("item number \"%1\" cannot name a recording file: %2")
                .arg(itemno, QString::fromUtf8(why)));
    };
    if (itemno.isEmpty())
        return refuse("it is empty");
    if (itemno == QStringLiteral(".") || itemno == QStringLiteral(".."))
        return refuse("it is a directory name");
    for (qsizetype i = 0; i < itemno.size(); ++i) {
        const QChar c = itemno[i];
        if (c == u'/' || c == u'\\')
            return refuse("it holds a path separator");
        if (c.category() == QChar::Other_Control)
            return refuse("it holds a control character");
        // A character beyond U+FFFF takes two QChars; the pair is stepped over whole, so the test
        // below meets only lone halves.
        if (c.isHighSurrogate() && i + 1 < itemno.size() && itemno[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return refuse("it holds an unpaired surrogate");
    }
    // Measured in UTF-8 bytes, not characters: "w_" and ".wav" take 6, leaving 249, so 124 "é" fit
    // (254 in all) and 125 do not (256).
    const QByteArray name = QStringLiteral("w_%1.wav").arg(itemno).toUtf8();
    if (name.size() > maxNameBytes)
        return refuse("the file name would be longer than 255 bytes");
    return Status::ok();
}

Status checkRecordingDir(const QString& dir)
{
    const QFileInfo info(dir);
    if (!info.exists())
        return Status::fail(QStringLiteral("recording directory \"%1\" does not exist").arg(dir));
    if (!info.isDir())
        return Status::fail(QStringLiteral("recording directory \"%1\" is not a directory").arg(dir));

    QByteArray probe = QFile::encodeName(dir + QStringLiteral("/.orvanti-probe-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // Saved first, as building the message may change errno.
        const int err = errno;
        return Status::fail(QStringLiteral("recording directory \"%1\" cannot be written: %2")
                                .arg(dir, QString::fromLocal8Bit(std::strerror(err))));
    }
    ::close(fd);
    ::unlink(probe.constData());
    return Status::ok();
}

} // namespace orvanti
