// The participant chosen in a real window on a private X server: the Setup
// menu's entry "受試者…" clicked, a code in Chinese entered into the real
// box (pasted with Ctrl+V pressed on the X server), and the small text that
// shows it, placed where it covers
// no other control. The window runs in this process, so that the test reads
// the shown text itself.
#include "app/startup.h"
#include "app/qtdialogs.h"
#include "support/fixture.h"
#include "support/window.h"
#include "support/xvfb.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <cstdio>

using namespace orvanti;
using namespace orvanti::testing;

namespace {

const QColor background("#B1DDC6");

// Every named widget of the window with its place, to show that the new
// text moved none of them.
QMap<QString, QRect> places(MainWindow& w)
{
    QMap<QString, QRect> out;
    for (QWidget* child : w.findChildren<QWidget*>())
        if (!child->objectName().isEmpty() && child->objectName() != u"study_text"_qs && child->isVisible())
            out.insert(child->objectName(), QRect(child->mapTo(&w, QPoint(0, 0)), child->size()));
    return out;
}

} // namespace

class ParticipantXvfbTest : public QObject {
    Q_OBJECT

public:
    explicit ParticipantXvfbTest(const VirtualScreen& screen) : screen_(screen) {}

private:
    const VirtualScreen& screen_;

    void click(QPoint global) const
    {
        screen_.xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
    }

private slots:
    void menuEntryTakesACodeTypedInChinese()
    {
        const WorkDir dir;
        dir.list(QStringLiteral("lomira.csv"), 3);
        AppState st;
        QtDialogs dialogs;
        std::unique_ptr<MainWindow> w;
        QCOMPARE(startWindow(st, dialogs, w), QString());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* text = w->findChild<QLabel*>(QStringLiteral("study_text"));
        QVERIFY(text);
        QVERIFY2(!text->isVisible(), "no participant, no text");
        const QMap<QString, QRect> before = places(*w);
        // Where the text will stand, the screen shows the bare background.
        const QRect onScreen(text->mapToGlobal(QPoint(0, 0)), text->size());
        const auto bare = [&](const QImage& shot) {
            for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
                for (int x = onScreen.left(); x <= onScreen.right(); ++x)
                    if (colourDistance(shot.pixelColor(x, y), background) > 6)
                        return false;
            return true;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(bare(screen_.screenshot()), "the window never painted its background", waitBoundMs);

        QMenuBar* bar = w->menuBar();
        QAction* setup = bar->actions().value(0);
        QVERIFY(setup && setup->menu());
        click(bar->mapToGlobal(bar->actionGeometry(setup).center()));
        QTRY_VERIFY_WITH_TIMEOUT(setup->menu()->isVisible(), waitBoundMs);
        QAction* entry = nullptr;
        for (QAction* action : setup->menu()->actions())
            if (action->text() == u"受試者…"_qs)
                entry = action;
        QVERIFY(entry);

        // The click opens the box in a loop of its own; this timer enters the
        // code from there, once the box has the focus: through the clipboard
        // and Ctrl+V pressed on the X server, as the text of an input method
        // arrives whole. (xdotool's typing of characters the keyboard lacks
        // remaps a spare key for each key press, and on a loaded machine Qt
        // reads the key before the new map and loses the character.)
        const QString code = QStringLiteral(u"王小明");
        QString boxTitle, typedText;
        enum class Step { waitFocus, code, returned } step = Step::waitFocus;
        QDeadlineTimer deadline(waitBoundMs);
        QTimer driver;
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || step == Step::returned)
                return;
            auto* field = box->findChild<QLineEdit*>(QStringLiteral("participant_entry"));
            if (field)
                typedText = field->text();
            if (deadline.hasExpired()) { // entering failed: end the box, the checks below say how
                box->reject();
                return;
            }
            if (!field || QApplication::activeWindow() != box || !field->hasFocus())
                return;
            boxTitle = box->windowTitle();
            switch (step) {
            case Step::waitFocus:
                QGuiApplication::clipboard()->setText(code);
                screen_.xdotool({"key", "ctrl+v"});
                step = Step::code;
                break;
            case Step::code:
                if (field->text() != code)
                    return;
                step = Step::returned;
                screen_.xdotool({"key", "Return"});
                break;
            case Step::returned:
                break;
            }
        });
        driver.start(50);
        click(setup->menu()->mapToGlobal(setup->menu()->actionGeometry(entry).center()));
        QTRY_VERIFY_WITH_TIMEOUT(step == Step::returned ? !QApplication::activeModalWidget() : deadline.hasExpired(),
                                 waitBoundMs + 5000);
        driver.stop();
        QVERIFY2(step == Step::returned, qPrintable(QStringLiteral("the entry showed \"%1\", expected \"%2\"").arg(typedText, code)));
        QCOMPARE(boxTitle, QStringLiteral(u"受試者"));

        QCOMPARE(st.participant, code);
        QTRY_VERIFY_WITH_TIMEOUT(text->isVisible(), waitBoundMs);
        QCOMPARE(text->text(), QStringLiteral(u"受試者：王小明"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvanti"));
        // Nothing moved, and the text covers no control.
        const QMap<QString, QRect> after = places(*w);
        QCOMPARE(after, before);
        const QRect shown(text->mapTo(w.get(), QPoint(0, 0)), text->size());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (it.key() != u"client"_qs && it.key() != u"input_shield"_qs)
                QVERIFY2(!shown.intersects(it.value()), qPrintable(it.key()));
        // And it is on the screen: the text's place is no longer bare background.
        QCOMPARE(QRect(text->mapToGlobal(QPoint(0, 0)), text->size()), onScreen);
        // Screenshots between turns of the event loop, which paints the text.
        const auto painted = [&] {
            const QImage shot = screen_.screenshot();
            for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
                for (int x = onScreen.left(); x <= onScreen.right(); ++x)
                    if (colourDistance(shot.pixelColor(x, y), background) > 60)
                        return true;
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(painted(), "the participant's text never showed on the screen", waitBoundMs);

        // The next take goes to the participant's folder.
        QCOMPARE(w->session().recordingDir(), QStringLiteral(u"picrecwav/王小明"));
    }
};

int main(int argc, char** argv)
{
    VirtualScreen screen;
    if (!screen.ok()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // The window of this process shows on that screen.
    qputenv("DISPLAY", screen.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    ParticipantXvfbTest test(screen);
    return QTest::qExec(&test, argc, argv);
}

#include "participant_xvfb_test.moc"
