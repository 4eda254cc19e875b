// orvanti_makeicons <folder>
//
// Draws the program's icon for the desktop's hicolor theme: the window
// icon's microphone badge (drawMicrophone, as in r.ico) at each size the
// launchers ask for, written as <folder>/<N>x<N>/apps/org.orvanti.Orvanti.png.
// Run at build time for the Debian package. The output is the same bytes on
// every run (no text is drawn; Qt's PNG encoder is deterministic). Every
// file is read back and compared pixel for pixel; a mismatch or a write
// failure ends the run with status 1.

#include "core/result.h"
#include "drawings.h"
#include "icoencoder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

namespace orvanti::demo {
namespace {

constexpr int themeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

Status writeThemeIcon(const QDir& root, int size)
{
    const QString dir = QStringLiteral("%1x%1/apps").arg(size);
    if (!root.mkpath(dir))
        return Status::fail(QStringLiteral("cannot create %1").arg(root.filePath(dir)));
    const QString path = root.filePath(dir + QStringLiteral("/org.orvanti.Orvanti.png"));
    const QImage drawn = paint(clearCanvas({size, size}), [size](QPainter& p) { drawMicrophone(p, size); })
                             .convertToFormat(QImage::Format_ARGB32);
    auto bytes = encode(drawn, "png");
    if (!bytes)
        return Status::fail(QStringLiteral("%1: %2").arg(path, bytes.error()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.value()) != bytes.value().size() || !file.commit())
        return Status::fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QImageReader reader(path, "png");
    if (reader.read().convertToFormat(QImage::Format_ARGB32) != drawn)
        return Status::fail(QStringLiteral("%1 does not read back as the drawn %2 px icon").arg(path).arg(size));
    return Status::ok();
}

} // namespace
} // namespace orvanti::demo

int main(int argc, char* argv[])
{
    // Draws into images only: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orvanti_makeicons <hicolor-folder>\n");
        return 2;
    }
    for (const int size : orvanti::demo::themeSizes) {
        if (const orvanti::Status made = orvanti::demo::writeThemeIcon(QDir(args.at(1)), size); !made) {
            std::fprintf(stderr, "orvanti_makeicons: %s\n", qPrintable(made.error()));
            return 1;
        }
    }
    return 0;
}
