// cjkFallbackFamily where there is no fontconfig (fonts.h).
#include "app/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <iostream>

namespace orvanti {

namespace {
#ifdef _WIN32
const char* const systemFamilies[] = {"Microsoft JhengHei", "Microsoft YaHei"};
#else
const char* const systemFamilies[] = {"PingFang TC", "PingFang SC"};
#endif
// The faces of NotoSansCJK-*.ttc (fonts-noto-cjk) that follow the Taiwanese
// and the mainland forms of the characters.
const char* const bundledFamilies[] = {"Noto Sans CJK TC", "Noto Sans CJK SC"};
} // namespace

namespace {

// The families of the font files shipped in the program's folder "fonts",
// loaded once.
const QStringList& bundledFamiliesLoaded()
{
    static const QStringList families = [] {
        QStringList loaded;
        const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        const QStringList files = fonts.entryList({QStringLiteral("*.ttc"), QStringLiteral("*.otf"), QStringLiteral("*.ttf")},
                                                  QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
            if (id < 0) {
                std::cerr << "cannot load the font file \"" << QDir::toNativeSeparators(fonts.filePath(file)).toStdString()
                          << "\"" << std::endl;
                continue;
            }
            loaded << QFontDatabase::applicationFontFamilies(id);
        }
        return loaded;
    }();
    return families;
}

} // namespace

QString cjkFallbackFamily()
{
    static const auto find = [](const char* systemFamily, const char* bundledFamily) {
        const QString system = QString::fromLatin1(systemFamily);
        if (QFontDatabase::families().contains(system))
            return system;
        const QString bundled = QString::fromLatin1(bundledFamily);
        // With neither face, Qt's own fallback chooses; the system's name
        // costs nothing then.
        return bundledFamiliesLoaded().contains(bundled) ? bundled : system;
    };
    static const QString traditional = find(systemFamilies[0], bundledFamilies[0]);
    if (!simplifiedForms())
        return traditional;
    static const QString simplified = find(systemFamilies[1], bundledFamilies[1]);
    return simplified;
}

} // namespace orvanti
