#pragma once
// The study as an Excel workbook: the long table, the summaries per
// participant and per item, the two examiners' agreement, and charts of the
// accuracy per item and the latency per participant. Pure file work.
#include "core/result.h"

#include <QString>

namespace orvanti {

struct Study;

// The sheets' names, in order, in the program's language; the columns keep
// the export's keys in every language, for R and pandas.
QString responsesSheet();
QString participantsSheet();
QString itemsSheet();
QString agreementSheet();

// Writes the workbook of `study` to `path` whole (writeFileAtomic): built
// in a scratch folder of the system's, then put in place in one step. Each
// failure of libxlsxwriter is named with its own text and what was being
// written.
Status writeWorkbook(const QString& path, const Study& study);

} // namespace orvanti
