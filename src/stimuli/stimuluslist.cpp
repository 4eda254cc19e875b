#include "stimuli/stimuluslist.h"

#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include "core/windowsapi.h"
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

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

// A refusal of the list `source` at `line`, said in English as
// "source:line: english".
Reason refusal(ReasonKind kind, const QString& source, qsizetype line, const QString& english)
{
    Reason r = Reason::of(kind, source, where(source, line) + english);
    r.line = static_cast<int>(line);
    return r;
}

// A refusal of the file as a whole ("path: english"), with the system's why.
Reason fileRefusal(ReasonKind kind, const QString& path, const QString& english, const QString& system = {})
{
    Reason r = Reason::of(kind, path, QStringLiteral("%1: %2").arg(path, english));
    r.system = system;
    return r;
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

// The 1-based line of byte `offset`, by the line ends of endsLine.
qsizetype lineAt(const QByteArray& bytes, qsizetype offset)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < offset; ++i)
        line += endsLine(bytes, i) ? 1 : 0;
    return line;
}

// Finds the 1-based line of the first byte that is not valid UTF-8, or 0.
// Runs of ASCII are skipped eight bytes at a time; lines are only counted
// once a bad byte has been found.
qsizetype firstInvalidUtf8Line(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07u;
        } else {
            return lineAt(bytes, i);
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return lineAt(bytes, i);
            cp = (cp << 6) | (p[i + k] & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return lineAt(bytes, i);
        i += extra + 1;
    }
    return 0;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Refuses text that is certainly not a UTF-8 list before it is decoded: a
// UTF-16 byte-order mark (the "Unicode text" of spreadsheets), or a NUL
// byte, which no text cell holds.
Status checkEncoding(const QByteArray& bytes, const QString& source)
{
    // A workbook renamed to .csv: xlsx and ods are ZIP archives, xls an OLE2
    // compound file. Said first, since either holds NUL bytes.
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Status::fail(refusal(ReasonKind::listWorkbook, source, 1,
                                    QStringLiteral("the file is a spreadsheet workbook (xlsx, ods or xls), not CSV "
                                                   "text; in the spreadsheet, save it as \"CSV UTF-8\"")));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return Status::fail(refusal(ReasonKind::listUtf16, source, 1,
                                    QStringLiteral("the file is UTF-16 text; save it as UTF-8 (CSV UTF-8)")));
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        return Status::fail(
            refusal(ReasonKind::listNul, source, lineAt(bytes, nul), QStringLiteral("the text holds a NUL byte")));
    return Status::ok();
}

// splitRecords' scan: the record being built, the cell being copied and the
// line it stands on. A cell's text is copied out of the text in whole runs,
// not character by character: `cell_` holds what lies before `run_`, the
// start of the part not yet copied; most cells are a single run and cost
// one allocation.
template <typename Take>
class RecordSplitter {
public:
    RecordSplitter(const QString& text, Take& take) : text_(text), s_(text.constData()), take_(take) { rec_.line = 1; }

    // Splits the whole text. Gives the line where a quoted cell that is
    // never closed opens; nothing when every quote is closed.
    std::optional<qsizetype> split()
    {
        const qsizetype n = text_.size();
        for (qsizetype i = 0; i < n; ++i)
            i = quoted_ ? inQuotes(i) : outsideQuotes(i);
        if (quoted_)
            return quoteLine_;
        if (rowHasContent_ || !cellUpTo(n).isEmpty() || !rec_.cells.isEmpty())
            endRow(n);
        return std::nullopt;
    }

private:
    // Character `i` inside a quoted cell: a doubled quote stands for one, a
    // single one closes the cell's quotes. Gives the last character used.
    qsizetype inQuotes(qsizetype i)
    {
        if (s_[i] == u'"') {
            cell_.append(s_ + run_, i - run_);
            if (i + 1 < text_.size() && s_[i + 1] == u'"') {
                run_ = i + 1; // keeps one of the two quotes
                ++i;
            } else {
                run_ = i + 1;
                quoted_ = false;
            }
        } else if (endsLine(text_, i)) {
            ++line_;
        }
        return i;
    }

    // Character `i` outside quotes: a quote that opens a cell, a comma that
    // ends one, or a line end that ends the row. Gives the last character
    // used.
    qsizetype outsideQuotes(qsizetype i)
    {
        const QChar c = s_[i];
        if (c == u'"' && !wasQuoted_ && cellUpTo(i).trimmed().isEmpty()) {
            quoted_ = wasQuoted_ = rowHasContent_ = true;
            quoteLine_ = line_;
            cell_.clear();
            run_ = i + 1;
        } else if (c == u',') {
            rowHasContent_ = true;
            endCell(i);
        } else if (c == u'\r' && i + 1 < text_.size() && s_[i + 1] == u'\n') {
            // CRLF: the LF ends the row; the CR is no part of the cell.
            endRow(i);
            ++i;
            ++line_;
            rec_.line = line_;
            run_ = i + 1;
        } else if (c == u'\n' || c == u'\r') {
            // LF, or a lone CR (CRLF is taken above).
            endRow(i);
            ++line_;
            rec_.line = line_;
        } else if (!isBlank(c)) {
            rowHasContent_ = true;
        }
        return i;
    }

    // The cell so far, up to `end`.
    QStringView cellUpTo(qsizetype end)
    {
        if (cell_.isEmpty())
            return QStringView(s_ + run_, end - run_);
        cell_.append(s_ + run_, end - run_);
        run_ = end;
        return QStringView(cell_);
    }

    // Ends the cell at `end`: trimmed unless it was quoted.
    void endCell(qsizetype end)
    {
        if (cell_.isEmpty()) {
            const QStringView v(s_ + run_, end - run_);
            rec_.cells.append((wasQuoted_ ? v : v.trimmed()).toString());
        } else {
            cell_.append(s_ + run_, end - run_);
            rec_.cells.append(wasQuoted_ ? std::move(cell_) : std::move(cell_).trimmed());
            cell_ = QString();
        }
        run_ = end + 1;
        wasQuoted_ = false;
    }

    // Ends the row at `end` and hands it on, unless the line held nothing.
    void endRow(qsizetype end)
    {
        endCell(end);
        // A line with nothing on it is not a row.
        if (rowHasContent_ || rec_.cells.size() > 1 || !rec_.cells.first().isEmpty()) {
            if (taken_++ == 0)
                columns_ = rec_.cells.size();
            take_(rec_);
        }
        rec_.cells.clear(); // keeps its capacity for the next record
        rec_.cells.reserve(columns_);
        rowHasContent_ = false;
    }

    const QString& text_;
    const QChar* s_;
    Take& take_;
    qsizetype taken_ = 0;
    Record rec_;
    QString cell_;
    qsizetype run_ = 0;
    bool quoted_ = false;    // inside a quoted cell
    bool wasQuoted_ = false; // the current cell began with a quote
    bool rowHasContent_ = false;
    qsizetype line_ = 1;
    qsizetype quoteLine_ = 0;
    qsizetype columns_ = 0; // cells in the first record, to size the others
};

// Splits the text into records and hands each to `take` (a callable taking
// Record&, free to move the cells out) as soon as it is complete, so that
// only one record is held at a time. Fails on an unterminated quote.
template <typename Take>
Status splitRecords(const QString& text, const QString& source, Take&& take)
{
    RecordSplitter<std::remove_reference_t<Take>> splitter(text, take);
    if (const auto open = splitter.split())
        return Status::fail(refusal(ReasonKind::listOpenQuote, source, *open, QStringLiteral("quoted cell is never closed")));
    return Status::ok();
}

// Why the list's header cannot be read, the line it is on being `line`: it
// lacks a required column (perhaps because its columns are separated by ";"
// or tabs, a spreadsheet's export for a locale with decimal commas, and
// stand in one cell), or it names one twice. Nothing when it can be read.
std::optional<Reason> headerRefusal(const QStringList& header, const QString& source, qsizetype line)
{
    for (const QString& column : requiredColumns) {
        if (!header.contains(column)) {
            const QString& only = header.first();
            const QString separator = header.size() > 1 ? QString()
                : only.contains(u';')                  ? QStringLiteral(";")
                : only.contains(u'\t')                 ? QStringLiteral("\t")
                                                       : QString();
            if (separator.isEmpty()) {
                Reason r = refusal(ReasonKind::listNoColumn, source, line,
                                   QStringLiteral("the header has no column \"%1\"").arg(column));
                r.column = column;
                return r;
            }
            Reason r = refusal(ReasonKind::listSeparators, source, line,
                               QStringLiteral("the columns are separated by %1; they must be separated "
                                              "by commas (save the list as \"CSV UTF-8\")")
                                   .arg(separator == u';' ? QStringLiteral("\";\"") : QStringLiteral("tabs")));
            r.args = QStringList{separator};
            return r;
        }
        // A Card keeps one cell per name, so a second column of a used name
        // would silently decide the item.
        if (header.count(column) > 1) {
            Reason r = refusal(ReasonKind::listDuplicateColumn, source, line,
                               QStringLiteral("the header names the column \"%1\" more than once").arg(column));
            r.column = column;
            return r;
        }
    }
    return std::nullopt;
}

// The columns a card takes its cells from, in the order of their names
// (QMap's order); of two equally named extra columns, the first wins.
std::vector<qsizetype> cardColumns(const QStringList& header)
{
    std::vector<qsizetype> keyOrder;
    for (qsizetype c = 0; c < header.size(); ++c)
        if (header.indexOf(header.at(c)) == c)
            keyOrder.push_back(c);
    std::sort(keyOrder.begin(), keyOrder.end(), [&](qsizetype a, qsizetype b) { return header.at(a) < header.at(b); });
    return keyOrder;
}

// Why a row cannot be a card: data beyond the header's columns. Nothing
// when it can. Spreadsheets write empty cells past the header's last column
// once a cell there has held something; such cells carry no data.
std::optional<Reason> rowRefusal(const Record& row, const QStringList& header, const QString& source)
{
    const auto beyondHeader = row.cells.cbegin() + std::min(row.cells.size(), header.size());
    if (std::none_of(beyondHeader, row.cells.cend(), [](const QString& cell) { return !cell.isEmpty(); }))
        return std::nullopt;
    Reason r = refusal(ReasonKind::listTooManyCells, source, row.line,
                       QStringLiteral("the row has %1 cells but the header names %2 columns")
                           .arg(row.cells.size())
                           .arg(header.size()));
    r.args = QStringList{QString::number(row.cells.size()), QString::number(header.size())};
    return r;
}

// The card of a row, its cells moved out of it, by cardColumns.
Card cardOf(Record& row, const QStringList& header, const std::vector<qsizetype>& keyOrder)
{
    // Keys arrive in order, so each goes in at the end without a search.
    std::map<QString, QString> card;
    for (const qsizetype c : keyOrder)
        card.emplace_hint(card.end(), header.at(c), c < row.cells.size() ? std::move(row.cells[c]) : QString());
    return Card(std::move(card));
}

// The list's bytes as text: without a UTF-8 byte order mark, refused when
// they cannot be UTF-8 text (checkEncoding) or are not.
Result<QString> listText(const QByteArray& bytes, const QString& source)
{
    using R = Result<QString>;
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    if (const Status encoding = checkEncoding(data, source); !encoding)
        return R::fail(encoding.reason());
    if (const qsizetype bad = firstInvalidUtf8Line(data))
        return R::fail(refusal(ReasonKind::notUtf8, source, bad, QStringLiteral("text is not valid UTF-8")));
    return R::ok(QString::fromUtf8(data));
}

} // namespace

Result<QList<Card>> parseStimulusList(const QByteArray& bytes, const QString& source)
{
    using R = Result<QList<Card>>;
    const auto decoded = listText(bytes, source);
    if (!decoded)
        return R::fail(decoded.reason());
    const QString& text = decoded.value();

    // The reasons to refuse the list rank as the checks did when the whole
    // file was split first: an unclosed quote, then the header, then the
    // first row with data beyond the header. Rows after a refusal are only
    // split, not kept.
    QStringList header;
    bool haveHeader = false;
    std::optional<Reason> refused;
    std::vector<qsizetype> keyOrder;
    QList<Card> cards;
    cards.reserve(text.count(u'\n'));
    const Status split = splitRecords(text, source, [&](Record& row) {
        if (refused)
            return;
        if (!haveHeader) {
            haveHeader = true;
            header = std::move(row.cells);
            refused = headerRefusal(header, source, row.line);
            if (!refused)
                keyOrder = cardColumns(header);
            return;
        }
        refused = rowRefusal(row, header, source);
        if (!refused)
            cards.append(cardOf(row, header, keyOrder));
    });
    if (!split)
        return R::fail(split.reason());
    if (!haveHeader)
        return R::fail(refusal(ReasonKind::listNoHeader, source, 1, QStringLiteral("the header row is missing")));
    if (refused)
        return R::fail(std::move(*refused));
    return R::ok(std::move(cards));
}

namespace {

#ifdef _WIN32
// `bytes` converted from code page 950 to UTF-8 by Windows' own tables;
// nothing unless every byte sequence is a character of that code page.
std::optional<QByteArray> fromCodePage950(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QByteArray();
    // The list is at most maxListBytes long, far below INT_MAX.
    const int inSize = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, bytes.constData(), inSize, nullptr, 0);
    if (n <= 0)
        return std::nullopt; // ERROR_NO_UNICODE_TRANSLATION: not code page 950
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (::MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, bytes.constData(), inSize, wide.data(), n) != n)
        return std::nullopt;
    return QString::fromWCharArray(wide.data(), n).toUtf8();
}
#else
// Owner of one iconv conversion descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            ::iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// `bytes` converted from code page 950 to UTF-8 by the C library's iconv;
// nothing unless every byte sequence is a character of that code page.
std::optional<QByteArray> fromCodePage950(const QByteArray& bytes)
{
    const Iconv conv("UTF-8", "CP950");
    if (!conv.ok())
        return std::nullopt;
    QByteArray in = bytes;
    // A two-byte character of code page 950 becomes at most three (BMP) or
    // four bytes of UTF-8; ASCII stays one.
    QByteArray out(in.size() * 2 + 16, Qt::Uninitialized);
    char* inPtr = in.data();
    std::size_t inLeft = static_cast<std::size_t>(in.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    if (::iconv(conv.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt; // EILSEQ or EINVAL: not code page 950; E2BIG cannot happen
    if (::iconv(conv.get(), nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.truncate(outPtr - out.data());
    return out;
}
#endif

// A run of two or more question marks: what a lossy export leaves of text
// in characters its code page lacks.
bool holdsLostText(const QString& text) { return text.contains(QStringLiteral("??")); }

} // namespace

Result<ListText> decodeListText(const QByteArray& bytes, const QString& source)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    const qsizetype bad = firstInvalidUtf8Line(body);
    if (bad == 0)
        return Result<ListText>::ok(ListText{bytes, {}});
    if (auto converted = fromCodePage950(bytes))
        return Result<ListText>::ok(ListText{std::move(*converted), QStringLiteral("Big5 (code page 950)")});
    return Result<ListText>::fail(refusal(ReasonKind::listNotText, source, bad,
                                          QStringLiteral("the text is neither UTF-8 nor Big5 (code page 950); in "
                                                         "the spreadsheet, save the list as \"CSV UTF-8\"")));
}

Result<QList<Card>> readStimulusList(const QString& path, ListNotes* notes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QList<Card>>::fail(
            fileRefusal(ReasonKind::listCannotOpen, path,
                        QStringLiteral("cannot open the stimulus list: %1").arg(file.errorString()), file.errorString()));
    // Read one byte past the limit, so that neither a huge file nor a device
    // without a size (a pipe, /dev/zero) is read in whole.
    const QByteArray bytes = file.read(maxListBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Result<QList<Card>>::fail(
            fileRefusal(ReasonKind::listCannotRead, path,
                        QStringLiteral("cannot read the stimulus list: %1").arg(file.errorString()), file.errorString()));
    if (bytes.size() > maxListBytes) {
        const QString megabytes = QString::number(maxListBytes / (1024 * 1024));
        Reason large = fileRefusal(ReasonKind::listTooLarge, path,
                                   QStringLiteral("the file is larger than %1 MB, too large for a stimulus list").arg(megabytes));
        large.args = QStringList{megabytes};
        return Result<QList<Card>>::fail(std::move(large));
    }
    // A workbook, UTF-16 or a NUL byte is told as such, not as a text that
    // is neither UTF-8 nor Big5.
    if (const Status encoding = checkEncoding(bytes, path); !encoding)
        return Result<QList<Card>>::fail(encoding.reason());
    auto text = decodeListText(bytes, path);
    if (!text)
        return Result<QList<Card>>::fail(text.reason());
    auto cards = parseStimulusList(text.value().utf8, path);
    if (cards && notes) {
        *notes = ListNotes{path, text.value().encoding, {}};
        for (const Card& card : cards.value()) {
            if (holdsLostText(card.value(QStringLiteral("showord"))) ||
                holdsLostText(card.value(QStringLiteral("picname"))))
                notes->lossyItems << card.value(QStringLiteral("itemno"));
        }
    }
    return cards;
}

Status csvread(AppState& st, ListNotes* notes)
{
    const QString path = QFileInfo::exists(st.csvfile) ? st.csvfile : defaultcsv;
    auto cards = readStimulusList(path, notes);
    if (!cards)
        return Status::fail(cards.reason());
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
