#pragma once
#include "app/mainwindow.h"
#include "core/result.h"

#include <QSize>
#include <memory>

namespace orvanti {

// Runs the start-up sequence against the current working directory for a
// screen of `screen` pixels: the application's font
// (useTraditionalChineseFont), icon, console lines, layout, canvas, entry,
// stimulus list, buttons, menu bar. Fails, with a one-line message, when
// "r.ico", the stimulus list or "pic/ok.png" cannot be read; the window is
// not shown either way.
Result<std::unique_ptr<MainWindow>> createMainWindow(AppState& st, Dialogs& dialogs, QSize screen);

// The whole program: start-up, then the event loop. Returns the exit status.
int runApp(int argc, char** argv);

} // namespace orvanti
