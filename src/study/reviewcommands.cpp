#include "study/reviewcommands.h"

#include "study/export.h"
#include "study/textgrid.h"

#include <QDir>
#include <QFileInfo>

namespace orvanti {

int exportCommand(const QString& testFolder, const QString& out, std::ostream& info, std::ostream& err)
{
    const QString path = out.isEmpty() ? QDir(testFolder).filePath(exportFileName) : out;
    const auto written = exportStudy(testFolder, path);
    if (!written) {
        err << "orvanti: " << written.error().toStdString() << std::endl;
        return 1;
    }
    for (const QString& note : written.value().notes)
        err << note.toStdString() << '\n';
    info << "Wrote " << written.value().rows << " rows from " << written.value().folders << " folders to "
         << written.value().path.toStdString() << std::endl;
    return 0;
}

int textGridsCommand(const QString& folder, std::ostream& info, std::ostream& err)
{
    if (!QFileInfo(folder).isDir()) {
        err << "orvanti: " << folder.toStdString() << ": no such folder" << std::endl;
        return 1;
    }
    const auto written = writeTextGrids(folder);
    if (!written) {
        err << "orvanti: " << written.error().toStdString() << std::endl;
        return 1;
    }
    for (const Reason& problem : written.value().problems)
        err << problem.english.toStdString() << '\n';
    for (const QString& item : written.value().missing)
        err << "orvanti: item " << item.toStdString() << ": no TextGrid, its take file is missing"
            << (written.value().removed.contains(item) ? "; the TextGrid of an earlier take was removed" : "") << '\n';
    info << "Wrote " << written.value().written << " TextGrids in " << folder.toStdString() << std::endl;
    return written.value().problems.isEmpty() ? 0 : 1;
}

} // namespace orvanti
