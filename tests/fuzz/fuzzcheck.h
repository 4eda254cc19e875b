#pragma once
// A property check for the fuzz targets: on a violation it prints what was
// expected and what was found, then aborts, which libFuzzer records as a
// finding together with the input.
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace orvanti::fuzz {

[[noreturn]] inline void violated(const char* property, const QString& detail)
{
    std::fprintf(stderr, "property violated: %s\n  %s\n", property, detail.toUtf8().constData());
    std::abort();
}

// The text of a QString with every character outside printable ASCII as \uXXXX,
// so that a report shows control characters and surrogates as they are.
inline QString shown(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out.append(c);
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return u'"' + out + u'"';
}

} // namespace orvanti::fuzz

#define FUZZ_CHECK(cond, detail)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ::orvanti::fuzz::violated(#cond, (detail));                                            \
    } while (false)
