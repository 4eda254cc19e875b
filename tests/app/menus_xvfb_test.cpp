// The built program's menus in a real window on a private X server at
// 1000 x 720, driven by mouse and keys: choosing another list through the
// real file dialog, the information box, the next step, and quitting.
#include "support/fixture.h"
#include "support/xvfb.h"

#include <QDeadlineTimer>
#include <QtTest>

using namespace orvanti::testing;

namespace {

const QColor background("#B1DDC6");

} // namespace

class MenusXvfbTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkDir> dir;
    std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<QProcess> program;
    QByteArray output; // the program's standard output so far
    int clientTop = -1; // screen y of the client area's top edge, below the menu bar

    QPoint content(int x, int y) const { return QPoint(50 + x, clientTop + 50 + y); }
    QPoint pictureMiddle() const { return content(215 + 175, 50 + 200); }

    QString xdotool(const QStringList& args) const { return screen->xdotool(args); }
    void click(QPoint at) const
    {
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // Sends each key once the screen shows what the key before it did (a menu
    // opened or moved, a box closed), so that no key reaches a menu that is
    // not there yet. Every key used here changes the screen.
    bool keys(const QStringList& names) const
    {
        for (const QString& name : names) {
            const QImage before = screen->screenshot();
            xdotool({"key", name});
            if (!screen->waitUntil([&](const QImage& shot) { return shot != before; }))
                return false;
        }
        return true;
    }
    // Opens "Setup" with a click on its title, at the left end of the menu
    // bar, and waits until its menu shows below the title.
    bool openSetup() const
    {
        click(QPoint(20, clientTop / 2));
        return screen->waitUntil([&](const QImage& shot) { return shot.pixelColor(20, clientTop + 10) != background; });
    }

    QString stdoutText()
    {
        output += program->readAllStandardOutput();
        return QString::fromUtf8(output);
    }

    bool visibleWindow(const QString& pattern) const
    {
        return !xdotool({"search", "--onlyvisible", "--name", pattern}).isEmpty();
    }

    void expectPicture(QColor expected, const char* what)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(
            colourDistance(screen->screenshot().pixelColor(pictureMiddle()), expected) <= 6,
            qPrintable(QStringLiteral("%1: got %2, expected %3")
                           .arg(QLatin1String(what), screen->screenshot().pixelColor(pictureMiddle()).name(),
                                expected.name())),
            waitBoundMs);
    }

    void startProgram()
    {
        output.clear();
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(screen->environment());
        program->setWorkingDirectory(dir->path());
        program->start(QStringLiteral(ORVANTI_BINARY), {});
        QVERIFY2(program->waitForStarted(waitBoundMs), qPrintable(program->errorString()));
        QVERIFY2(screen->waitForWindow(QStringLiteral("^Orvanti$")),
                 qPrintable(QStringLiteral("no Orvanti window (%1; the program %2)")
                                .arg(screen->visibleWindows(), program->state() == QProcess::Running
                                                                   ? QStringLiteral("runs")
                                                                   : QStringLiteral("has ended"))));
        QVERIFY2(screen->waitUntil([&](const QImage& shot) { return shot.pixelColor(10, 300) == background; }),
                 "the window never painted its background");
        const QImage shot = screen->screenshot();
        clientTop = -1;
        for (int y = 0; y < 200 && clientTop < 0; ++y)
            if (shot.pixelColor(10, y) == background)
                clientTop = y;
        QVERIFY(clientTop > 0);
    }

    // Help -> 退出, reached from the open Setup menu: Right moves to Help,
    // Up wraps to its last entry.
    void quitThroughTheMenu()
    {
        QVERIFY2(openSetup(), "the Setup menu did not open");
        QVERIFY2(keys({"Right", "Up"}), "the Help menu did not open at its last entry");
        xdotool({"key", "Return"});
        // It may have ended already, while the key was being sent.
        if (program->state() != QProcess::NotRunning)
            QVERIFY2(program->waitForFinished(waitBoundMs), "the program did not end");
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        dir = std::make_unique<WorkDir>();
        dir->list(QStringLiteral("lomira.csv"), 3, QStringLiteral("pic"), 1);
        dir->list(QStringLiteral("second.csv"), 3, QStringLiteral("pic"), 11);
        screen = std::make_unique<VirtualScreen>(QSize(1000, 720));
        QVERIFY2(screen->ok(), "Xvfb did not start");
    }

    void cleanup()
    {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished();
        }
        program.reset();
    }

    void cleanupTestCase()
    {
        screen.reset();
        dir.reset();
    }

    void quitRightAfterStartUp()
    {
        startProgram();
        quitThroughTheMenu();
        QCOMPARE(stdoutText(), QStringLiteral("Screen width: 980\nScreen height: 720\n"));
    }

    void chooseAnotherListThenStep()
    {
        startProgram();
        click(content(775, 520)); // next_button
        expectPicture(WorkDir::colourOf(1), "first item of lomira.csv");

        QVERIFY2(openSetup(), "the Setup menu did not open");
        QVERIFY2(keys({"Down"}), "the menu's first entry was not highlighted");
        xdotool({"key", "Return"}); // 設定資料檔(csv)
        QVERIFY2(screen->waitForWindow(QStringLiteral(u"^開啟$")),
                 qPrintable(QStringLiteral("no file dialog (%1)").arg(screen->visibleWindows())));
        // The dialog takes the keyboard focus, on its file name, once it is shown.
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({"getwindowfocus", "getwindowname"}), QStringLiteral(u"開啟"), waitBoundMs);
        const QString chosen = dir->file(QStringLiteral("second.csv"));
        xdotool({"type", "--delay", "30", chosen});
        xdotool({"key", "Return"});

        const QString expected = QStringLiteral("Screen width: 980\nScreen height: 720\n") + chosen + u'\n';
        QTRY_COMPARE_WITH_TIMEOUT(stdoutText(), expected, waitBoundMs);
        QVERIFY2(screen->waitForWindow(QStringLiteral(u"^資料檔$")),
                 qPrintable(QStringLiteral("no information box (%1)").arg(screen->visibleWindows())));
        QVERIFY(!visibleWindow(QStringLiteral(u"^開啟$")));
        xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(QStringLiteral(u"^資料檔$")), waitBoundMs);

        // The new list shows from the next step on; its position carries on.
        expectPicture(WorkDir::colourOf(1), "the item on display before the step");
        click(content(775, 520));
        expectPicture(WorkDir::colourOf(12), "second item of second.csv");

        quitThroughTheMenu();
        QCOMPARE(stdoutText(), expected);
    }
};

QTEST_MAIN(MenusXvfbTest)
#include "menus_xvfb_test.moc"
