// Temporary: replaced by the menu bar and its dialogs.
#include "mainwindow.h"

#include <QMenuBar>

namespace orvanti {

void MainWindow::manuq() { menuBar()->addMenu(QStringLiteral("Setup")); menuBar()->addMenu(QStringLiteral("Help")); }
void MainWindow::popupwin1() {}
void MainWindow::popupwin2() {}
void MainWindow::instruction() {}
void MainWindow::credits() {}

} // namespace orvanti
