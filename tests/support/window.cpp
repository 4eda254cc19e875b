#include "support/window.h"

#include "app/startup.h"

namespace orvanti::testing {

QString startWindow(AppState& st, Dialogs& dialogs, std::unique_ptr<MainWindow>& w, QSize screen)
{
    auto made = createMainWindow(st, dialogs, screen);
    if (!made)
        return made.error();
    w = std::move(made).value();
    return {};
}

} // namespace orvanti::testing
