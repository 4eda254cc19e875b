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

// A field's bytes as text; false when they are not UTF-8. QString::fromUtf8
// drops a byte-order mark at the start of what it decodes; inside a file
// (the file's own mark is skipped before the split) it is a character of
// the field, kept, so that a field reads back as it was written.
bool decodeField(const QByteArray& bytes, QString& out)
{
    out = QString::fromUtf8(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        out.prepend(QChar(0xFEFF));
    return QByteArrayView(bytes).isValidUtf8();
}

// Reads one record from `at`; leaves `at` after its line break (or at the
// end). `lines` counts the line breaks passed, inside quotes too. Quotes,
// commas and line breaks are single bytes in UTF-8 and never part of a
// longer character, so the split is exact on the bytes; each field is then
// decoded on its own.
Record readRecord(const QByteArray& text, qsizetype& at, int& lines, bool& spans)
{
    Record r;
    r.line = lines;
    spans = false;
    QByteArray current;
    QList<QByteArray> fields;
    bool quoted = false;
    const qsizetype n = text.size();
    while (at < n) {
        const char c = text.at(at);
        if (quoted) {
            if (c == '"') {
                if (at + 1 < n && text.at(at + 1) == '"') {
                    current += '"';
                    at += 2;
                    continue;
                }
                quoted = false;
                ++at;
                continue;
            }
            if (c == '\n' || c == '\r') {
                spans = true;
                ++lines;
                if (c == '\r' && at + 1 < n && text.at(at + 1) == '\n') {
                    current += "\r\n";
                    at += 2;
                    continue;
                }
            }
            current += c;
            ++at;
            continue;
        }
        if (c == '"') {
            quoted = true;
            ++at;
        } else if (c == ',') {
            fields << current;
            current.clear();
            ++at;
        } else if (c == '\r' || c == '\n') {
            ++at;
            if (c == '\r' && at < n && text.at(at) == '\n')
                ++at;
            ++lines;
            r.ended = true;
            break;
        } else {
            current += c;
            ++at;
        }
    }
    fields << current;
    r.fields.reserve(fields.size());
    for (const QByteArray& f : fields) {
        QString decoded;
        if (!decodeField(f, decoded))
            r.text = false;
        r.fields << decoded;
    }
    return r;
}

// Where the physical line holding `from` ends: after its line break.
qsizetype nextLine(const QByteArray& text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == '\n')
            return i + 1;
        if (text.at(i) == '\r')
            return i + 1 < text.size() && text.at(i + 1) == '\n' ? i + 2 : i + 1;
    }
    return text.size();
}

} // namespace

QList<Record> split(const QByteArray& text, int expectedFields)
{
    QList<Record> records;
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int lines = 1;
    while (at < text.size()) {
        const char c = text.at(at);
        if (c == '\n' || c == '\r') {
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
            while (end > start && (text.at(end - 1) == '\n' || text.at(end - 1) == '\r'))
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

QList<Record> split(const QString& text, int expectedFields)
{
    QByteArray bytes = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        bytes.remove(0, 3);
    return split(bytes, expectedFields);
}

Table readTable(const QByteArray& text)
{
    Table table;
    const QList<Record> first = split(text);
    if (first.isEmpty())
        return table;
    table.header = first.front().fields;
    table.headerLine = first.front().line;
    table.headerIsText = first.front().text;
    table.rows = split(text, static_cast<int>(table.header.size()));
    table.rows.removeFirst();
    return table;
}

Table readTable(const QString& text) { return readTable(text.toUtf8()); }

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

Result<QString> decodeUtf8(const QByteArray& bytes, const QString& file)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return Result<QString>::fail(Reason::of(ReasonKind::notUtf8, file, file + QStringLiteral(": it is not UTF-8 text")));
    return Result<QString>::ok(text);
}

} // namespace orvanti::csv
