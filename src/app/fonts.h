#pragma once
#include "session/language.h"

#include <QFont>

namespace orvanti {

// A font of the family "Ariel" at `pointSize`. Where that family is missing,
// or lacks a glyph, the text falls back to cjkFallbackFamily(), so no
// caption renders as empty boxes.
QFont ariel(int pointSize, bool bold = false);

// The family fontconfig matches for a sans face covering Chinese in the
// forms of the program's language (useLanguageFont): Traditional, the
// default, and for English too (a list's captions stay as written), or
// Simplified. Without fontconfig: the system's own face ("Microsoft
// JhengHei" or "Microsoft YaHei" on Windows, "PingFang TC" or "PingFang SC"
// on macOS), or, where the system lacks it, the Noto face shipped in the
// program's folder "fonts" (which wine needs). Needs the QApplication there.
QString cjkFallbackFamily();

// Whether cjkFallbackFamily() follows the Simplified forms (the language
// of the last useLanguageFont).
bool simplifiedForms();

// Makes `language` the one whose forms cjkFallbackFamily() follows, then
// does what useProgramFont() says with that face.
void useLanguageFont(Language language);

// Makes cjkFallbackFamily() the application's font, at the size the platform
// gives by default, for every widget: the label, the entry, the menus, the
// message boxes and the picture notice. Left to fontconfig's fallback, their
// Han characters would take the forms of another region's face (Japanese).
// Fonts set on a widget (ariel()) are kept. GUI thread, after the
// QApplication exists and before the window is built.
void useProgramFont();

} // namespace orvanti
