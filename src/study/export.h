#pragma once
// One table for the analysis: every participant's latest takes with their
// timing, onset and score, in long format (a row per participant, session
// and item). Pure file work: a worker or the command line.
#include "core/result.h"
#include "study/reviewmodel.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvanti {

// The export's file when none is named: in the test folder.
inline const QString exportFileName = QStringLiteral("orvanti-export.csv");

// The columns of the export, in order.
QStringList exportColumns();

// The recording folders under `wavFolder` (picrecwav/): itself and the
// participants' and sessions' folders below it (never replaced/) that hold
// a journal or a take, in no particular order.
QStringList recordingFolders(const QString& wavFolder);

// The table for the folders read: a header and a row per take, sorted by
// participant, session (digits compared as numbers: P2 before P10) and
// position, the takes the journal lacks last in item order. UTF-8 without a
// byte order mark (R's read.csv and pandas would make it part of the first
// column's name), CRLF, quotes where CSV needs them, a dot for decimals,
// empty cells for unknown values. A score given to an earlier take of an
// item (re-recorded after scoring) is left out, with its flag set. The
// durations come from each folder's `ends`.
QByteArray exportTable(const QList<ReviewFolder>& folders);

struct ExportWritten {
    QString path;
    int rows = 0;
    int folders = 0;
    QStringList notes; // from the journals read
};

// Reads every recording folder under <testFolder>/picrecwav and writes the
// table to `out` (writeFileAtomic). Fails naming the folder or file, without
// writing, when picrecwav is missing or a folder cannot be read.
Result<ExportWritten> exportStudy(const QString& testFolder, const QString& out);

// Compares text as people sort codes: runs of digits by their value.
int naturalCompare(const QString& a, const QString& b);

} // namespace orvanti
