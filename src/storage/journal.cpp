#include "storage/journal.h"

#include "storage/atomicfile.h"
#include "storage/csv.h"
#include "storage/platformfile.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orvanti {

namespace {

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString optionalMs(const std::optional<double>& ms) { return ms ? number(*ms, 1) : QString(); }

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
    };
}

// The column names of a journal's header line (without its line break and
// byte order mark), blanks around them dropped.
QStringList headerColumns(const QString& line)
{
    const QList<csv::Record> records = csv::split(line);
    QStringList names = records.isEmpty() ? QStringList() : records.front().fields;
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

// The longest header line read back; a journal's is about 250 bytes.
constexpr std::int64_t maxHeaderBytes = 4096;

} // namespace

QString localTimeText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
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
        QList<QStringList> all = {first, second, third, fourth, fifth};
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

Status appendJournal(const QString& path, const JournalRow& row)
{
    const auto failed = [&](const Status& why) {
        return Status::fail(why.reason().within(QStringLiteral("adding a row to the journal \"%1\"").arg(path)));
    };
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

    auto start = file.seek(0, NativeFile::From::Start);
    if (!start)
        return failed(Status::fail(start.reason()));
    QByteArray head(static_cast<qsizetype>(std::min(size.value(), maxHeaderBytes)), '\0');
    auto read = file.read(head.data(), head.size());
    if (!read)
        return failed(Status::fail(read.reason()));
    head.truncate(static_cast<qsizetype>(read.value()));
    const bool bom = head.startsWith("\xEF\xBB\xBF");
    const qsizetype end = head.indexOf('\n');
    const QByteArray headerBytes = head.mid(bom ? 3 : 0, end < 0 ? -1 : end - (bom ? 3 : 0));
    const QStringList own = headerColumns(QString::fromUtf8(headerBytes).remove(u'\r'));
    bool known = false;
    for (const QString& name : own)
        known = known || journalColumns().contains(name);

    if (known && end >= 0 && widenedColumns(own) != own) {
        // The header lacks columns that this version writes: the whole file
        // again, with the widened header, the earlier rows as they are and
        // the new row, in one crash-safe replace.
        QByteArray whole(static_cast<qsizetype>(size.value()), '\0');
        if (auto again = file.seek(0, NativeFile::From::Start); !again)
            return failed(Status::fail(again.reason()));
        auto got = file.read(whole.data(), whole.size());
        if (!got)
            return failed(Status::fail(got.reason()));
        whole.truncate(static_cast<qsizetype>(got.value()));
        if (Status closed = file.close(); !closed)
            return failed(closed);
        const QStringList widened = widenedColumns(own);
        QByteArray out = (bom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + csv::line(widened);
        const QByteArray body = whole.mid(end + 1);
        out += body;
        if (!body.isEmpty() && !body.endsWith('\n'))
            out += body.endsWith('\r') ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
        out += journalLine(row, widened);
        if (Status written = writeFileAtomic(path, out); !written)
            return failed(written);
        return Status::ok();
    }

    // A header that names none of the journal's columns is not one written
    // by this program: the row goes in the full set of columns rather than
    // in nothing.
    const QStringList columns = known && own != journalColumns() ? own : QStringList();
    QByteArray out;
    auto at = file.seek(-1, NativeFile::From::End);
    if (!at)
        return failed(Status::fail(at.reason()));
    char last = 0;
    auto got = file.read(&last, 1);
    if (!got)
        return failed(Status::fail(got.reason()));
    // A row cut between its CR and LF needs only the LF.
    if (got.value() != 1 || last != '\n')
        out = last == '\r' ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    out += journalLine(row, columns);
    if (Status written = file.write(out.constData(), out.size()); !written)
        return failed(written);
    if (Status flushed = file.flush(); !flushed)
        return failed(flushed);
    if (Status closed = file.close(); !closed)
        return failed(closed);
    return Status::ok();
}

} // namespace orvanti
