#pragma once
// The language of every text the program shows: its own texts (texts.cpp,
// through the catalogues compiled from translations/) and Qt's (the buttons
// of the message boxes, the file and folder dialogs), with the locale that
// sizes, dates and file types follow.
#include "core/result.h"
#include "session/language.h"

namespace orvanti {

// Makes `language` the program's: the default locale (zh_TW, en_US or
// zh_CN, whatever the system's), the program's catalogue for it (none for
// Traditional Chinese, the texts' own language) and Qt's (qtbase_<code>.qm),
// both embedded at build time, installed in the running application in
// place of those of an earlier call. Fails, saying why, when a catalogue
// cannot be loaded; those texts then stay as written. GUI thread, after the
// QCoreApplication exists and before any text is shown.
Status useLanguage(Language language);

// useLanguage(Language::traditionalChinese).
Status useTraditionalChineseQtTexts();

} // namespace orvanti
