#pragma once
// The languages the program speaks. Traditional Chinese is the program's own
// and its default: its texts are written in texts.cpp as they are shown. The
// others come from the catalogues compiled into the program (translations/).
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

namespace orvanti {

enum class Language { traditionalChinese, english, simplifiedChinese };

// The code of `language` as the command line and the settings write it:
// "zh_TW", "en", "zh_CN".
QString languageCode(Language language);
// The language of `code` (one of languageCodes(), as written); empty for any other.
std::optional<Language> languageOfCode(const QString& code);
// Every code, the default first: "zh_TW", "en", "zh_CN".
QStringList languageCodes();
// The language's own name, as its Setup entry shows it in every language:
// "繁體中文", "English", "简体中文".
QString languageName(Language language);

// The language kept between runs, in the program's QSettings under
// "display/language"; Traditional Chinese when none is kept or the kept
// one is unknown.
Language loadLanguage(QSettings& settings);
void saveLanguage(QSettings& settings, Language language);

} // namespace orvanti
