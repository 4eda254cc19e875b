// The built program in a real window on a private X server at 1000 x 720:
// console lines, colours at their places, CJK glyphs and the face they are
// drawn in, and a click on "下一題".
#include "support/fixture.h"
#include "support/xvfb.h"

#include <QtTest>
#include <set>

using namespace orvanti::testing;

class WindowXvfbTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkDir> dir;
    std::unique_ptr<VirtualScreen> screen;
    QProcess program;
    int clientTop = -1; // screen y of the client area's top edge
    QMap<QString, QString> probedFonts; // widget -> family, from window_font_probe
    QString probeFailure;               // why the probe gave no report, if so

    // Screen position of a content-area point.
    QPoint content(int x, int y) const { return QPoint(50 + x, clientTop + 50 + y); }

    void expectColour(const QImage& shot, QPoint at, QColor expected, const char* what)
    {
        const QColor got = shot.pixelColor(at);
        QVERIFY2(colourDistance(got, expected) <= 6,
                 qPrintable(QStringLiteral("%1 at (%2,%3): got %4, expected %5")
                                .arg(QLatin1String(what))
                                .arg(at.x())
                                .arg(at.y())
                                .arg(got.name(), expected.name())));
    }

    void probeFonts()
    {
        VirtualScreen own(QSize(1000, 720));
        if (!own.ok()) {
            probeFailure = QStringLiteral("Xvfb did not start for the probe");
            return;
        }
        QProcess p;
        p.setProcessEnvironment(own.environment());
        p.setWorkingDirectory(dir->path());
        p.start(QStringLiteral(WINDOW_FONT_PROBE), {});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            probeFailure = QStringLiteral("the probe did not finish");
            return;
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            probeFailure = QStringLiteral("the probe ended with status %1: %2\n%3")
                               .arg(p.exitCode())
                               .arg(out, QString::fromUtf8(p.readAllStandardError()));
            return;
        }
        for (const QString& line : out.split(u'\n'))
            if (const qsizetype tab = line.indexOf(u'\t'); tab > 0)
                probedFonts.insert(line.left(tab), line.mid(tab + 1));
        if (probedFonts.isEmpty())
            probeFailure = QStringLiteral("the probe reported nothing: ") + out;
    }

private slots:
    void initTestCase()
    {
        dir = std::make_unique<WorkDir>();
        dir->list(QStringLiteral("lomira.csv"), 3);
        screen = std::make_unique<VirtualScreen>(QSize(1000, 720));
        QVERIFY2(screen->ok(), "Xvfb did not start");
        program.setProcessEnvironment(screen->environment());
        program.setWorkingDirectory(dir->path());
        program.start(QStringLiteral(ORVANTI_BINARY), {});
        QVERIFY2(program.waitForStarted(waitBoundMs), qPrintable(program.errorString()));
        QVERIFY2(screen->waitForWindow(QStringLiteral("^Orvanti$")),
                 qPrintable(QStringLiteral("no Orvanti window (%1; the program %2): %3")
                                .arg(screen->visibleWindows(),
                                     program.state() == QProcess::Running ? QStringLiteral("runs")
                                                                          : QStringLiteral("has ended"),
                                     QString::fromUtf8(program.readAllStandardError()))));
        // Wait until the window has painted its background.
        QVERIFY2(screen->waitUntil([](const QImage& shot) { return shot.pixelColor(10, 300) == QColor("#B1DDC6"); }),
                 "the window never painted its background");
        const QImage shot = screen->screenshot();
        for (int y = 0; y < 200 && clientTop < 0; ++y)
            if (shot.pixelColor(10, y) == QColor("#B1DDC6"))
                clientTop = y;
        QVERIFY(clientTop > 0); // the menu bar lies above the client area
    }

    void cleanupTestCase()
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(10000)) {
                program.kill();
                program.waitForFinished();
            }
        }
        screen.reset();
        dir.reset();
    }

    void writesTheTwoConsoleLines()
    {
        QTRY_VERIFY_WITH_TIMEOUT(program.bytesAvailable() >= 37, waitBoundMs);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QStringLiteral("Screen width: 980\nScreen height: 720\n"));
    }

    void sizesTheClientAreaToTheScreen()
    {
        // swidth x sheight below the menu bar, so the window reaches below the screen.
        const QString id = screen->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^Orvanti$")});
        const QString shell = screen->xdotool({QStringLiteral("getwindowgeometry"),
                                               QStringLiteral("--shell"), id.section(u'\n', 0, 0)});
        QVERIFY2(shell.contains(QStringLiteral("X=0\nY=0\n")), qPrintable(shell));
        QVERIFY2(shell.contains(QStringLiteral("WIDTH=980\nHEIGHT=%1").arg(clientTop + 720)),
                 qPrintable(shell));
    }

    void showsTheColoursAtTheirPlaces()
    {
        const QImage shot = screen->screenshot();
        expectColour(shot, QPoint(10, clientTop + 300), QColor("#B1DDC6"), "left margin");
        // The client area reaches below the screen by the menu bar's height,
        // which follows the font: the screen's last rows are the lowest visible.
        expectColour(shot, QPoint(960, shot.height() - 5), QColor("#B1DDC6"), "lower right margin");
        expectColour(shot, content(770, 476), QColor("#edec9f"), "next_button");
        expectColour(shot, content(30, 476), QColor("#9fede5"), "pre_button");
        // listen1_button stands left of ok_button (450..570), clear of next_button.
        expectColour(shot, content(510, 476), QColor("#9fede5"), "listen1_button");
        expectColour(shot, content(895, 476), QColor("#edec9f"), "next_button, whole");
        // next_button's focus frame (4 px) shows the default background when unfocused.
        const QColor canvas = shot.pixelColor(content(100, 430));
        QVERIFY(colourDistance(canvas, QColor("#B1DDC6")) > 20);
        expectColour(shot, content(762, 520), canvas, "next_button focus frame");
        expectColour(shot, content(595, 475), canvas, "ok_button background");
    }

    void drawsTheCjkTextsAsGlyphs()
    {
        // The first line of the opening instruction, cut into runs of inked
        // columns. Missing glyphs would all be the same empty box; real ones
        // differ from each other in how much ink they carry.
        const QImage shot = screen->screenshot();
        const QRect area(content(80, 60), content(800, 340));
        auto inked = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 100; };
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            bool any = false;
            for (int x = area.left(); x <= area.right() && !any; ++x)
                any = inked(x, y);
            if (any && top < 0)
                top = y;
            if (!any && top >= 0) {
                bottom = y;
                break;
            }
        }
        QVERIFY2(top >= 0 && bottom - top > 20, "no text line found on the canvas");
        std::set<int> inkPerGlyph;
        int run = 0;
        for (int x = area.left(); x <= area.right(); ++x) {
            int column = 0;
            for (int y = top; y < bottom; ++y)
                column += inked(x, y) ? 1 : 0;
            if (column > 0)
                run += column;
            else if (run > 0) {
                inkPerGlyph.insert(run);
                run = 0;
            }
        }
        QVERIFY2(inkPerGlyph.size() >= 6, qPrintable(QString::number(inkPerGlyph.size())));
    }

    // The menus, the message boxes, the label, the entry and the picture
    // notice are drawn in the Traditional Chinese face, not in the face
    // fontconfig falls back to for their Han characters (a Japanese one).
    // The program's own start-up runs in window_font_probe on a screen of
    // its own, which reports the family Qt resolves for each widget's font.
    void widgetsUseTheTraditionalChineseFace_data()
    {
        QTest::addColumn<QString>("widget");
        for (const char* widget : {"menu bar", "menu Setup", "menu Help", "label", "entry", "picture area",
                                   "message box", "message box text", "message box button"})
            QTest::newRow(widget) << QString::fromLatin1(widget);
    }
    void widgetsUseTheTraditionalChineseFace()
    {
        QFETCH(QString, widget);
        if (probedFonts.isEmpty() && probeFailure.isEmpty())
            probeFonts();
        QVERIFY2(probeFailure.isEmpty(), qPrintable(probeFailure));
        const QString expected = probedFonts.value(QStringLiteral("expected"));
        QVERIFY2(!expected.isEmpty(), "the probe named no Traditional Chinese face");
        QCOMPARE(probedFonts.value(widget, QStringLiteral("(not reported)")), expected);
    }

    void startupFailureEndsTheProgram_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("stdoutText");
        // The icon is read before the console lines; the offscreen screen is 800 x 800.
        const QString lines = QStringLiteral("Screen width: 780\nScreen height: 800\n");
        QTest::newRow("icon") << "r.ico" << "r.ico" << QString();
        QTest::newRow("record image") << "pic/ok.png" << "./pic/ok.png" << lines;
        QTest::newRow("list") << "lomira.csv" << "lomira.csv" << lines;
    }
    void startupFailureEndsTheProgram()
    {
        QFETCH(QString, remove);
        QFETCH(QString, names);
        QFETCH(QString, stdoutText);
        WorkDir broken;
        broken.list(QStringLiteral("lomira.csv"), 2);
        QVERIFY(QFile::remove(broken.file(remove)));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(broken.path());
        p.start(QStringLiteral(ORVANTI_BINARY), {});
        QVERIFY(p.waitForFinished(waitBoundMs));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        const QStringList errors = QString::fromUtf8(p.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        const QStringList ours = errors.filter(QStringLiteral("Orvanti cannot start: "));
        QCOMPARE(ours.size(), 1);
        QVERIFY2(ours.first().contains(names + QStringLiteral(": cannot ")), qPrintable(ours.first()));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), stdoutText);
    }

    void clickingNextShowsThePicture()
    {
        const QPoint next = content(775, 520);
        screen->xdotool({QStringLiteral("mousemove"), QString::number(next.x()), QString::number(next.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
        const QPoint middle = content(215 + 175, 50 + 200);
        QVERIFY2(screen->waitUntil([&](const QImage& shot) {
                     return colourDistance(shot.pixelColor(middle), WorkDir::colourOf(1)) <= 6;
                 }),
                 qPrintable(QStringLiteral("the picture's middle stayed %1, expected %2")
                                .arg(screen->screenshot().pixelColor(middle).name(), WorkDir::colourOf(1).name())));
        const QImage shot = screen->screenshot();
        expectColour(shot, content(216, 51), WorkDir::colourOf(1), "picture top left");
        expectColour(shot, content(564, 449), WorkDir::colourOf(1), "picture bottom right");
        expectColour(shot, content(214, 300), shot.pixelColor(content(100, 430)), "canvas left of the picture");
    }
};

QTEST_MAIN(WindowXvfbTest)
#include "window_xvfb_test.moc"
