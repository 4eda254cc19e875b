// Temporary: replaced by the recording and playback glue.
#include "mainwindow.h"

namespace orvanti {

void MainWindow::rec() { dialogs.warn(this, QStringLiteral(u"錄音"), QStringLiteral(u"錄音功能尚未完成")); }

void MainWindow::playrec() { dialogs.warn(this, QStringLiteral(u"播放"), QStringLiteral(u"播放功能尚未完成")); }

} // namespace orvanti
