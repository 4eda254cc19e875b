#include "app/fonts.h"

#include <QApplication>
#include <QStringList>

#ifdef ORVANTI_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvanti {

#ifdef ORVANTI_FONTCONFIG
// Without fontconfig (Windows, macOS) it is systemfonts.cpp's.
QString cjkFallbackFamily()
{
    static const QString family = [] {
        QString result = QStringLiteral("Noto Sans CJK TC");
        if (!FcInit())
            return result;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-tw"));
        if (!pattern)
            return result;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult match = FcResultNoMatch;
        if (FcPattern* font = FcFontMatch(nullptr, pattern, &match)) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch && name)
                result = QString::fromUtf8(reinterpret_cast<const char*>(name));
            FcPatternDestroy(font);
        }
        FcPatternDestroy(pattern);
        return result;
    }();
    return family;
}
#endif

QFont ariel(int pointSize, bool bold)
{
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Ariel"), cjkFallbackFamily()});
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

void useTraditionalChineseFont()
{
    QFont font = QApplication::font();
    font.setFamily(cjkFallbackFamily());
    // Without a class name this also drops the fonts the platform theme set
    // for particular classes (menus, message boxes), so all take this one.
    QApplication::setFont(font);
}

} // namespace orvanti
