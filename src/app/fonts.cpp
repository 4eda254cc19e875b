/*
 * Chooses the Chinese font family for the program's language and applies it, either as the
 * application's font or as the fallback behind a named family. The language is one shared
 * variable, which useLanguageFont() sets and the family lookup reads on each call.
 */
#include "app/fonts.h"

#include <QApplication>
#include <QStringList>

#ifdef ORVANTI_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvanti {

namespace {
Language fontLanguage = Language::traditionalChinese;
} // namespace

bool simplifiedForms() { return fontLanguage == Language::simplifiedChinese; }

#ifdef ORVANTI_FONTCONFIG
// Without fontconfig (Windows, macOS) it is systemfonts.cpp's.
QString cjkFallbackFamily()
{
    // Runs a fontconfig query and returns the best match's family, or `fallback` when any step
    // fails.
    static const auto match = [](const char* query, const char* fallback) {
        QString result = QString::fromLatin1(fallback);
        if (!FcInit())
            return result;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (!pattern)
            return result;
        // FcFontMatch() expects a pattern that has been through both substitutions.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult match = FcResultNoMatch;
        if (FcPattern* font = FcFontMatch(nullptr, pattern, &match)) {
            FcChar8* name = nullptr;
            // `name` points into `font`, so it is copied before the pattern is destroyed.
            if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch && name)
                result = QString::fromUtf8(reinterpret_cast<const char*>(name));
            FcPatternDestroy(font);
        }
        FcPatternDestroy(pattern);
        return result;
    };
    // Both families are looked up once, on the first call; a later language change only picks the
    // other result.
    static const QString traditional = match("sans-serif:lang=zh-tw", "Noto Sans CJK TC");
    static const QString simplified = match("sans-serif:lang=zh-cn", "Noto Sans CJK SC");
    return simplifiedForms() ? simplified : traditional;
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

void useLanguageFont(Language language)
{
    // Set first, because useProgramFont() reads it through cjkFallbackFamily().
    fontLanguage = language;
    useProgramFont();
}

void useProgramFont()
{
    QFont font = QApplication::font();
    font.setFamily(cjkFallbackFamily());
    // Without a class name this also drops the fonts the platform theme set
    // for particular classes (menus, message boxes), so all take this one.
    QApplication::setFont(font);
}

} // namespace orvanti
