#include "storage/journal.h"

#include "storage/atomicfile.h"
#include "storage/csv.h"
#include "storage/itemfile.h"
#include "storage/localtime.h"
#include "storage/platformfile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// `head`: the file's first bytes (all of it when `whole`).
Inspected inspect(const QByteArray& head, bool whole)
{
    using Form = JournalConversion::Form;
    Inspected out;
    if (isUtf16(head)) {
        out.unfit = Form::utf16;
        return out;
    }
    out.bom = head.startsWith(utf8Bom);
    // Blank lines before the header are skipped, as the reader skips them.
    qsizetype from = out.bom ? 3 : 0;
    while (from < head.size() && (head.at(from) == '\n' || head.at(from) == '\r'))
        ++from;
    qsizetype end = from;
    while (end < head.size() && head.at(end) != '\n' && head.at(end) != '\r')
        ++end;
    const QByteArray line = head.mid(from, end - from);
    if (end >= head.size() && !whole) {
        // No header line within the first 4 KB: not a journal's.
        out.unfit = Form::foreign;
        return out;
    }
    if (head.mid(from).trimmed().isEmpty()) {
        out.unfit = Form::noHeader;
        return out;
    }
    if (!QByteArrayView(line).isValidUtf8() || line.contains('\0')) {
        out.unfit = Form::foreign;
        return out;
    }
    if (end < head.size()) {
        if (head.at(end) == '\n')
            out.lineEnd = QByteArrayLiteral("\n");
        else if (end + 1 < head.size() && head.at(end + 1) == '\n')
            out.lineEnd = QByteArrayLiteral("\r\n");
        else if (end + 1 < head.size() || whole)
            out.lineEnd = QByteArrayLiteral("\r");
        out.bodyAt = end + out.lineEnd.size();
    }
    if (!line.contains(',')) {
        for (const char separator : {';', '\t'}) {
            if (line.contains(separator)) {
                out.unfit = Form::separator;
                out.detail = QString(QLatin1Char(separator));
                return out;
            }
        }
    }
    const QList<csv::Record> records = csv::split(line);
    out.header = records.isEmpty() ? QStringList() : records.front().fields;
    for (QString& name : out.header)
        name = name.trimmed();
    if (!out.header.contains(QStringLiteral("itemno")) && !out.header.contains(QStringLiteral("file"))) {
        out.unfit = Form::foreign;
        return out;
    }
    for (qsizetype i = 0; i < out.header.size(); ++i) {
        if (!out.header.at(i).isEmpty() && out.header.indexOf(out.header.at(i)) != i) {
            out.unfit = Form::duplicateColumn;
            out.detail = out.header.at(i);
            return out;
        }
    }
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
    const QByteArray line = text.left(end);
    char separator = ',';
    if (!line.contains(','))
        for (const char s : {';', '\t'})
            if (line.contains(s)) {
                separator = s;
                break;
            }
    const QList<csv::Record> records = csv::split(text, 0, separator);
    QStringList header = records.isEmpty() ? QStringList() : records.front().fields;
    for (QString& name : header)
        name = name.trimmed();
    if (!header.contains(QStringLiteral("itemno")) && !header.contains(QStringLiteral("file")))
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

Status appendJournal(const QString& path, const JournalRow& row, std::optional<JournalConversion>* conversion)
{
    const auto failed = [&](const Status& why) {
        return Status::fail(why.reason().within(QStringLiteral("adding a row to the journal \"%1\"").arg(path)));
    };
    if (conversion)
        conversion->reset();
    auto opened = NativeFile::openAppend(path);
    if (!opened)
        return failed(Status::fail(opened.reason()));
    NativeFile file = std::move(opened).value();

    auto size = file.size();
    if (!size)
        return failed(Status::fail(size.reason()));
    if (size.value() == 0) {
        // The header and the first row in one crash-safe replace, as when a
        // header is widened: the first row of a journal's full width is
        // never cut off, so a narrower row before it is one of an earlier
        // form (journalRowWidths), not a cut one.
        if (Status closed = file.close(); !closed)
            return failed(closed);
        if (Status written = writeFileAtomic(path, journalHeader() + journalLine(row)); !written)
            return failed(written);
        return Status::ok();
    }

    // The whole file, read when it must be written again whole.
    const auto readWhole = [&]() -> Result<QByteArray> {
        QByteArray whole(static_cast<qsizetype>(size.value()), '\0');
        if (auto again = file.seek(0, NativeFile::From::Start); !again)
            return Result<QByteArray>::fail(again.reason());
        auto got = file.read(whole.data(), whole.size());
        if (!got)
            return Result<QByteArray>::fail(got.reason());
        whole.truncate(static_cast<qsizetype>(got.value()));
        return Result<QByteArray>::ok(std::move(whole));
    };

    auto start = file.seek(0, NativeFile::From::Start);
    if (!start)
        return failed(Status::fail(start.reason()));
    // One byte beyond the limit, to tell a lone CR from a CRLF at its end.
    QByteArray head(static_cast<qsizetype>(std::min(size.value(), maxHeaderBytes + 1)), '\0');
    auto read = file.read(head.data(), head.size());
    if (!read)
        return failed(Status::fail(read.reason()));
    head.truncate(static_cast<qsizetype>(read.value()));
    const bool whole = read.value() >= size.value();
    const Inspected form = inspect(head, whole);

    if (form.unfit) {
        auto bytes = readWhole();
        if (!bytes)
            return failed(Status::fail(bytes.reason()));
        if (Status closed = file.close(); !closed)
            return failed(closed);
        auto kept = keepOriginal(path, bytes.value());
        if (!kept)
            return failed(Status::fail(kept.reason().within(QStringLiteral("keeping it before it is converted"))));
        if (Status written = writeFileAtomic(path, converted(bytes.value(), *form.unfit, row)); !written)
            return failed(written);
        if (conversion) {
            JournalConversion c;
            c.form = *form.unfit;
            c.detail = form.detail;
            c.journal = path;
            c.kept = kept.value();
            c.english = QStringLiteral("the journal \"%1\" could not take a row as it was (%2): it was written again in "
                                       "the program's form, with every row and the new one; the file as it was is kept as \"%3\"")
                            .arg(path, formText(c.form, c.detail), c.kept);
            *conversion = c;
        }
        return Status::ok();
    }

    const QByteArray& lineEnd = form.lineEnd;
    if (form.bodyAt >= 0 && widenedColumns(form.header) != form.header) {
        // The header lacks columns that this version writes: the whole file
        // again, with the widened header, the earlier rows as they are and
        // the new row, in one crash-safe replace.
        auto bytes = readWhole();
        if (!bytes)
            return failed(Status::fail(bytes.reason()));
        if (Status closed = file.close(); !closed)
            return failed(closed);
        const QStringList widened = widenedColumns(form.header);
        QByteArray header = csv::line(widened);
        header.chop(2);
        QByteArray out = (form.bom ? utf8Bom : QByteArray()) + header + lineEnd;
        const QByteArray body = bytes.value().mid(form.bodyAt);
        out += body;
        if (!body.isEmpty() && !body.endsWith(lineEnd.back()))
            out += lineEnd == "\r\n" && body.endsWith('\r') ? QByteArrayLiteral("\n") : lineEnd;
        out += lineIn(row, widened, lineEnd);
        if (Status written = writeFileAtomic(path, out); !written)
            return failed(written);
        return Status::ok();
    }

    const QStringList columns = form.header == journalColumns() ? QStringList() : form.header;
    QByteArray out;
    auto at = file.seek(-1, NativeFile::From::End);
    if (!at)
        return failed(Status::fail(at.reason()));
    char last = 0;
    auto got = file.read(&last, 1);
    if (!got)
        return failed(Status::fail(got.reason()));
    if (got.value() != 1 || last != lineEnd.back())
        // A row cut between its CR and LF needs only the LF.
        out = lineEnd == "\r\n" && last == '\r' ? QByteArrayLiteral("\n") : lineEnd;
    out += lineIn(row, columns, lineEnd);
    if (Status written = file.write(out.constData(), out.size()); !written)
        return failed(written);
    if (Status flushed = file.flush(); !flushed)
        return failed(flushed);
    if (Status closed = file.close(); !closed)
        return failed(closed);
    return Status::ok();
}

} // namespace orvanti
