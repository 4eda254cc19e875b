#pragma once
// The study as read for the analysis: every recording folder of its sites,
// and what the table and the workbook make of it: the long table's columns
// and rows, the labels and the two examiners' agreement. Reading it is the
// export's (readStudy); the CSV and the workbook both write from here.
#include "core/reason.h"
#include "study/agreement.h"
#include "study/reviewfolder.h"
#include "study/summary.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvanti {

// One recording folder read for the export.
struct StudyFolder {
    QString site;
    ReviewFolder review; // its ends of speech complete (readStudy); the marks hold what was said
    ScoreMarks second;   // the second examiner's (scores-second.csv)
    // The takes whose file is there but cannot be read as a take of this
    // program (checkTakeFile), by item number, with why.
    QMap<QString, Reason> unreadable;
};

struct Study {
    QList<StudyFolder> folders;
    QStringList notes;  // from the journals, and the codes found at several sites
    // What the table lacks or flags, each naming its file (and line) and
    // why: a folder that could not be read (left out), a row of a journal
    // or of a marks file left out, a take that cannot be read.
    QList<Reason> problems;
    int analysed = 0;   // takes read again for their end of speech
};

// The columns of the export, in order.
QStringList exportColumns();

// The columns whose cells are numbers (or empty).
bool isNumericColumn(const QString& column);

// One take of the table: its cells in exportColumns()' order, and what the
// summaries make of it.
struct ExportRow {
    QStringList fields;
    Response response;
};

// A row per take, sorted by site (in the order given), participant,
// session (digits compared as numbers: P2 before P10) and position, the
// takes the journal lacks last in item order. A mark given to an earlier
// take of an item (re-recorded after scoring) is left out, its score and
// its answer with it, and its flag set.
QList<ExportRow> exportRows(const Study& study);

// The score labels of the study in key order, each once (folders may have
// labels files of their own).
QStringList studyLabels(const Study& study);

// The agreement of the two examiners per recording folder with a second
// examiner's marks, and over all of them last (site, participant and
// session empty).
struct AgreementRow {
    QString site, participant, session;
    Agreement agreement;
};
QList<AgreementRow> agreementRows(const Study& study);

} // namespace orvanti
