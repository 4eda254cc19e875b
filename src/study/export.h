#pragma once
// One table for the analysis: every participant's latest takes with their
// timing, onset and score, in long format (a row per site, participant,
// session and item), from one test folder or from several sites. Pure file
// work: a worker or the command line.
#include "core/result.h"
#include "folder/studyfolders.h"
#include "study/study.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvanti {

// The export's file when none is named: in the test folder.
inline const QString exportFileName = QStringLiteral("orvanti-export.csv");

// A test folder of the study and the name of its site in the table.
struct StudySite {
    QString testFolder;
    QString site;
};

// A site named after its test folder: the folder's own name.
StudySite siteOf(const QString& testFolder);

// Called with the takes analysed so far and their number, from whichever
// thread did the last one, never two calls at once.
using Progress = std::function<void(int done, int total)>;

// Reads every recording folder under each site's picrecwav/, each folder
// on a worker. The end of speech comes from each take's journal row; a
// row of this version's forms whose end is empty is a take analysed when it
// was saved and found without speech. A take whose row lacks the end (a row
// of the journal's earlier forms) or that the journal lacks is read and
// analysed again, on as many threads as there are cores. Every take's file is checked (checkTakeFile); one that cannot
// be read is never analysed. Fails, naming the folder, when picrecwav is
// missing, when a folder is given twice, or when two sites have one name.
// A recording folder whose journal or labels cannot be read is left out,
// and a row of a marks file that cannot be read is skipped: each is one of
// the problems, and the rest is read. A participant code found at two
// sites is kept apart by the site and named in the notes.
Result<Study> readStudy(const QList<StudySite>& sites, const Progress& progress = {});

// The table: a header and exportRows(). UTF-8 without a byte order mark (R's
// read.csv and pandas would make it part of the first column's name), or
// with one for Excel (`forExcel`, which reads a file without one in the
// system's code page), CRLF, quotes where CSV needs them, a dot for
// decimals, empty cells for unknown values.
QByteArray exportTable(const Study& study, bool forExcel = false);

enum class ExportFormat {
    csv,      // for R and pandas
    excelCsv, // the same with a byte order mark
    workbook, // .xlsx
};
// A workbook for a name ending in .xlsx (in any case), else CSV.
ExportFormat exportFormatFor(const QString& out, bool excelCsv);

struct ExportWritten {
    QString path;
    ExportFormat format = ExportFormat::csv;
    int rows = 0;
    int folders = 0;
    int analysed = 0;
    QStringList notes; // from the journals read, and the codes at several sites
    QList<Reason> problems; // Study::problems: the table was written without or with a flag for each
};

// Reads the sites (readStudy) and writes the table, or the workbook, to
// `out` whole (writeFileAtomic). Fails without writing when readStudy does;
// the problems it finds are given back with what was written.
Result<ExportWritten> exportStudy(const QList<StudySite>& sites, const QString& out, bool excelCsv = false,
                                  const Progress& progress = {});
// One test folder, its site named after it.
Result<ExportWritten> exportStudy(const QString& testFolder, const QString& out);

// Whether the table may be written to `out`: never inside a recording
// folder (below a folder named picrecwav, where it could replace a take or a
// journal), and over a file that exists only when that file is an earlier
// export, told by its header (its columns begin with the export's: a
// CSV's first row, a workbook's long sheet), or when `force` holds. The
// refusal names the file and why. Reads at most the file's first line (a
// CSV) or the workbook's strings.
Status checkExportTarget(const QString& out, bool force);

} // namespace orvanti
