#pragma once
// Reading the recording duration from the text of the duration entry.
#include <QString>

namespace orvanti {

// Longest take the program records, in seconds. It bounds seconds x fs (the
// frame count, an int) and the memory of one take (600 s x 22050 frames x 2
// bytes, about 26 MB).
inline constexpr int maxSeconds = 600;

struct DurationEntry {
    enum class Kind {
        Empty,       // nothing but blanks: the last duration stays
        Seconds,     // a whole number within 1..maxSeconds, in `seconds`
        NotInteger,  // not a whole decimal number
        OutOfRange,  // a whole number, but 0 or less or over maxSeconds
    };
    Kind kind = Kind::Empty;
    int seconds = 0; // meaningful for Kind::Seconds only
    QString diagnostic; // English text for stderr; empty for Empty and Seconds
};

// Reads `text` as a decimal integer: blanks (any Unicode white space) around
// it are ignored, an optional sign ('+' or '-', also their full-width forms
// and U+2212 MINUS SIGN) may lead, and the digits may come from any script's
// decimal digits (Unicode category Nd), so "５" and "٣" count like "5" and "3".
// Numbers of any length are read without overflow.
DurationEntry parseDuration(const QString& text);

} // namespace orvanti
