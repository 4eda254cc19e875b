// cjkFallbackFamily where there is no fontconfig (fonts.h).
#include "app/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <iostream>

namespace orvanti {

namespace {
#ifdef _WIN32
const char* const systemFamily = "Microsoft JhengHei";
#else
const char* const systemFamily = "PingFang TC";
#endif
// The face of NotoSansCJK-*.ttc (fonts-noto-cjk) that follows the Taiwanese
// forms of the characters.
const char* const bundledFamily = "Noto Sans CJK TC";
} // namespace

QString cjkFallbackFamily()
{
    static const QString family = [] {
        const QString system = QString::fromLatin1(systemFamily);
        if (QFontDatabase::families().contains(system))
            return system;
        const QString bundled = QString::fromLatin1(bundledFamily);
        const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        bool found = false;
        const QStringList files = fonts.entryList({QStringLiteral("*.ttc"), QStringLiteral("*.otf"), QStringLiteral("*.ttf")},
                                                  QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
            if (id < 0) {
                std::cerr << "cannot load the font file \"" << QDir::toNativeSeparators(fonts.filePath(file)).toStdString()
                          << "\"" << std::endl;
                continue;
            }
            found = found || QFontDatabase::applicationFontFamilies(id).contains(bundled);
        }
        // With neither face, Qt's own fallback chooses; the system's name
        // costs nothing then.
        return found ? bundled : system;
    }();
    return family;
}

} // namespace orvanti
