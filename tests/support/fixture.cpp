/*
 * Builds a throwaway folder with the files a window test expects and makes it the process's
 * working directory until the fixture is destroyed. Lists and pictures go through the same path
 * resolution, and a failed write throws, so a test does not run on half a setup.
 */
#include "support/fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <stdexcept>

namespace orvanti::testing {

WorkDir::WorkDir() : previous_(QDir::currentPath())
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a temporary folder");
    picture(QStringLiteral("r.ico"), Qt::darkGreen, QSize(32, 32));
    picture(QStringLiteral("pic/ok.png"), Qt::green, QSize(90, 80));
    QDir(dir_.path()).mkpath(QStringLiteral("picrecwav"));
    QDir::setCurrent(dir_.path());
}

// Runs before the members are destroyed, so the process has left the folder when QTemporaryDir
// removes it.
WorkDir::~WorkDir() { QDir::setCurrent(previous_); }

void WorkDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + target).toStdString());
}

void WorkDir::picture(const QString& relative, QColor colour, QSize size) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(target))
        throw std::runtime_error(("cannot write " + target).toStdString());
}

void WorkDir::list(const QString& relative, int count, const QString& prefix, int first) const
{
    QByteArray csv = "itemno,picname,showord\n";
    for (int n = first; n < first + count; ++n) {
        const QString pic = QStringLiteral("%1%2.png").arg(prefix).arg(n);
        // Both %1 take the number: n = 3 with prefix "p" gives "3,p3.png,w3".
        csv += QStringLiteral("%1,%2,w%1\n").arg(n).arg(pic).toUtf8();
        picture(QStringLiteral("pic/") + pic, colourOf(n));
    }
    write(relative, csv);
}

// 47 and 360 share no factor, so 360 consecutive numbers get different hues; n = 8 gives 376 % 360
// = 16.
QColor WorkDir::colourOf(int n) { return QColor::fromHsv((n * 47) % 360, 200, 220); }

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace orvanti::testing
