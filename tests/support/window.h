#pragma once
// The main window as the program builds it, for the tests that drive it: the
// start-up sequence run in the current working directory on a screen of
// 1000 x 720 unless told otherwise.
#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "stimuli/appstate.h"

#include <QSize>
#include <QString>
#include <memory>

namespace orvanti::testing {

inline constexpr QSize testScreen(1000, 720);

// Runs the start-up sequence in the current working directory and keeps the
// window in `w` (not shown). Returns why it could not start; empty when it did.
QString startWindow(AppState& st, Dialogs& dialogs, std::unique_ptr<MainWindow>& w,
                    QSize screen = testScreen);

} // namespace orvanti::testing
