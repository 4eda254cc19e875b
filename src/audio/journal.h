#pragma once
// The journal of a recording folder: one CSV row for every take saved there,
// with what was on display, the take's level and the naming latency.
#include "core/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanti {

// "journal.csv" in the recording folder.
inline const QString journalFileName = QStringLiteral("journal.csv");

struct JournalRow {
    QDateTime time;   // when the take was saved; written as local time with its UTC offset
    QString listFile; // the stimulus list as it was asked for
    int position = 0; // 1-based position in the presentation order
    QString itemno, picname, showord;
    int seconds = 0;  // the duration asked for
    QString file;     // the take written
    QString replaced; // where the take it replaced was kept; empty when none
    long long frames = 0;
    int rate = 0;     // frames per second
    double peakDbfs = 0;
    double clippedPercent = 0;
    long overflows = 0;
    // From the moment the item's picture was painted to the take's first
    // frame; empty when no picture onset is known.
    std::optional<double> pictureToCaptureMs;
    // The voice key's onset within the take; empty when no speech was found.
    std::optional<double> voiceOnsetMs;

    // pictureToCaptureMs + voiceOnsetMs, when both are known.
    std::optional<double> namingLatencyMs() const;
};

// The header line, with a UTF-8 byte order mark first (spreadsheets read the
// file as UTF-8 then) and CRLF at the end.
QByteArray journalHeader();
// One row in UTF-8, fields quoted as CSV needs (a comma, a quote or a line
// break inside), numbers with a dot, CRLF at the end.
QByteArray journalLine(const JournalRow& row);

// Appends `row` to the journal at `path`, creating it with the header when
// it is missing or empty. The row goes out in one write and is flushed to
// disk before this returns. When the file does not end with a line break
// (a row cut off by a kill), one is written first, so that the cut-off row
// stays a line of its own and the rows before it are untouched.
Status appendJournal(const QString& path, const JournalRow& row);

} // namespace orvanti
