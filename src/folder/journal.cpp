#include "folder/journal.h"

#include "storage/atomicfile.h"
#include "storage/csv.h"
#include "folder/itemfile.h"
#include "storage/platformfile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace orvanti {

namespace {

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// To 0.1 ms; a value that rounds to zero is "0.0", never "-0.0" (a take
// that begins a fraction of a frame before the picture's onset).
QString optionalMs(const std::optional<double>& ms)
{
    if (!ms)
        return {};
    const double tenths = std::round(*ms * 10) / 10;
    return number(tenths == 0 ? 0.0 : tenths, 1);
}

} // namespace

std::optional<double> JournalRow::namingLatencyMs() const
{
    if (retake || partial || speechAtStart || silent || !pictureToCaptureMs || !voiceOnsetMs)
        return std::nullopt;
    return *pictureToCaptureMs + *voiceOnsetMs;
}

namespace {

// Every column with its value (unquoted), in the order of a new journal.
QList<std::pair<QString, QString>> journalFields(const JournalRow& row)
{
    return {
        {QStringLiteral("time"), localTimeText(row.time)},
        {QStringLiteral("participant"), row.participant},
        {QStringLiteral("session"), row.session},
        {QStringLiteral("list"), row.listFile},
        {QStringLiteral("position"), QString::number(row.position)},
        {QStringLiteral("itemno"), row.itemno},
        {QStringLiteral("picname"), row.picname},
        {QStringLiteral("showord"), row.showord},
        {QStringLiteral("seconds"), QString::number(row.seconds)},
        {QStringLiteral("file"), row.file},
        {QStringLiteral("replaced"), row.replaced},
        {QStringLiteral("retake"), row.retake ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("frames"), QString::number(row.frames)},
        {QStringLiteral("rate"), QString::number(row.rate)},
        {QStringLiteral("peak_dbfs"), number(row.peakDbfs, 1)},
        {QStringLiteral("clipped_percent"), number(row.clippedPercent, 2)},
        {QStringLiteral("overflows"), QString::number(row.overflows)},
        {QStringLiteral("picture_to_capture_ms"), optionalMs(row.pictureToCaptureMs)},
        {QStringLiteral("voice_onset_ms"), optionalMs(row.voiceOnsetMs)},
        {QStringLiteral("naming_latency_ms"), optionalMs(row.namingLatencyMs())},
        {QStringLiteral("partial"), row.partial ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("input_device"), row.inputDevice},
        {QStringLiteral("speech_end_ms"), optionalMs(row.speechEndMs)},
        {QStringLiteral("speech_at_start"), row.speechAtStart ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("silent"), row.silent ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("fingerprint"), row.fingerprint},
    };
}

// The longest header line read back; a journal's is about 250 bytes (500 in
// UTF-16).
constexpr std::int64_t maxHeaderBytes = 4096;

} // namespace

QString pcmFingerprint(const std::int16_t* samples, std::size_t count)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const auto bits = static_cast<std::uint16_t>(samples[i]);
        mix(static_cast<std::uint8_t>(bits & 0xffU));
        mix(static_cast<std::uint8_t>(bits >> 8));
    }
    return QStringLiteral("%1").arg(static_cast<qulonglong>(hash), 16, 16, QLatin1Char(u'0'));
}

QStringList journalColumns()
{
    QStringList names;
    for (const auto& field : journalFields(JournalRow{}))
        names << field.first;
    return names;
}

const QList<QStringList>& journalForms()
{
    static const QList<QStringList> forms = [] {
        const QStringList first = {
            QStringLiteral("time"), QStringLiteral("list"), QStringLiteral("position"), QStringLiteral("itemno"),
            QStringLiteral("picname"), QStringLiteral("showord"), QStringLiteral("seconds"), QStringLiteral("file"),
            QStringLiteral("replaced"), QStringLiteral("frames"), QStringLiteral("rate"),
            QStringLiteral("peak_dbfs"), QStringLiteral("clipped_percent"), QStringLiteral("overflows"),
            QStringLiteral("picture_to_capture_ms"), QStringLiteral("voice_onset_ms"),
            QStringLiteral("naming_latency_ms")};
        // The study's codes and the retake flag.
        QStringList second = first;
        second.insert(1, QStringLiteral("participant"));
        second.insert(2, QStringLiteral("session"));
        second.insert(second.indexOf(QStringLiteral("frames")), QStringLiteral("retake"));
        // A take cut off by a device failure.
        QStringList third = second;
        third << QStringLiteral("partial");
        // The device that recorded the take, and the end of speech, so that
        // the export reads no take again.
        QStringList fourth = third;
        fourth << QStringLiteral("input_device") << QStringLiteral("speech_end_ms");
        // Why a take has no latency: speech already at its start, or silence.
        QStringList fifth = fourth;
        fifth << QStringLiteral("speech_at_start") << QStringLiteral("silent");
        // The take's content, which tells it whatever its file's time.
        QStringList sixth = fifth;
        sixth << QStringLiteral("fingerprint");
        QList<QStringList> all = {first, second, third, fourth, fifth, sixth};
        Q_ASSERT(all.back() == journalColumns());
        return all;
    }();
    return forms;
}

QStringList widenedColumns(const QStringList& own)
{
    QStringList out = own;
    for (const QString& column : journalColumns())
        if (!out.contains(column))
            out << column;
    return out;
}

QList<int> journalRowWidths(const QStringList& header)
{
    QList<int> widths;
    const auto add = [&](qsizetype w) {
        if (w > 0 && w <= header.size() && !widths.contains(static_cast<int>(w)))
            widths << static_cast<int>(w);
    };
    add(header.size());
    // A form that the header begins with, and each widening of it by a
    // later form (its missing columns added at the end, as widenedColumns
    // does): a row of any of these widths was whole when it was written.
    const QList<QStringList>& forms = journalForms();
    for (qsizetype f = 0; f < forms.size(); ++f) {
        const QStringList& form = forms.at(f);
        if (header.mid(0, form.size()) != form)
            continue;
        add(form.size());
        for (qsizetype later = f + 1; later < forms.size(); ++later) {
            QStringList widened = form;
            for (const QString& column : forms.at(later))
                if (!widened.contains(column))
                    widened << column;
            if (header.mid(0, widened.size()) == widened)
                add(widened.size());
        }
    }
    std::sort(widths.begin(), widths.end());
    return widths;
}

QByteArray journalHeader()
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + csv::line(journalColumns());
}

QByteArray journalLine(const JournalRow& row, const QStringList& columns)
{
    const auto fields = journalFields(row);
    QStringList out;
    if (columns.isEmpty()) {
        for (const auto& field : fields)
            out << field.second;
    } else {
        for (const QString& column : columns) {
            QString value;
            for (const auto& field : fields)
                if (field.first == column)
                    value = field.second;
            out << value;
        }
    }
    return csv::line(out);
}

namespace {

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// What the start of an existing journal says of its form.
struct Inspected {
    std::optional<JournalConversion::Form> unfit; // empty: a row can be appended as it is
    QString detail;
    bool bom = false;
    QByteArray lineEnd = QByteArrayLiteral("\r\n"); // as the header line ends
    QStringList header;  // trimmed
    qsizetype bodyAt = -1; // the first byte after the header's line break
};

bool isUtf16(const QByteArray& head)
{
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return true;
    // Without a byte order mark: NUL bytes, which no UTF-8 text holds,
    // every other byte.
    return head.size() >= 2 && (head.at(0) == '\0') != (head.at(1) == '\0');
}

// `head`'s header line: from its first byte, after a byte order mark
// (`bom`) and the blank lines before it, which the reader skips too, to the
// first line break after it or the end of `head`.
struct HeaderSpan {
    qsizetype from = 0, end = 0;
};
HeaderSpan headerLineIn(const QByteArray& head, bool bom)
{
    HeaderSpan span;
    span.from = bom ? 3 : 0;
    while (span.from < head.size() && (head.at(span.from) == '\n' || head.at(span.from) == '\r'))
        ++span.from;
    span.end = span.from;
    while (span.end < head.size() && head.at(span.end) != '\n' && head.at(span.end) != '\r')
        ++span.end;
    return span;
}

// The line break at `end` of `head` (all of the file when `whole`): a CR at
// the end of a part of the file may be the first half of a CRLF.
QByteArray lineEndAt(const QByteArray& head, qsizetype end, bool whole)
{
    if (head.at(end) == '\n')
        return QByteArrayLiteral("\n");
    if (end + 1 < head.size() && head.at(end + 1) == '\n')
        return QByteArrayLiteral("\r\n");
    if (end + 1 < head.size() || whole)
        return QByteArrayLiteral("\r");
    return QByteArrayLiteral("\r\n");
}

// The separator of a header line whose columns are not separated by
// commas: ';' or a tab. Empty for a comma (or a single column).
std::optional<char> foreignSeparator(const QByteArray& line)
{
    if (line.contains(','))
        return std::nullopt;
    for (const char separator : {';', '\t'})
        if (line.contains(separator))
            return separator;
    return std::nullopt;
}

// The names of the first record of `records`, trimmed; none without one.
QStringList trimmedHeader(const QList<csv::Record>& records)
{
    QStringList header = records.isEmpty() ? QStringList() : records.front().fields;
    for (QString& name : header)
        name = name.trimmed();
    return header;
}

// A journal's header names its items or its files.
bool namesJournalColumns(const QStringList& header)
{
    return header.contains(QStringLiteral("itemno")) || header.contains(QStringLiteral("file"));
}

// The first name of `header` that it has named before; empty names aside.
std::optional<QString> firstNamedTwice(const QStringList& header)
{
    for (qsizetype i = 0; i < header.size(); ++i)
        if (!header.at(i).isEmpty() && header.indexOf(header.at(i)) != i)
            return header.at(i);
    return std::nullopt;
}

// `head`: the file's first bytes (all of it when `whole`).
Inspected inspect(const QByteArray& head, bool whole)
{
    using Form = JournalConversion::Form;
    Inspected out;
    const auto unfit = [&out](Form form, const QString& detail = {}) {
        out.unfit = form;
        out.detail = detail;
        return out;
    };
    if (isUtf16(head))
        return unfit(Form::utf16);
    out.bom = head.startsWith(utf8Bom);
    const HeaderSpan span = headerLineIn(head, out.bom);
    const QByteArray line = head.mid(span.from, span.end - span.from);
    if (span.end >= head.size() && !whole)
        return unfit(Form::foreign); // no header line within the first 4 KB: not a journal's
    if (head.mid(span.from).trimmed().isEmpty())
        return unfit(Form::noHeader);
    if (!QByteArrayView(line).isValidUtf8() || line.contains('\0'))
        return unfit(Form::foreign);
    if (span.end < head.size()) {
        out.lineEnd = lineEndAt(head, span.end, whole);
        out.bodyAt = span.end + out.lineEnd.size();
    }
    if (const auto separator = foreignSeparator(line))
        return unfit(Form::separator, QString(QLatin1Char(*separator)));
    out.header = trimmedHeader(csv::split(line));
    if (!namesJournalColumns(out.header))
        return unfit(Form::foreign);
    if (const auto twice = firstNamedTwice(out.header))
        return unfit(Form::duplicateColumn, *twice);
    return out;
}

// `row`'s line in `columns`, ending as the journal's lines do.
QByteArray lineIn(const JournalRow& row, const QStringList& columns, const QByteArray& lineEnd)
{
    QByteArray out = journalLine(row, columns);
    out.chop(2);
    return out + lineEnd;
}

// The journal `bytes` (of the unfit `form`) in the program's form, with
// `row` after its rows.
QByteArray converted(const QByteArray& bytes, JournalConversion::Form form, const JournalRow& row)
{
    using Form = JournalConversion::Form;
    if (form == Form::foreign || form == Form::noHeader)
        return journalHeader() + journalLine(row);
    QByteArray text = bytes;
    if (form == Form::utf16) {
        const bool bigEndian = bytes.startsWith("\xFE\xFF") || (!bytes.startsWith("\xFF\xFE") && !bytes.isEmpty() && bytes.at(0) == '\0');
        QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        QString decoded = decoder.decode(bytes);
        if (decoded.startsWith(QChar(0xFEFF)))
            decoded.remove(0, 1);
        text = decoded.toUtf8();
    } else if (text.startsWith(utf8Bom)) {
        text.remove(0, 3);
    }
    // The separator of the header line as decoded (Excel's "Unicode text"
    // is UTF-16 with tabs).
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != '\n' && text.at(end) != '\r')
        ++end;
    const char separator = foreignSeparator(text.left(end)).value_or(',');
    const QList<csv::Record> records = csv::split(text, 0, separator);
    QStringList header = trimmedHeader(records);
    if (!namesJournalColumns(header))
        return journalHeader() + journalLine(row);
    // A column named twice keeps its first copy under the name; the others
    // are renamed, so that every cell stays and none is read as another's.
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (header.at(i).isEmpty() || header.indexOf(header.at(i)) == i)
            continue;
        for (int n = 2;; ++n) {
            const QString renamed = QStringLiteral("%1 (%2)").arg(header.at(i)).arg(n);
            if (!header.contains(renamed)) {
                header[i] = renamed;
                break;
            }
        }
    }
    const QStringList columns = widenedColumns(header);
    QByteArray out = utf8Bom + csv::line(columns);
    for (qsizetype i = 1; i < records.size(); ++i)
        out += csv::line(records.at(i).fields);
    return out + journalLine(row, columns);
}

QString formText(JournalConversion::Form form, const QString& detail)
{
    using Form = JournalConversion::Form;
    switch (form) {
    case Form::utf16:
        return QStringLiteral("it is UTF-16 text");
    case Form::separator:
        return QStringLiteral("its columns are separated by \"%1\"").arg(detail == u'\t' ? QStringLiteral("\\t") : detail);
    case Form::noHeader:
        return QStringLiteral("it holds no header");
    case Form::duplicateColumn:
        return QStringLiteral("its header names \"%1\" twice").arg(detail);
    case Form::foreign:
        break;
    }
    return QStringLiteral("it is not a journal of this program (no \"itemno\" or \"file\" column, or not UTF-8 text)");
}

// Keeps `bytes` (the journal as it was) beside it under keptJournalName:
// written to a scratch file, flushed, renamed without replacing a file, and
// the folder flushed. Gives the kept file's path.
Result<QString> keepOriginal(const QString& journal, const QByteArray& bytes)
{
    using R = Result<QString>;
    const QString dir = QFileInfo(journal).path();
    auto created = NativeFile::createScratch(dir, saveScratchTemplate);
    if (!created)
        return R::fail(created.reason());
    NativeFile scratch = std::move(created).value();
    const QString scratchName = scratch.path();
    const auto abandon = [&](const Reason& why) {
        (void)scratch.close();
        (void)removeFile(scratchName); // else removeStaleScratch clears it
        return R::fail(why);
    };
    if (Status written = scratch.write(bytes.constData(), bytes.size()); !written)
        return abandon(written.reason());
    if (Status flushed = scratch.flush(); !flushed)
        return abandon(flushed.reason());
    if (Status closed = scratch.close(); !closed)
        return abandon(closed.reason());
    const QDateTime now = QDateTime::currentDateTime();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept = dir + u'/' + keptJournalName(dir, now);
        auto renamed = renameNoReplace(scratchName, kept);
        if (!renamed)
            return abandon(renamed.reason());
        if (!renamed.value())
            continue; // taken since it was chosen
        if (Status synced = syncDirectory(dir); !synced)
            return R::fail(synced.reason());
        return R::ok(kept);
    }
    return abandon(Reason::of(ReasonKind::nameTaken, dir, QStringLiteral("no free name to keep the journal under")));
}

} // namespace

QString keptJournalName(const QString& folder, const QDateTime& time)
{
    const QString stem = QStringLiteral("journal-original-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stem + QStringLiteral(".csv");
    for (int n = 2; QFileInfo::exists(folder + u'/' + name); ++n)
        name = stem + u'-' + QString::number(n) + QStringLiteral(".csv");
    return name;
}

namespace {

// The steps of appendJournal. Each gives the failure of its first step that
// fails as it is; appendJournal says once what was being done.

// The header and the first row in one crash-safe replace, as when a header
// is widened: the first row of a journal's full width is never cut off, so
// a narrower row before it is one of an earlier form (journalRowWidths), not
// a cut one.
Status startJournal(NativeFile& file, const QString& path, const JournalRow& row)
{
    if (Status closed = file.close(); !closed)
        return closed;
    return writeFileAtomic(path, journalHeader() + journalLine(row));
}

// The whole journal, `size` bytes, read when it must be written again whole.
Result<QByteArray> readWholeJournal(NativeFile& file, std::int64_t size)
{
    using R = Result<QByteArray>;
    QByteArray whole(static_cast<qsizetype>(size), '\0');
    if (auto again = file.seek(0, NativeFile::From::Start); !again)
        return R::fail(again.reason());
    auto got = file.read(whole.data(), whole.size());
    if (!got)
        return R::fail(got.reason());
    whole.truncate(static_cast<qsizetype>(got.value()));
    return R::ok(std::move(whole));
}

// What the start of a journal of `size` bytes says of its form (inspect).
Result<Inspected> inspectJournal(NativeFile& file, std::int64_t size)
{
    using R = Result<Inspected>;
    auto start = file.seek(0, NativeFile::From::Start);
    if (!start)
        return R::fail(start.reason());
    // One byte beyond the limit, to tell a lone CR from a CRLF at its end.
    QByteArray head(static_cast<qsizetype>(std::min(size, maxHeaderBytes + 1)), '\0');
    auto read = file.read(head.data(), head.size());
    if (!read)
        return R::fail(read.reason());
    head.truncate(static_cast<qsizetype>(read.value()));
    return R::ok(inspect(head, read.value() >= size));
}

// What the examiner is told of a journal converted from `form`, and where
// its earlier bytes are kept.
JournalConversion conversionOf(const QString& path, const Inspected& form, const QString& kept)
{
    JournalConversion c;
    c.form = *form.unfit;
    c.detail = form.detail;
    c.journal = path;
    c.kept = kept;
    c.english = QStringLiteral("the journal \"%1\" could not take a row as it was (%2): it was written again in "
                               "the program's form, with every row and the new one; the file as it was is kept as \"%3\"")
                    .arg(path, formText(c.form, c.detail), c.kept);
    return c;
}

// A journal of an unfit form: kept as it was (keepOriginal), then written
// again in the program's form with `row` (converted), which `conversion`
// is told.
Status convertJournal(NativeFile& file, std::int64_t size, const QString& path, const Inspected& form,
                      const JournalRow& row, std::optional<JournalConversion>* conversion)
{
    auto bytes = readWholeJournal(file, size);
    if (!bytes)
        return Status::fail(bytes.reason());
    if (Status closed = file.close(); !closed)
        return closed;
    auto kept = keepOriginal(path, bytes.value());
    if (!kept)
        return Status::fail(kept.reason().within(QStringLiteral("keeping it before it is converted")));
    if (Status written = writeFileAtomic(path, converted(bytes.value(), *form.unfit, row)); !written)
        return written;
    if (conversion)
        *conversion = conversionOf(path, form, kept.value());
    return Status::ok();
}

// The journal `bytes` with the header widened to this version's columns,
// the earlier rows as they are and `row` after them, in the journal's line
// ends.
QByteArray widenedJournal(const QByteArray& bytes, const Inspected& form, const JournalRow& row)
{
    const QByteArray& lineEnd = form.lineEnd;
    const QStringList widened = widenedColumns(form.header);
    QByteArray header = csv::line(widened);
    header.chop(2);
    QByteArray out = (form.bom ? utf8Bom : QByteArray()) + header + lineEnd;
    const QByteArray body = bytes.mid(form.bodyAt);
    out += body;
    if (!body.isEmpty() && !body.endsWith(lineEnd.back()))
        out += lineEnd == "\r\n" && body.endsWith('\r') ? QByteArrayLiteral("\n") : lineEnd;
    return out + lineIn(row, widened, lineEnd);
}

// A journal whose header lacks columns that this version writes: the whole
// file again (widenedJournal), in one crash-safe replace.
Status widenJournal(NativeFile& file, std::int64_t size, const QString& path, const Inspected& form,
                    const JournalRow& row)
{
    auto bytes = readWholeJournal(file, size);
    if (!bytes)
        return Status::fail(bytes.reason());
    if (Status closed = file.close(); !closed)
        return closed;
    return writeFileAtomic(path, widenedJournal(bytes.value(), form, row));
}

// `row` after the journal's last line, in its header's columns and line
// ends; a last row cut off before its line break gets one first. Flushed
// and closed.
Status appendJournalLine(NativeFile& file, const Inspected& form, const JournalRow& row)
{
    const QByteArray& lineEnd = form.lineEnd;
    const QStringList columns = form.header == journalColumns() ? QStringList() : form.header;
    auto at = file.seek(-1, NativeFile::From::End);
    if (!at)
        return Status::fail(at.reason());
    char last = 0;
    auto got = file.read(&last, 1);
    if (!got)
        return Status::fail(got.reason());
    QByteArray out;
    if (got.value() != 1 || last != lineEnd.back())
        // A row cut between its CR and LF needs only the LF.
        out = lineEnd == "\r\n" && last == '\r' ? QByteArrayLiteral("\n") : lineEnd;
    out += lineIn(row, columns, lineEnd);
    if (Status written = file.write(out.constData(), out.size()); !written)
        return written;
    if (Status flushed = file.flush(); !flushed)
        return flushed;
    return file.close();
}

// appendJournal's work: the journal opened, and the row added as its form
// needs.
Status addJournalRow(const QString& path, const JournalRow& row, std::optional<JournalConversion>* conversion)
{
    auto opened = NativeFile::openAppend(path);
    if (!opened)
        return Status::fail(opened.reason());
    NativeFile file = std::move(opened).value();
    auto size = file.size();
    if (!size)
        return Status::fail(size.reason());
    if (size.value() == 0)
        return startJournal(file, path, row);
    auto inspected = inspectJournal(file, size.value());
    if (!inspected)
        return Status::fail(inspected.reason());
    const Inspected& form = inspected.value();
    if (form.unfit)
        return convertJournal(file, size.value(), path, form, row, conversion);
    if (form.bodyAt >= 0 && widenedColumns(form.header) != form.header)
        return widenJournal(file, size.value(), path, form, row);
    return appendJournalLine(file, form, row);
}

} // namespace

Status appendJournal(const QString& path, const JournalRow& row, std::optional<JournalConversion>* conversion)
{
    if (conversion)
        conversion->reset();
    if (Status added = addJournalRow(path, row, conversion); !added)
        return Status::fail(added.reason().within(QStringLiteral("adding a row to the journal \"%1\"").arg(path)));
    return Status::ok();
}

} // namespace orvanti
