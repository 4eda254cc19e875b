#pragma once
// The journal of a recording folder: one CSV row for every take saved there,
// with what was on display, the take's level and the naming latency.
#include "core/result.h"
#include "storage/localtime.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orvanti {

// "journal.csv" in the recording folder.
inline const QString journalFileName = QStringLiteral("journal.csv");

struct JournalRow {
    QDateTime time;   // when the take was saved; written as local time with its UTC offset
    QString participant, session; // the study's codes; empty without a participant
    QString listFile; // the stimulus list as the examiner chose it
    int position = 0; // 1-based position in the presentation order
    QString itemno, picname, showord;
    int seconds = 0;  // the duration asked for
    QString file;     // the take written
    QString replaced; // where the take it replaced was kept; empty when none
    // A further take at the same step: its picture onset is the first
    // take's, so it has no naming latency.
    bool retake = false;
    // The take was cut off by a failure of the sound device: `file` holds
    // the frames captured before it (in partial/), not the item's take.
    bool partial = false;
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
    // The name of the input device that recorded the take.
    QString inputDevice;
    // The voice key's end of speech within the take (just after its last
    // frame of speech), so that a reader needs not analyse the take again;
    // empty when no speech was found, and in rows of the earlier forms.
    std::optional<double> speechEndMs;
    // Read back, never written: the row holds a speech_end_ms cell (the
    // fourth form on), so that an empty speechEndMs says the voice key found
    // no speech in the take rather than that the row does not tell.
    bool speechEndWritten = false;
    // The voice key heard speech in the take's first 50 ms: the answer was
    // already under way when the capture started, so its onset, and with it
    // the naming latency, lies before the take and is not known.
    bool speechAtStart = false;
    // The take's peak lies below silentBelowDbfs (audio/level.h): a
    // microphone that heard nothing, or an answer over before the capture.
    bool silent = false;
    // What the take's samples hold (pcmFingerprint), so that a reader knows
    // the take by its content rather than by its file's time, which a copy
    // or a restore changes; empty in rows of the earlier forms.
    QString fingerprint;

    // pictureToCaptureMs + voiceOnsetMs, when both are known and the take is
    // neither a retake nor partial, nor flagged speechAtStart or silent: a
    // latency is given only when it is right.
    std::optional<double> namingLatencyMs() const;
};

// The fingerprint of a take's samples: the 64-bit FNV-1a hash of the 16-bit
// samples as little-endian bytes (the PCM data of the take's WAV file), as
// 16 lowercase hex digits. Two takes with other samples have other
// fingerprints but by a chance of 2^-64; a take copied, restored or synced
// keeps its own whatever its file's time.
QString pcmFingerprint(const std::int16_t* samples, std::size_t count);

// The names of the journal's columns, in the order a new journal has them.
QStringList journalColumns();

// The header of every form of the journal that this program has written,
// oldest first; the last is journalColumns(). A new column is added to the
// end of the list as a form of its own, never into an earlier form.
const QList<QStringList>& journalForms();

// How a journal begun in the form `own` goes on when this version adds a
// row: `own` with the columns of journalColumns() that it lacks added at its
// end, in their order; `own` itself when it lacks none.
QStringList widenedColumns(const QStringList& own);

// The widths a row of a journal under `header` may have: the header's own,
// and that of each earlier form that the header widened (a row written
// before the widening keeps its own cells and lacks the later ones).
// Rows never become narrower further down a journal, and the first row of
// the header's full width was written with the header in one replace, so it
// is never cut off.
QList<int> journalRowWidths(const QStringList& header);

// The header line, with a UTF-8 byte order mark first (spreadsheets read the
// file as UTF-8 then) and CRLF at the end.
QByteArray journalHeader();
// One row in UTF-8, fields quoted as CSV needs (a comma, a quote or a line
// break inside), numbers with a dot, CRLF at the end. With `columns`, the
// fields of those columns in that order (an unknown column stays empty);
// without, those of journalColumns().
QByteArray journalLine(const JournalRow& row, const QStringList& columns = {});

// A journal that could not take a row in its own form, and was converted
// to the program's form before the row went in (appendJournal).
struct JournalConversion {
    enum class Form {
        utf16,           // UTF-16 text (a spreadsheet's "Unicode text")
        separator,       // columns separated by `detail` (";" or a tab), not commas
        noHeader,        // nothing but a byte order mark or blank lines
        duplicateColumn, // the header names the column `detail` twice
        foreign,         // a header without "itemno" and "file", or not UTF-8 text: not a journal
    };
    Form form = Form::foreign;
    QString detail;
    QString journal; // the journal, now in the program's form
    QString kept;    // where the file as it was is kept, beside the journal
    // For standard error: what was found, what was done, where the original is.
    QString english;
};

// The name the journal as it was is kept under before a conversion:
// "journal-original-<yyyyMMdd-HHmmss>.csv" in its folder, "-2", "-3" ...
// after the time when that is taken. Never one that exists.
QString keptJournalName(const QString& folder, const QDateTime& time);

// Appends `row` to the journal at `path`, creating it with the header when
// it is missing or empty (crash-safely, with the row, as below).
//
// A journal that exists keeps its own form when the row can be appended in
// it: UTF-8 (with or without a byte order mark), comma-separated, a header
// that names "itemno" or "file", each column once. It keeps its own columns
// in its own order and its own line ends (CRLF, LF or a lone CR, as its
// header line ends). When it lacks some of this version's columns (a
// journal begun by an earlier version), its header is widened first
// (widenedColumns): the file is rewritten whole, crash-safely, with the new
// header, every earlier row byte for byte as it was, and the new row, so
// that either the old journal or the widened one with the row is on disk
// after a kill. Otherwise the row goes out in one write at the end. When the
// file does not end with a line break (a row cut off by a kill), one is
// written first, so that the cut-off row stays a line of its own and the
// rows before it are untouched.
//
// A journal in any other form (JournalConversion::Form) is converted: the
// file as it was is first kept beside it under keptJournalName (written to a
// scratch file, flushed, renamed without replacing anything), then the
// journal is written again whole, crash-safely, in UTF-8 with a byte order
// mark, commas and CRLF: its header widened (a column named twice keeps its
// later copies as "<name> (2)", ...), every earlier row with its cells as
// they were, and the new row. A file that is no journal (Form::foreign,
// noHeader) is kept the same way and the journal begins anew. `converted`,
// when given, receives what was done; it is left empty otherwise. Either way
// the row is flushed to disk before this returns.
Status appendJournal(const QString& path, const JournalRow& row, std::optional<JournalConversion>* converted = nullptr);

} // namespace orvanti
