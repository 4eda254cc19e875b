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

// readRecord's scan of one record's fields as bytes, from `at` in `text`;
// `lines` counts the line breaks passed, inside quotes too, and `spans` is
// set when a quoted field holds one.
class FieldScan {
public:
    FieldScan(const QByteArray& text, qsizetype& at, int& lines, bool& spans)
        : text_(text), at_(at), lines_(lines), spans_(spans)
    {
    }

    // Reads the fields up to the record's line break and leaves `at` after
    // it; false when the text ends first.
    bool scan(char separator)
    {
        bool ended = false;
        while (at_ < text_.size() && !ended) {
            if (quoted_)
                inQuotes();
            else
                ended = outsideQuotes(separator);
        }
        fields << current_;
        return ended;
    }

    QList<QByteArray> fields;

private:
    // The byte at `at` inside quotes: a doubled quote stands for one, a
    // single one closes the quotes, and a line break is the field's.
    void inQuotes()
    {
        const qsizetype n = text_.size();
        const char c = text_.at(at_);
        if (c == '"') {
            if (at_ + 1 < n && text_.at(at_ + 1) == '"') {
                current_ += '"';
                at_ += 2;
                return;
            }
            quoted_ = false;
            ++at_;
            return;
        }
        if (c == '\n' || c == '\r') {
            spans_ = true;
            ++lines_;
            if (c == '\r' && at_ + 1 < n && text_.at(at_ + 1) == '\n') {
                current_ += "\r\n";
                at_ += 2;
                return;
            }
        }
        current_ += c;
        ++at_;
    }

    // The byte at `at` outside quotes; true when it is the record's line
    // break (CR, LF or CRLF), which is passed.
    bool outsideQuotes(char separator)
    {
        const char c = text_.at(at_);
        ++at_;
        if (c == '"') {
            quoted_ = true;
        } else if (c == separator) {
            fields << current_;
            current_.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && at_ < text_.size() && text_.at(at_) == '\n')
                ++at_;
            ++lines_;
            return true;
        } else {
            current_ += c;
        }
        return false;
    }

    const QByteArray& text_;
    qsizetype& at_;
    int& lines_;
    bool& spans_;
    QByteArray current_;
    bool quoted_ = false;
};

// Reads one record from `at`; leaves `at` after its line break (or at the
// end). `lines` counts the line breaks passed, inside quotes too. Quotes,
// separators and line breaks are single bytes in UTF-8 and never part of a
// longer character, so the split is exact on the bytes; each field is then
// decoded on its own.
Record readRecord(const QByteArray& text, qsizetype& at, int& lines, bool& spans, char separator)
{
    Record r;
    r.line = lines;
    spans = false;
    FieldScan scan(text, at, lines, spans);
    r.ended = scan.scan(separator);
    r.fields.reserve(scan.fields.size());
    for (const QByteArray& f : scan.fields) {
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

// Whether the record that begins at `from` ends within `text`: an unquoted
// line break with the byte after it (which tells a CR from a CRLF) in
// `text` too.
bool recordComplete(const QByteArray& text, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"')
            quoted = !quoted; // a doubled quote toggles twice
        else if (!quoted && (c == '\n' || c == '\r'))
            return c == '\n' || i + 1 < text.size();
    }
    return false;
}

// The number of fields less the empty ones beyond `expected` at the end: a
// spreadsheet writes "a,b," once a column further right has held something.
qsizetype widthWithin(const QStringList& fields, qsizetype expected)
{
    qsizetype width = fields.size();
    while (width > expected && fields.at(width - 1).trimmed().isEmpty())
        --width;
    return width;
}

} // namespace

qsizetype significantWidth(const QStringList& fields, qsizetype headerWidth)
{
    return widthWithin(fields, headerWidth);
}

RecordStream::RecordStream(Source source, char separator) : source_(std::move(source)), separator_(separator) {}

RecordStream::RecordStream(const QByteArray& text, char separator) : buffer_(text), separator_(separator), ended_(true) {}

Status RecordStream::fill()
{
    if (ended_)
        return Status::ok();
    // The part already read is dropped first, so that the buffer holds the
    // record being read and one chunk beyond it, not the file.
    if (at_ > 0) {
        buffer_.remove(0, at_);
        at_ = 0;
    }
    constexpr qsizetype chunk = 64 * 1024;
    const qsizetype had = buffer_.size();
    buffer_.resize(had + chunk);
    auto got = source_(buffer_.data() + had, chunk);
    if (!got) {
        buffer_.truncate(had);
        ended_ = true;
        return Status::fail(got.reason());
    }
    buffer_.truncate(had + static_cast<qsizetype>(got.value()));
    if (got.value() == 0)
        ended_ = true;
    if (!bomChecked_ && (buffer_.size() >= 3 || ended_)) {
        bomChecked_ = true;
        if (buffer_.startsWith("\xEF\xBB\xBF"))
            at_ = 3;
    }
    return Status::ok();
}

Result<std::optional<Record>> RecordStream::next()
{
    using R = Result<std::optional<Record>>;
    if (!bomChecked_ && ended_) {
        bomChecked_ = true;
        if (buffer_.startsWith("\xEF\xBB\xBF"))
            at_ = 3;
    }
    for (;;) {
        // Enough to tell a blank line (and a CR from a CRLF).
        while (!ended_ && (!bomChecked_ || buffer_.size() - at_ < 2))
            if (Status read = fill(); !read)
                return R::fail(read.reason());
        if (at_ >= buffer_.size())
            return R::ok(std::nullopt);
        const char c = buffer_.at(at_);
        if (c != '\n' && c != '\r')
            break;
        at_ = nextLine(buffer_, at_);
        ++lines_;
    }
    while (!ended_ && !recordComplete(buffer_, at_))
        if (Status read = fill(); !read)
            return R::fail(read.reason());
    const qsizetype start = at_;
    const int startLine = lines_;
    bool spans = false;
    Record r = readRecord(buffer_, at_, lines_, spans, separator_);
    if (spans && expected_ > 0 && widthWithin(r.fields, expected_) != expected_) {
        // Cut off inside a quoted field: the record is its first line,
        // without the line break.
        at_ = nextLine(buffer_, start);
        lines_ = startLine + 1;
        qsizetype end = at_;
        while (end > start && (buffer_.at(end - 1) == '\n' || buffer_.at(end - 1) == '\r'))
            --end;
        qsizetype inner = 0;
        int innerLines = startLine;
        bool innerSpans = false;
        r = readRecord(buffer_.mid(start, end - start), inner, innerLines, innerSpans, separator_);
        r.line = startLine;
        r.ended = false;
    }
    return R::ok(std::move(r));
}

QList<Record> split(const QByteArray& text, int expectedFields, char separator)
{
    QList<Record> records;
    RecordStream stream(text, separator);
    stream.setExpectedFields(expectedFields);
    for (;;) {
        auto r = stream.next(); // reads no file: never fails
        if (!r || !r.value())
            break;
        records << std::move(*r.value());
    }
    return records;
}

QList<Record> split(const QString& text, int expectedFields, char separator)
{
    QByteArray bytes = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        bytes.remove(0, 3);
    return split(bytes, expectedFields, separator);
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
