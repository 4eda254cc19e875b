#pragma once
#include <QFont>

namespace orvanti {

// A font of the family "Ariel" at `pointSize`. Where that family is missing,
// or lacks a glyph, the text falls back to the sans face that fontconfig
// picks for Traditional Chinese, so no caption renders as empty boxes.
QFont ariel(int pointSize, bool bold = false);

// The family fontconfig matches for a sans face covering Traditional Chinese.
QString cjkFallbackFamily();

} // namespace orvanti
