#pragma once
// The review's work on the command line, without a display: the export
// (orvanti --export), the two examiners' agreement (orvanti --agreement)
// and the TextGrids of a folder (orvanti --review FOLDER --textgrids). Each
// prints what it wrote on `out`, each problem on `err`, and gives the
// program's exit status.
#include <QString>
#include <QStringList>

#include <ostream>

namespace orvanti {

// The export's exit status for a table written with problems.
inline constexpr int exportWithProblems = 3;

// Exports the picrecwav/ of each test folder to `out`, or to
// <first folder>/orvanti-export.csv when `out` is empty: a workbook when
// `out` ends in .xlsx, else CSV (with a byte order mark when `excelCsv`).
// `sites` names the folders' sites in order; a folder without a name given
// is named after itself. The takes analysed again for their end of speech
// are counted on a progress line on `err`. 0 when written (the codes found
// at several sites are listed on `err`); exportWithProblems when written
// with problems (a folder that could not be read left out, a row of a
// journal or of a marks file left out, a take that cannot be read flagged),
// each listed on `err` with its file, line and why; 1 when not written,
// also when `out` may not be written (checkExportTarget; `force` replaces a
// file that is not an earlier export).
int exportCommand(const QStringList& testFolders, const QStringList& sites, const QString& out, bool excelCsv,
                  std::ostream& info, std::ostream& err, bool force = false);

// Prints the agreement of the two examiners on the recording folders under
// `folder` (a test folder's picrecwav/, or picrecwav/ or a folder below it
// itself) on `info` as CSV: a row per folder with a second examiner's marks
// and one over all. 0 when read, 1 when not.
int agreementCommand(const QString& folder, std::ostream& info, std::ostream& err);

// Writes the TextGrids of the recording folder `folder`. 0 when every take
// that is there got one, 1 otherwise (a take that cannot be read gets none,
// and is named on `err`).
int textGridsCommand(const QString& folder, std::ostream& info, std::ostream& err);

} // namespace orvanti
