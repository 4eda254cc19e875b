/*
 * Trims blanks from both ends of the entry, takes off at most one sign and folds the remaining
 * digits into a number, whose range is checked last, so text that is no integer is reported as
 * such whatever its size.
 */
#include "audio/duration.h"

#include <QChar>
#include <QList>

namespace orvanti {

namespace {

bool isBlank(uint c) { return QChar::isSpace(c); }

} // namespace

DurationEntry parseDuration(const QString& text)
{
    // A digit outside the 16-bit range is two units in a QString but one element here.
    const QList<uint> cps = text.toUcs4(); // code points
    qsizetype b = 0;
    qsizetype e = cps.size();
    while (b < e && isBlank(cps[b]))
        ++b;
    while (e > b && isBlank(cps[e - 1]))
        --e;
    if (b == e)
        return {DurationEntry::Kind::Empty, 0, {}};

    const auto notInteger = [&] {
        return DurationEntry{DurationEntry::Kind::NotInteger, 0,
                             QStringLiteral("duration entry \"%1\" is not a whole number of seconds")
                                 .arg(text)};
    };

    bool negative = false;
    const uint first = cps[b];
    if (first == U'+' || first == U'\uFF0B') {
        ++b;
    } else if (first == U'-' || first == U'\uFF0D' || first == U'\u2212') {
        negative = true;
        ++b;
    }
    if (b == e)
        return notInteger();

    // Saturates above maxSeconds, so any number of digits is read safely.
    long long value = 0;
    for (qsizetype i = b; i < e; ++i) {
        const uint c = cps[i];
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return notInteger();
        const int d = QChar::digitValue(c);
        if (d < 0 || d > 9)
            return notInteger();
        // "60000" stops growing at 6000, the first value over 600. Later characters are still
        // checked, so "6000x" is NotInteger, not OutOfRange.
        if (value <= maxSeconds)
            value = value * 10 + d;
    }
    // The sign alone decides here, so "-0" is refused just like "0".
    if (negative || value < 1 || value > maxSeconds) {
        return {DurationEntry::Kind::OutOfRange, 0,
                QStringLiteral("duration entry \"%1\" is outside 1..%2 seconds")
                    .arg(text)
                    .arg(maxSeconds)};
    }
    return {DurationEntry::Kind::Seconds, static_cast<int>(value), {}};
}

} // namespace orvanti
