// The duration entry reader, fed the bytes as UTF-8 text.
//
// Properties:
// - a duration of Kind::Seconds lies within 1..maxSeconds and carries no
//   diagnostic; a refusal carries a diagnostic that quotes the entry;
// - for ASCII text the result agrees with a plain reference reading;
// - for ASCII text, writing every digit with another script's digits
//   (Arabic-Indic, full-width) gives the same result.
#include "audio/duration.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

using namespace orvanti;
using orvanti::fuzz::shown;
using Kind = DurationEntry::Kind;

namespace {

// The reading the entry must give for ASCII text: blanks are the ASCII white
// space characters, one optional sign, then decimal digits only.
DurationEntry reference(const QByteArray& text)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    if (b == e)
        return {Kind::Empty, 0, {}};
    bool negative = false;
    if (text[b] == '+' || text[b] == '-')
        negative = text[b++] == '-';
    if (b == e)
        return {Kind::NotInteger, 0, {}};
    bool big = false;
    int value = 0;
    for (qsizetype i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return {Kind::NotInteger, 0, {}};
        value = value * 10 + (text[i] - '0');
        if (value > maxSeconds) {
            big = true;
            value = 0;
        }
    }
    if (negative || big || value == 0)
        return {Kind::OutOfRange, 0, {}};
    return {Kind::Seconds, value, {}};
}

QString describe(const DurationEntry& d)
{
    static const char* const names[] = {"Empty", "Seconds", "NotInteger", "OutOfRange"};
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(names[static_cast<int>(d.kind)])).arg(d.seconds);
}

QString withDigitsFrom(const QString& text, char16_t zero)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'0' && c <= u'9')
            c = QChar(static_cast<char16_t>(zero + (c.unicode() - u'0')));
    }
    return out;
}

void checkSame(const DurationEntry& got, const DurationEntry& want, const QString& text, const char* how)
{
    FUZZ_CHECK(got.kind == want.kind && got.seconds == want.seconds,
               QStringLiteral("%1 read as %2, %3 %4")
                   .arg(shown(text), describe(got), QString::fromLatin1(how), describe(want)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    const DurationEntry d = parseDuration(text);

    switch (d.kind) {
    case Kind::Seconds:
        FUZZ_CHECK(d.seconds >= 1 && d.seconds <= maxSeconds, describe(d));
        FUZZ_CHECK(d.diagnostic.isEmpty(), shown(d.diagnostic));
        break;
    case Kind::Empty:
        FUZZ_CHECK(d.diagnostic.isEmpty(), shown(d.diagnostic));
        break;
    case Kind::NotInteger:
    case Kind::OutOfRange:
        FUZZ_CHECK(d.diagnostic.contains(u'"' + text + u'"'),
                   QStringLiteral("diagnostic %1 does not quote %2").arg(shown(d.diagnostic), shown(text)));
        break;
    }

    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii)
        return 0;
    const DurationEntry want = reference(bytes);
    checkSame(d, want, text, "the reference reads");
    checkSame(parseDuration(withDigitsFrom(text, u'\u0660')), d, withDigitsFrom(text, u'\u0660'),
              "its ASCII form reads");
    checkSame(parseDuration(withDigitsFrom(text, u'\uFF10')), d, withDigitsFrom(text, u'\uFF10'),
              "its ASCII form reads");
    return 0;
}
