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
    void keys(const QStringList& names) const
    {
        for (const QString& name : names) {
            xdotool({"key", name});
            QTest::qWait(150); // let the menu open or move before the next key
        }
    }
    // Opens "Setup" with a click on its title, at the left end of the menu bar.
    void openSetup() const { click(QPoint(20, clientTop / 2)); }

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
            20000);
    }

    void startProgram()
    {
        output.clear();
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(screen->environment());
        program->setWorkingDirectory(dir->path());
        program->start(QStringLiteral(ORVANTI_BINARY), {});
        QVERIFY2(program->waitForStarted(), qPrintable(program->errorString()));
        QVERIFY2(screen->waitForWindow(QStringLiteral("^Orvanti$")), "no Orvanti window");
        QTRY_VERIFY_WITH_TIMEOUT(screen->screenshot().pixelColor(10, 300) == background, 20000);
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
        openSetup();
        QTest::qWait(300);
        keys({"Right", "Up", "Return"});
        // It may have ended already, while the keys were being sent.
        if (program->state() != QProcess::NotRunning)
            QVERIFY2(program->waitForFinished(30000), "the program did not end");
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
        click(content(775, 520)); // next_button, left of listen1_button
        expectPicture(WorkDir::colourOf(1), "first item of lomira.csv");

        openSetup();
        QTest::qWait(300);
        keys({"Down", "Return"}); // 設定資料檔(csv)
        QVERIFY2(screen->waitForWindow(QStringLiteral("^Open$")), "no file dialog");
        QTest::qWait(500); // the dialog takes the keyboard focus on its file name
        const QString chosen = dir->file(QStringLiteral("second.csv"));
        xdotool({"type", "--delay", "30", chosen});
        keys({"Return"});

        const QString expected = QStringLiteral("Screen width: 980\nScreen height: 720\n") + chosen + u'\n';
        QTRY_COMPARE_WITH_TIMEOUT(stdoutText(), expected, 20000);
        QVERIFY2(screen->waitForWindow(QStringLiteral(u"^資料檔$")), "no information box");
        QVERIFY(!visibleWindow(QStringLiteral("^Open$")));
        keys({"Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(QStringLiteral(u"^資料檔$")), 20000);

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
