#pragma once
// A GoogleTest fixture around the main window: a small working directory
// (WorkDir) with a three-item "lomira.csv", every box answered by
// ScriptedDialogs, and the window that startShown() builds there.
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/window.h"

#include <gtest/gtest.h>

namespace orvanti::testing {

class WindowFixture : public ::testing::Test {
public:
    WindowFixture() { work.list(QStringLiteral("lomira.csv"), 3); }
    // Builds the window and shows it (offscreen); a failure is fatal.
    void startShown(QSize screen = testScreen)
    {
        const QString failure = startWindow(st, dialogs, w, screen, options);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        w->show();
    }
    std::string boxes() const { return dialogs.summary().toStdString(); }

    WorkDir work;
    AppState st;
    ScriptedDialogs dialogs;
    RecorderOptions options; // for the window's session, set before startShown
    std::unique_ptr<MainWindow> w;
};

} // namespace orvanti::testing
