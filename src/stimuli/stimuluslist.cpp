#include "stimuluslist.h"

#include <QFile>
#include <QFileInfo>

namespace orvanti {
namespace {

// One record of the file with the physical line it starts on (1-based).
struct Record {
    QStringList cells;
    qsizetype line = 0;
};

QString where(const QString& source, qsizetype line)
{
    return QStringLiteral("%1:%2: ").arg(source).arg(line);
}

// True where a line ends: at LF, and at a CR not followed by LF. The CR of
// CRLF is not a line end itself; lone CRs are the line ends of old
// spreadsheet "CSV (Macintosh)" files.
template <class Text>
bool endsLine(const Text& text, qsizetype i)
{
    if (text.at(i) == '\n')
        return true;
    return text.at(i) == '\r' && (i + 1 == text.size() || text.at(i + 1) != '\n');
}

// Finds the 1-based line of the first byte that is not valid UTF-8, or 0.
qsizetype firstInvalidUtf8Line(const QByteArray& bytes)
{
    qsizetype line = 1;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            if (endsLine(bytes, i))
                ++line;
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07u;
        } else {
            return line;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return line;
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return line;
        i += extra + 1;
    }
    return 0;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The 1-based line of byte `offset`, by the line ends of endsLine.
qsizetype lineAt(const QByteArray& bytes, qsizetype offset)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < offset; ++i)
        line += endsLine(bytes, i) ? 1 : 0;
    return line;
}

// Refuses text that is certainly not a UTF-8 list before it is decoded: a
// UTF-16 byte-order mark (the "Unicode text" of spreadsheets), or a NUL
// byte, which no text cell holds.
Status checkEncoding(const QByteArray& bytes, const QString& source)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Status::fail(where(source, 1)
                            + QStringLiteral("the file is UTF-16 text; save it as UTF-8 (CSV UTF-8)"));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return Status::fail(where(source, lineAt(bytes, nul)) + QStringLiteral("the text holds a NUL byte"));
    return Status::ok();
}

// Splits the text into records. Fails on an unterminated quote.
Result<QList<Record>> splitRecords(const QString& text, const QString& source)
{
    QList<Record> records;
    Record rec;
    QString cell;
    bool quoted = false;       // inside a quoted cell
    bool wasQuoted = false;    // the current cell began with a quote
    bool rowHasContent = false;
    qsizetype line = 1;
    qsizetype quoteLine = 0;
    rec.line = 1;

    auto endCell = [&] {
        rec.cells.append(wasQuoted ? cell : cell.trimmed());
        cell.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endCell();
        // A line with nothing on it is not a row.
        if (rowHasContent || rec.cells.size() > 1 || !rec.cells.first().isEmpty())
            records.append(rec);
        rec = Record{};
        rowHasContent = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    cell.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (endsLine(text, i))
                    ++line;
                cell.append(c);
            }
            continue;
        }
        if (c == u'"' && !wasQuoted && cell.trimmed().isEmpty()) {
            quoted = wasQuoted = rowHasContent = true;
            quoteLine = line;
            cell.clear();
        } else if (c == u',') {
            rowHasContent = true;
            endCell();
        } else if (c == u'\r' && !endsLine(text, i)) {
            continue; // CRLF: the LF ends the row
        } else if (endsLine(text, i)) {
            endRow();
            ++line;
            rec.line = line;
        } else {
            if (!isBlank(c))
                rowHasContent = true;
            cell.append(c);
        }
    }
    if (quoted)
        return Result<QList<Record>>::fail(where(source, quoteLine)
                                           + QStringLiteral("quoted cell is never closed"));
    if (rowHasContent || !cell.isEmpty() || !rec.cells.isEmpty())
        endRow();
    return Result<QList<Record>>::ok(std::move(records));
}

} // namespace

Result<QList<Card>> parseStimulusList(const QByteArray& bytes, const QString& source)
{
    using R = Result<QList<Card>>;
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    if (const Status encoding = checkEncoding(data, source); !encoding)
        return R::fail(encoding.error());
    if (const qsizetype bad = firstInvalidUtf8Line(data))
        return R::fail(where(source, bad) + QStringLiteral("text is not valid UTF-8"));

    auto split = splitRecords(QString::fromUtf8(data), source);
    if (!split)
        return R::fail(split.error());
    const QList<Record>& records = split.value();
    if (records.isEmpty())
        return R::fail(where(source, 1) + QStringLiteral("the header row is missing"));

    const QStringList header = records.first().cells;
    for (const QString& column : requiredColumns) {
        if (!header.contains(column))
            return R::fail(where(source, records.first().line)
                           + QStringLiteral("the header has no column \"%1\"").arg(column));
        // A Card keeps one cell per name, so a second column of a used name
        // would silently decide the item.
        if (header.count(column) > 1)
            return R::fail(where(source, records.first().line)
                           + QStringLiteral("the header names the column \"%1\" more than once").arg(column));
    }

    QList<Card> cards;
    cards.reserve(records.size() - 1);
    for (qsizetype r = 1; r < records.size(); ++r) {
        const Record& row = records.at(r);
        if (row.cells.size() > header.size())
            return R::fail(where(source, row.line)
                           + QStringLiteral("the row has %1 cells but the header names %2 columns")
                                 .arg(row.cells.size())
                                 .arg(header.size()));
        Card card;
        for (qsizetype c = 0; c < header.size(); ++c) {
            // Of two equally named extra columns, the first wins.
            if (!card.contains(header.at(c)))
                card.insert(header.at(c), c < row.cells.size() ? row.cells.at(c) : QString());
        }
        cards.append(std::move(card));
    }
    return R::ok(std::move(cards));
}

Result<QList<Card>> readStimulusList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QList<Card>>::fail(
            QStringLiteral("%1: cannot open the stimulus list: %2").arg(path, file.errorString()));
    // Read one byte past the limit, so that neither a huge file nor a device
    // without a size (a pipe, /dev/zero) is read in whole.
    const QByteArray bytes = file.read(maxListBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Result<QList<Card>>::fail(
            QStringLiteral("%1: cannot read the stimulus list: %2").arg(path, file.errorString()));
    if (bytes.size() > maxListBytes)
        return Result<QList<Card>>::fail(
            QStringLiteral("%1: the file is larger than %2 MB, too large for a stimulus list")
                .arg(path)
                .arg(maxListBytes / (1024 * 1024)));
    return parseStimulusList(bytes, path);
}

Status csvread(AppState& st)
{
    const QString path = QFileInfo::exists(st.csvfile) ? st.csvfile : defaultcsv;
    auto cards = readStimulusList(path);
    if (!cards)
        return Status::fail(cards.error());
    st.to_show = std::move(cards).value();
    st.total_num = static_cast<int>(st.to_show.size());
    return Status::ok();
}

void shuffleCards(QList<Card>& cards, std::mt19937_64& rng)
{
    for (qsizetype i = cards.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<qsizetype> pick(0, i);
        cards.swapItemsAt(i, pick(rng));
    }
}

std::mt19937_64 freshGenerator()
{
    std::random_device entropy;
    std::seed_seq seed{entropy(), entropy(), entropy(), entropy(), entropy(), entropy()};
    return std::mt19937_64(seed);
}

} // namespace orvanti
