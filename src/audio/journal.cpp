#include "audio/journal.h"

#include "audio/platformfile.h"

#include <QFileInfo>
#include <QStringList>

namespace orvanti {

namespace {

QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString number(double value, int decimals) { return QString::number(value, 'f', decimals); }

QString optionalMs(const std::optional<double>& ms) { return ms ? number(*ms, 1) : QString(); }

} // namespace

std::optional<double> JournalRow::namingLatencyMs() const
{
    if (!pictureToCaptureMs || !voiceOnsetMs)
        return std::nullopt;
    return *pictureToCaptureMs + *voiceOnsetMs;
}

QByteArray journalHeader()
{
    return QByteArrayLiteral("\xEF\xBB\xBF")
        + QByteArrayLiteral("time,list,position,itemno,picname,showord,seconds,file,replaced,frames,rate,"
                            "peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,voice_onset_ms,"
                            "naming_latency_ms\r\n");
}

QByteArray journalLine(const JournalRow& row)
{
    const QDateTime local = row.time.toLocalTime();
    const QStringList fields{
        local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs),
        csvField(row.listFile),
        QString::number(row.position),
        csvField(row.itemno),
        csvField(row.picname),
        csvField(row.showord),
        QString::number(row.seconds),
        csvField(row.file),
        csvField(row.replaced),
        QString::number(row.frames),
        QString::number(row.rate),
        number(row.peakDbfs, 1),
        number(row.clippedPercent, 2),
        QString::number(row.overflows),
        optionalMs(row.pictureToCaptureMs),
        optionalMs(row.voiceOnsetMs),
        optionalMs(row.namingLatencyMs()),
    };
    return fields.join(u',').toUtf8() + QByteArrayLiteral("\r\n");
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
    if (size.value() == 0) {
        out = journalHeader();
    } else {
        auto at = file.seek(-1, NativeFile::From::End);
        if (!at)
            return failed(at.error());
        char last = 0;
        auto got = file.read(&last, 1);
        if (!got)
            return failed(got.error());
        if (got.value() != 1 || last != '\n')
            out = QByteArrayLiteral("\r\n");
    }
    out += journalLine(row);
    if (Status written = file.write(out.constData(), out.size()); !written)
        return failed(written.error());
    if (Status flushed = file.flush(); !flushed)
        return failed(flushed.error());
    if (Status closed = file.close(); !closed)
        return failed(closed.error());
    // A journal made just now lasts only once its folder entry does.
    if (size.value() == 0) {
        if (Status synced = syncDirectory(QFileInfo(path).path()); !synced)
            return failed(synced.error());
    }
    return Status::ok();
}

} // namespace orvanti
