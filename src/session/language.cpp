/*
 * Maps each language to its code and its own name through one table, and keeps the choice in
 * QSettings by code, so what was saved does not depend on the order of the enum.
 */
#include "session/language.h"

#include <QSettings>

#include <array>

namespace orvanti {
namespace {

struct Known {
    Language language;
    const char* code;
    const char16_t* name;
};
// The first entry is what entry() falls back on and what languageCodes() lists first.
constexpr std::array<Known, 3> known{{
    {Language::traditionalChinese, "zh_TW", u"繁體中文"},
    {Language::english, "en", u"English"},
    {Language::simplifiedChinese, "zh_CN", u"简体中文"},
}};

const Known& entry(Language language)
{
    for (const Known& k : known) {
        if (k.language == language)
            return k;
    }
    return known.front();
}

const QString settingsKey = QStringLiteral("display/language");

} // namespace

QString languageCode(Language language) { return QString::fromLatin1(entry(language).code); }

std::optional<Language> languageOfCode(const QString& code)
{
    for (const Known& k : known) {
        // Case counts: "en" is found, "EN" is not.
        if (code == QLatin1String(k.code))
            return k.language;
    }
    return std::nullopt;
}

QStringList languageCodes()
{
    QStringList codes;
    for (const Known& k : known)
        codes << QString::fromLatin1(k.code);
    return codes;
}

QString languageName(Language language) { return QString::fromUtf16(entry(language).name); }

Language loadLanguage(QSettings& settings)
{
    // A missing key reads as an empty string, which matches no code and so ends at the default, as
    // an unknown code does.
    return languageOfCode(settings.value(settingsKey).toString()).value_or(Language::traditionalChinese);
}

void saveLanguage(QSettings& settings, Language language) { settings.setValue(settingsKey, languageCode(language)); }

} // namespace orvanti
