// The program itself (runApp), with a look at the fonts its widgets resolve
// to. Once the event loop runs, it prints one line "<widget>\t<family>" for
// the menu bar, each menu, the label, the entry, the picture area, and for a
// message box that the Help menu's "使用說明" opens through the program's own
// dialogs (the box, its text and its button); first a line
// "expected\t<family>" with cjkFallbackFamily(). Then it quits with status 0.
// For the real-window test.
#include "app/fonts.h"
#include "app/mainwindow.h"
#include "app/picturearea.h"
#include "app/startup.h"
#include "support/window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

using ::orvanti::testing::parts;

void report(const QString& what, const QWidget* widget)
{
    const QString family = widget ? QFontInfo(widget->font()).family() : QStringLiteral("(no such widget)");
    std::printf("%s\t%s\n", qPrintable(what), qPrintable(family));
    std::fflush(stdout);
}

// Reports the box and closes it; the box runs its own event loop, so this
// looks for it from a timer until it is open (at most about 10 s).
void closeBoxWhenOpen(int triesLeft)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        if (triesLeft > 0)
            QTimer::singleShot(50, [triesLeft] { closeBoxWhenOpen(triesLeft - 1); });
        else
            std::printf("message box\t(not opened)\n");
        return;
    }
    report(QStringLiteral("message box"), box);
    report(QStringLiteral("message box text"), box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    report(QStringLiteral("message box button"), box->button(QMessageBox::Ok));
    box->accept();
}

void probe(int triesLeft)
{
    orvanti::MainWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = dynamic_cast<orvanti::MainWindow*>(w); main && main->isVisible())
            window = main;
    if (!window) {
        if (triesLeft > 0)
            QTimer::singleShot(50, [triesLeft] { probe(triesLeft - 1); });
        else
            QCoreApplication::exit(2);
        return;
    }
    std::printf("expected\t%s\n", qPrintable(orvanti::cjkFallbackFamily()));
    report(QStringLiteral("menu bar"), window->menuBar());
    QAction* instructions = nullptr;
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>()) {
        report(QStringLiteral("menu ") + menu->title(), menu);
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral(u"使用說明"))
                instructions = action;
    }
    report(QStringLiteral("label"), parts(*window).label_text);
    report(QStringLiteral("entry"), parts(*window).myentry);
    report(QStringLiteral("picture area"), parts(*window).picture);
    if (instructions) {
        QTimer::singleShot(0, [] { closeBoxWhenOpen(200); });
        instructions->trigger();
    } else {
        std::printf("message box\t(no menu entry opens one)\n");
    }
    QCoreApplication::exit(0);
}

// Runs as the QApplication is made inside runApp; the timer fires once its
// event loop runs, after the window has been built and shown.
void arm()
{
    QTimer::singleShot(0, [] { probe(200); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(arm)

int main(int argc, char** argv) { return orvanti::runApp(argc, argv); }
