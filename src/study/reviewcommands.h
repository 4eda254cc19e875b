#pragma once
// The review's work on the command line, without a display: the export
// (orvanti --export) and the TextGrids of a folder (orvanti --review FOLDER
// --textgrids). Each prints what it wrote on `out`, each problem on `err`,
// and gives the program's exit status.
#include <QString>

#include <ostream>

namespace orvanti {

// Exports <testFolder>/picrecwav to `out`, or to <testFolder>/orvanti-export.csv
// when `out` is empty. 0 when written (rows left out of a journal are
// listed on `err`), 1 when not.
int exportCommand(const QString& testFolder, const QString& out, std::ostream& info, std::ostream& err);

// Writes the TextGrids of the recording folder `folder`. 0 when every take
// that is there got one, 1 otherwise.
int textGridsCommand(const QString& folder, std::ostream& info, std::ostream& err);

} // namespace orvanti
