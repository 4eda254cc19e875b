#include "storage/csv.h"

#include "storage/platformfile.h"

#include <QStringDecoder>

namespace orvanti::csv {

QString field(const QString& text)
{
    const bool plain = !text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
                       !text.contains(u'\r') && !text.startsWith(u' ') && !text.endsWith(u' ');
    if (plain)
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray line(const QStringList& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << field(f);
    return out.join(u',').toUtf8() + QByteArrayLiteral("\r\n");
}

namespace {

// Reads one record from `at`; leaves `at` after its line break (or at the
// end). `lines` counts the line breaks passed, inside quotes too.
Record readRecord(const QString& text, qsizetype& at, int& lines, bool& spans)
{
    Record r;
    r.line = lines;
    spans = false;
    QString current;
    bool quoted = false;
    const qsizetype n = text.size();
    while (at < n) {
        const QChar c = text.at(at);
        if (quoted) {
            if (c == u'"') {
                if (at + 1 < n && text.at(at + 1) == u'"') {
                    current += u'"';
                    at += 2;
                    continue;
                }
                quoted = false;
                ++at;
                continue;
            }
            if (c == u'\n' || c == u'\r') {
                spans = true;
                ++lines;
                if (c == u'\r' && at + 1 < n && text.at(at + 1) == u'\n') {
                    current += QStringLiteral("\r\n");
                    at += 2;
                    continue;
                }
            }
            current += c;
            ++at;
            continue;
        }
        if (c == u'"') {
            quoted = true;
            ++at;
        } else if (c == u',') {
            r.fields << current;
            current.clear();
            ++at;
        } else if (c == u'\r' || c == u'\n') {
            ++at;
            if (c == u'\r' && at < n && text.at(at) == u'\n')
                ++at;
            ++lines;
            r.ended = true;
            break;
        } else {
            current += c;
            ++at;
        }
    }
    r.fields << current;
    return r;
}

// Where the physical line holding `from` ends: after its line break.
qsizetype nextLine(const QString& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == u'\n')
            return i + 1;
        if (text.at(i) == u'\r')
            return i + 1 < text.size() && text.at(i + 1) == u'\n' ? i + 2 : i + 1;
    }
    return text.size();
}

} // namespace

QList<Record> split(const QString& text, int expectedFields)
{
    QList<Record> records;
    qsizetype at = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    int lines = 1;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c == u'\n' || c == u'\r') {
            at = nextLine(text, at);
            ++lines;
            continue;
        }
        const qsizetype start = at;
        const int startLine = lines;
        bool spans = false;
        Record r = readRecord(text, at, lines, spans);
        if (spans && expectedFields > 0 && r.fields.size() != expectedFields) {
            // Cut off inside a quoted field: the record is its first line,
            // without the line break.
            at = nextLine(text, start);
            lines = startLine + 1;
            qsizetype end = at;
            while (end > start && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r'))
                --end;
            qsizetype inner = 0;
            int innerLines = startLine;
            bool innerSpans = false;
            r = readRecord(text.mid(start, end - start), inner, innerLines, innerSpans);
            r.line = startLine;
            r.ended = false;
        }
        records << r;
    }
    return records;
}

Table readTable(const QString& text)
{
    Table table;
    const QList<Record> first = split(text);
    if (first.isEmpty())
        return table;
    table.header = first.front().fields;
    table.headerLine = first.front().line;
    table.rows = split(text, static_cast<int>(table.header.size()));
    table.rows.removeFirst();
    return table;
}

Result<std::optional<QByteArray>> readSmallFile(const QString& path, const char* what)
{
    using R = Result<std::optional<QByteArray>>;
    const QString context = QStringLiteral("reading the %1 \"%2\"").arg(QLatin1String(what), path);
    // Through the platform layer: on Windows its handle lets a save replace
    // the file while it is read, and waits out another program's hold.
    auto opened = NativeFile::openRead(path);
    if (!opened) {
        if (opened.reason().kind == ReasonKind::fileMissing)
            return R::ok(std::nullopt);
        return R::fail(opened.reason().within(context));
    }
    NativeFile file = std::move(opened).value();
    QByteArray bytes;
    for (;;) {
        char buffer[64 * 1024];
        auto got = file.read(buffer, static_cast<std::int64_t>(sizeof buffer));
        if (!got)
            return R::fail(got.reason().within(context));
        if (got.value() == 0)
            break;
        bytes.append(buffer, static_cast<qsizetype>(got.value()));
    }
    (void)file.close(); // read only: nothing of ours is lost by a failed close
    return R::ok(std::move(bytes));
}

Result<QString> decodeUtf8(const QByteArray& bytes, const QString& prefix)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Result<QString>::fail(prefix + QStringLiteral("it is not UTF-8 text"));
    return Result<QString>::ok(text);
}

} // namespace orvanti::csv
