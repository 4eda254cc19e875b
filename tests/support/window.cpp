/*
 * Builds the main window, finds its widgets and drives its session for tests. The waits go through
 * runUntil(), which polls a condition from a nested event loop, so queued work proceeds while the
 * caller blocks. The action helpers call the session first, then wait for its state to settle.
 */
#include "support/window.h"

#include "app/canvas.h"
#include "app/flatbutton.h"
#include "app/picturearea.h"
#include "app/startup.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace orvanti::testing {

QString startWindow(AppState& st, Dialogs& dialogs, std::unique_ptr<MainWindow>& w, QSize screen,
                    RecorderOptions options)
{
    auto made = createMainWindow(st, dialogs, screen, options);
    // On failure w is left as it was.
    if (!made)
        return made.error();
    w = std::move(made).value();
    return {};
}

WindowParts parts(MainWindow& w)
{
    WindowParts p;
    p.client = w.findChild<QWidget*>(QStringLiteral("client"));
    p.mycanvas = w.findChild<Canvas*>(QStringLiteral("mycanvas"));
    if (p.mycanvas) {
        p.card_word1 = p.mycanvas->idOf(QStringLiteral("card_word1"));
        p.showno_text = p.mycanvas->idOf(QStringLiteral("showno_text"));
        p.card_word = p.mycanvas->idOf(QStringLiteral("card_word"));
    }
    p.label_text = w.findChild<QLabel*>(QStringLiteral("label_text"));
    p.myentry = w.findChild<QLineEdit*>(QStringLiteral("myentry"));
    p.ok_button = w.findChild<FlatButton*>(QStringLiteral("ok_button"));
    p.next_button = w.findChild<FlatButton*>(QStringLiteral("next_button"));
    p.pre_button = w.findChild<FlatButton*>(QStringLiteral("pre_button"));
    p.listen1_button = w.findChild<FlatButton*>(QStringLiteral("listen1_button"));
    p.picture = w.findChild<PictureArea*>(QStringLiteral("picture"));
    return p;
}

bool runUntil(const std::function<bool()>& done, int ms, int tickMs)
{
    // A condition that already holds returns at once, without handling queued events.
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // The bound is checked only on ticks: with ms 30000 and tickMs 5, the loop quits at the
        // first tick past 30000 ms.
        if (done() || clock.elapsed() > ms)
            loop.quit();
    });
    poll.start(tickMs);
    loop.exec();
    // Asked again after the loop, so done must be repeatable; a condition met just after a timeout
    // still counts.
    return done();
}

bool waitIdle(Session& session, int ms)
{
    // The action's end runs within one queued call (its boxes included), so
    // once busy() is clear at a tick the whole end has been handled.
    return runUntil([&] { return !session.busy(); }, ms, 10);
}

bool stepAndWait(Session& session, bool forward, int ms)
{
    if (forward)
        session.nextsti();
    else
        session.presti();
    return runUntil([&] { return session.pictureShown(); }, ms, 5);
}

bool recAndWait(MainWindow& w)
{
    // A rec that starts nothing leaves the session idle, so true does not prove that a take was
    // made.
    w.session().rec(parts(w).myentry->text());
    return waitIdle(w.session());
}

bool playAndWait(MainWindow& w)
{
    w.session().playrec();
    return waitIdle(w.session());
}

} // namespace orvanti::testing
