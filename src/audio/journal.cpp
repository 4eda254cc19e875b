/*
 * Adds one row to a CSV journal, putting a byte order mark and a header first when the file is
 * empty. The column names and their fields come from one table, journalFields, which the header,
 * the name list and the rows all use, so they cannot drift apart. appendJournal reads an existing
 * file's header and fits the row to those columns, then writes, flushes and closes, stopping at
 * the first step that fails.
 */
#include "audio/journal.h"

#include "audio/platformfile.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orvanti {

namespace {

// Quotes a field only where a comma, quote or line break would upset the CSV: a,"b" becomes
// "a,""b""", its inner quotes doubled.
QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// QString::number writes a decimal point in every locale, so no decimal comma can split a field.
QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// A missing time leaves the field empty, which keeps it apart from a measured 0.0.
QString optionalMs(const std::optional<double>& ms) { return ms ? number(*ms, 1) : QString(); }

} // namespace

std::optional<double> JournalRow::namingLatencyMs() const
{
    // A retake or a partial take gives no latency, even with both times known. Otherwise the two
    // add up: 42.5 ms from picture to capture and 610.0 ms to the voice give 652.5.
    if (retake || partial || !pictureToCaptureMs || !voiceOnsetMs)
        return std::nullopt;
    return *pictureToCaptureMs + *voiceOnsetMs;
}

namespace {

// Every column with its field, in the order of a new journal.
QList<std::pair<QString, QString>> journalFields(const JournalRow& row)
{
    return {
        {QStringLiteral("time"), localTimeText(row.time)},
        {QStringLiteral("participant"), csvField(row.participant)},
        {QStringLiteral("session"), csvField(row.session)},
        {QStringLiteral("list"), csvField(row.listFile)},
        {QStringLiteral("position"), QString::number(row.position)},
        {QStringLiteral("itemno"), csvField(row.itemno)},
        {QStringLiteral("picname"), csvField(row.picname)},
        {QStringLiteral("showord"), csvField(row.showord)},
        {QStringLiteral("seconds"), QString::number(row.seconds)},
        {QStringLiteral("file"), csvField(row.file)},
        {QStringLiteral("replaced"), csvField(row.replaced)},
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
        {QStringLiteral("input_device"), csvField(row.inputDevice)},
    };
}

// The column names of a journal's header line (without its line break and
// byte order mark); quotes around a name are dropped.
QStringList headerColumns(const QString& line)
{
    QStringList names = line.split(u',');
    for (QString& name : names) {
        name = name.trimmed();
        if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return names;
}

// The longest header line read back; a journal's is about 250 bytes.
constexpr std::int64_t maxHeaderBytes = 4096;

} // namespace

QString localTimeText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    // A QDateTime in local time prints no UTC offset, so the same moment is recast with a fixed
    // one: 13:05:09.120 UTC reads 14:05:09.120+01:00 in a zone one hour ahead.
    const QDateTime local = time.toLocalTime();
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QStringList journalColumns()
{
    QStringList names;
    // The values of this default row are thrown away; only the names count.
    for (const auto& field : journalFields(JournalRow{}))
        names << field.first;
    return names;
}

QByteArray journalHeader()
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + journalColumns().join(u',').toUtf8() + QByteArrayLiteral("\r\n");
}

QByteArray journalLine(const JournalRow& row, const QStringList& columns)
{
    const auto fields = journalFields(row);
    QStringList out;
    if (columns.isEmpty()) {
        for (const auto& field : fields)
            out << field.second;
    } else {
        // A column that journalFields does not know gets an empty field, which keeps the later
        // ones under their headings; a field whose column the file lacks is left out.
        for (const QString& column : columns) {
            QString value;
            for (const auto& field : fields)
                if (field.first == column)
                    value = field.second;
            out << value;
        }
    }
    return out.join(u',').toUtf8() + QByteArrayLiteral("\r\n");
}

Status appendJournal(const QString& path, const JournalRow& row)
{
    const auto failed = [&](const QString& why) {
        return Status::fail(QStringLiteral("adding a row to the journal \"%1\": %2").arg(path, why));
    };
    auto opened = NativeFile::openAppend(path);
    if (!opened)
        return failed(opened.error());
    NativeFile file = std::move(opened).value();

    auto size = file.size();
    if (!size)
        return failed(size.error());
    QByteArray out;
    QStringList columns; // empty: the columns of a new journal
    if (size.value() == 0) {
        out = journalHeader();
    } else {
        auto start = file.seek(0, NativeFile::From::Start);
        if (!start)
            return failed(start.error());
        // Capped, so that a long journal is not read whole for its first line.
        QByteArray head(static_cast<qsizetype>(std::min(size.value(), maxHeaderBytes)), '\0');
        auto read = file.read(head.data(), head.size());
        if (!read)
            return failed(read.error());
        head.truncate(static_cast<qsizetype>(read.value()));
        if (head.startsWith("\xEF\xBB\xBF"))
            head.remove(0, 3);
        const qsizetype end = head.indexOf('\n');
        const QString line = QString::fromUtf8(end < 0 ? head : head.left(end)).remove(u'\r');
        const QStringList own = headerColumns(line);
        // A header that names none of the journal's columns is not one
        // written by this program: the row goes in the full set of columns
        // rather than in nothing.
        bool known = false;
        for (const QString& name : own)
            known = known || journalColumns().contains(name);
        // With the current header `columns` stays empty, which journalLine takes as the full set.
        // A header with other columns, or the same in another order, is followed as it stands.
        if (known && own != journalColumns())
            columns = own;

        auto at = file.seek(-1, NativeFile::From::End);
        if (!at)
            return failed(at.error());
        char last = 0;
        auto got = file.read(&last, 1);
        if (!got)
            return failed(got.error());
        // A last row without its line break is ended first, or the new row would run on from it.
        if (got.value() != 1 || last != '\n')
            out = QByteArrayLiteral("\r\n");
    }
    out += journalLine(row, columns);
    // Header or missing line break, and the row, go out in one write call.
    if (Status written = file.write(out.constData(), out.size()); !written)
        return failed(written.error());
    if (Status flushed = file.flush(); !flushed)
        return failed(flushed.error());
    if (Status closed = file.close(); !closed)
        return failed(closed.error());
    // A journal made just now lasts only once its folder entry does.
    if (size.value() == 0) {
        // `size` was read before the write, so 0 still marks a file that had no content.
        if (Status synced = syncDirectory(QFileInfo(path).path()); !synced)
            return failed(synced.error());
    }
    return Status::ok();
}

} // namespace orvanti
