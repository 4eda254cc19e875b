#pragma once
// What a recording folder holds, read back: the rows of its journal.csv and
// its takes (w_<itemno>.wav), one entry per item for the latest take. Pure
// file work: run it on a worker, never on the GUI thread.
#include "folder/journal.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanti {

struct JournalRead {
    QList<JournalRow> rows;  // the whole rows, in the file's order
    QList<int> lines;        // the line each row begins on, beside rows
    // One line per row left out, naming the file and the line: a row cut
    // off by a kill (the last row without its line break, or a row with
    // fewer fields than the header) or one whose time or numbers cannot be
    // read.
    QStringList notes;
    QList<Reason> leftOut; // the same rows as reasons: the file, the line and why
};

// Parses a journal in the columns its own header names, so that a journal
// begun by an earlier version (fewer columns, another order) reads the same;
// columns it lacks stay empty or zero (`retake` and `partial` false). `source` names the
// file in notes and messages. Fails only for a header that names neither
// "itemno" nor "file" (that is no journal of this program), or that names a
// column twice (kind listDuplicateColumn: its cells would be read as the
// other's).
//
// Each row is decoded on its own: a row cut off anywhere (inside a quoted
// field, inside a multi-byte character, or before its last cells) is left
// out with a note naming its line, and the rows around it are read. A row
// of a journal's earlier form (journalRowWidths) is whole: its missing
// cells are empty; empty cells beyond the header at a row's end (a
// spreadsheet's) are not counted. A row whose item number cannot name a
// file (checkItemName: "../x", "a/b") is left out with a note, so that it
// never becomes a path. A row whose file lies in partial/ is partial whatever
// it says; a row without the retake column is a retake when it repeats the
// item and position of the whole take before it, counted from the same
// picture onset.
Result<JournalRead> parseJournal(const QByteArray& bytes, const QString& source);
Result<JournalRead> parseJournal(const QString& text, const QString& source);

// Reads `path` through parseJournal; a missing file is an empty journal.
Result<JournalRead> readJournal(const QString& path);

// Reads `path` as readJournal does, a record at a time, handing each whole
// row to `sink` (with the line it begins on) as it is read and adding the
// notes to `notes` (and their reasons to `leftOut`): the file and its rows
// are never held whole. A missing file holds no rows.
using RowSink = std::function<void(JournalRow&& row, int line)>;
Status streamJournal(const QString& path, const RowSink& sink, QStringList& notes, QList<Reason>& leftOut);

// The latest take of one item in a folder.
struct TakeEntry {
    QString itemno;
    QString file;             // the take's file name in the folder, "w_<itemno>.wav"
    int position = 0;         // 1-based position in the presentation order; 0 when the journal lacks the take
    QString caption;          // the journal's showord
    QString picname;
    // When the take was saved: its journal row's time; for a take the
    // journal lacks, the file's modification time.
    QDateTime recorded;
    std::optional<double> pictureToCaptureMs;
    std::optional<double> voiceOnsetMs; // the voice key's onset within the take, from the journal
    // The voice key's end of speech within the take, from the journal; empty
    // when the row does not say (an earlier form) or no speech was found.
    std::optional<double> speechEndMs;
    // The row holds the end (JournalRow::speechEndWritten): the take was
    // analysed when it was saved, and an empty speechEndMs means no speech.
    bool speechEndWritten = false;
    QString inputDevice;      // the device that recorded it, from the journal; empty when unknown
    bool retake = false;
    // The journal's flags (JournalRow): speech already at the take's start,
    // a silent take; false in rows of the earlier forms.
    bool speechAtStart = false;
    bool silent = false;
    // The take's samples (pcmFingerprint): the journal row's, or, for a take
    // the journal lacks, its file's; empty when neither tells (a row of an
    // earlier form, a file that cannot be read).
    QString fingerprint;
    long long frames = 0;     // from the journal; 0 when unknown
    int rate = 0;             // frames per second; 0 when unknown
    int journalRows = 0;      // the takes of the item the journal records, this one included
    // The journal has no row for the file (a journal that could not be
    // written, or a file put there by hand): the entry holds only what the
    // file name and its time tell.
    bool inJournal = true;
    // The journal's latest row names a file that is not in the folder.
    bool missing = false;

    // The take's length in ms when the journal gives it.
    std::optional<double> lengthMs() const;
    // pictureToCaptureMs + `onsetMs`, when both are known and the take is
    // not a retake (whose picture onset is the first take's) nor one whose
    // answer was already under way at its start (speechAtStart: its onset
    // lies before the take). A silent take gets one from an onset the
    // examiner set.
    std::optional<double> latencyMs(std::optional<double> onsetMs) const;
};

struct TakeList {
    QString folder;
    // The study's codes: from the journal's rows, else from where the
    // folder lies below picrecwav/ (picrecwav/<participant>/<session>);
    // empty for picrecwav/ itself.
    QString participant, session;
    QList<TakeEntry> takes;   // by position, then item number; the takes the journal lacks last
    QStringList notes;        // from the journal, and about files it lacks
    QList<Reason> leftOut;    // the journal's rows left out (JournalRead::leftOut)
};

// The take list of the recording folder `folder`: every item the journal
// names (the latest row per take file wins) and every w_*.wav file, whether
// or not the journal names it. A take file that is not the take of its
// latest row holds a take the journal lacks: it is listed as not in the
// journal, without the earlier row's onset and timing, and a note says so.
// A row with a fingerprint is judged by the file's content: whenever the
// file's modification time is not its row's (within the 2 s a FAT volume
// rounds to: a copy, a restore, a sync tool, or a take saved after its row),
// the file is read and its fingerprint compared, so that a folder copied
// without its times keeps its rows. A row of an earlier form, without one,
// is judged by the time alone: a file changed later than its row is
// another take, judged only while the folder keeps the recording's times
// (journal.csv was last changed when its latest row was written); in a
// folder copied without them a note says that it cannot be judged. Take
// files the journal lacks are read for their fingerprint.
Result<TakeList> readTakeList(const QString& folder);

// The item number a take file is named after (itemKey): "7" for "w_7.wav";
// empty for a name that is not one of a take.
QString itemOfTakeFile(const QString& fileName);

// The fingerprint of the take file at `path` (pcmFingerprint of its
// samples); empty when it cannot be read as a sound file. Reads the file.
QString takeFileFingerprint(const QString& path);

} // namespace orvanti
