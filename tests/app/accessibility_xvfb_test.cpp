// The built program as a screen reader meets it: started as the desktop
// launcher starts it (--choose-folder, the home folder as working directory,
// the folder chosen last time remembered), on a private X server and a
// private D-Bus session with Qt's AT-SPI bridge on. Driven by keys and
// clicks through the folder dialog, the participant box, the main window,
// the order question, the list's file dialog and the information box after
// it; at each step
// atspi_tree.py reads what AT-SPI offers. Qt's own texts must read in
// Traditional Chinese, and every control must have a name to speak.
#include "support/fixture.h"
#include "support/xvfb.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvanti::testing;

namespace {

// The colour drive() looks for in screenshots to tell the main window's client area from its menu
// bar. It has to equal what the program paints, or the waits on it run out.
const QColor background("#B1DDC6");

// A D-Bus session bus of the test's own, so that nothing reaches the
// desktop's: the AT-SPI bus launcher and registry are started on it by
// D-Bus activation and end with it.
class SessionBus {
public:
    // Starts the daemon and waits for the address it prints. The constructor reports nothing
    // itself: after a failure address() is empty, and initTestCase checks that.
    SessionBus()
    {
        // With --nofork the daemon stays the direct child of this process, so that the destructor
        // can end it; --print-address=1 sends the address to standard output.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(waitBoundMs))
            return;
        const QDeadlineTimer deadline(waitBoundMs);
        // The address may arrive in pieces and is complete only with its line end. The short waits
        // let the loop notice early that the daemon has quit instead of sitting out the whole
        // bound.
        while (!address_.endsWith('\n') && !deadline.hasExpired() && daemon_.state() == QProcess::Running) {
            daemon_.waitForReadyRead(100);
            address_ += daemon_.readAllStandardOutput();
        }
    }
    ~SessionBus()
    {
        // Asked to end first, and killed only after 10 seconds, so that a hanging daemon cannot
        // block the end of the test.
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    // Empty until a whole line has come, so a half-read address is not handed out.
    QString address() const { return address_.endsWith('\n') ? QString::fromUtf8(address_.trimmed()) : QString(); }

private:
    QProcess daemon_;
    QByteArray address_;
};

} // namespace

// Drives the program through its windows once, in initTestCase, and stores what AT-SPI showed at
// each step in `trees`. The test functions afterwards only look things up there and send the
// program nothing more, so they do not depend on each other. A step that was not reached has no
// entry, and its rows fail with "nothing" shown.
class AccessibilityXvfbTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkDir> work;
    QTemporaryDir home;
    // Handed to the program as XDG_CONFIG_HOME, so that it reads the settings file planted by
    // initTestCase and not the user's.
    QTemporaryDir config;
    std::unique_ptr<VirtualScreen> screen;
    std::unique_ptr<SessionBus> bus;
    // Shared by the program and atspi_tree.py: both have to be on the same display and the same
    // session bus, or the script would not find the program.
    QProcessEnvironment env;
    QProcess program;
    // The first row below the menu bar, measured by drive(); -1 until then. setupEntry() computes
    // its click from it and so must not be called earlier.
    int clientTop = -1;
    // What AT-SPI showed at each step: "<window>\t<role>\t<name>\t<showing>" lines.
    QMap<QString, QStringList> trees;
    QString driveFailure; // where driving the program stopped, if it did

    // Runs atspi_tree.py once and returns its lines. A failed run returns one line of error text,
    // which does not start with a window title, so record() takes it as "not there yet" and tries
    // again.
    QStringList tree()
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ATSPI_PYTHON), {QStringLiteral(ATSPI_TREE), QStringLiteral("orvanti")});
        if (!p.waitForFinished(waitBoundMs) || p.exitCode() != 0)
            return {QStringLiteral("(atspi_tree.py failed: %1)").arg(QString::fromUtf8(p.readAllStandardError()))};
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Reads the tree once the window `title` shows in it with a button.
    bool record(const QString& step, const QString& title)
    {
        // The title is escaped and anchored because it is used as a pattern: the "?" that ends the
        // title of the order question would otherwise be read as a quantifier.
        if (!screen->waitForWindow(u'^' + QRegularExpression::escape(title) + u'$')) {
            driveFailure = QStringLiteral("%1: no window \"%2\" (%3)").arg(step, title, screen->visibleWindows());
            return false;
        }
        const QDeadlineTimer deadline(waitBoundMs);
        // The window can be on the screen before its controls are offered to AT-SPI, so the tree
        // is read again until a button appears. The loop tests the deadline last and so reads at
        // least once.
        do {
            const QStringList lines = tree();
            if (!lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(title) + u"\tpush button\t"_qs)).isEmpty()) {
                // Only this window's lines are kept. The main window stays open behind later
                // dialogs, and its controls must not pass for theirs.
                trees.insert(step, lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(title) + u'\t')));
                return true;
            }
        } while (!deadline.hasExpired());
        driveFailure = QStringLiteral("%1: AT-SPI never showed a button of \"%2\"").arg(step, title);
        return false;
    }
    // Waits until no visible window has exactly this title; xdotool's search then prints nothing.
    // Without this wait the next keys or clicks could still reach the closing box.
    bool gone(const QString& title)
    {
        const QDeadlineTimer deadline(waitBoundMs);
        while (!deadline.hasExpired()) {
            if (screen->xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 u'^' + QRegularExpression::escape(title) + u'$'})
                    .isEmpty())
                return true;
            QThread::msleep(50);
        }
        driveFailure = QStringLiteral("\"%1\" did not close").arg(title);
        return false;
    }
    // No window is named, so the key goes to whichever one has the focus. Callers wait for the
    // window they mean first.
    void key(const QString& name) { screen->xdotool({QStringLiteral("key"), name}); }
    // Opens "Setup", at the left end of the menu bar, and picks its entry
    // `index` (0 = 設定資料檔(csv), 1 = 順序設定) with the keyboard.
    bool setupEntry(int index)
    {
        // Half of clientTop is the middle of the menu bar: with a client area that starts at row
        // 24 the click lands on row 12.
        screen->xdotool({QStringLiteral("mousemove"), QStringLiteral("20"), QString::number(clientTop / 2),
                         QStringLiteral("click"), QStringLiteral("1")});
        // This point lies in the client area just under the bar, so it shows the background until
        // the opened menu covers it.
        if (!screen->waitUntil([&](const QImage& shot) { return shot.pixelColor(20, clientTop + 10) != background; })) {
            driveFailure = QStringLiteral("the Setup menu did not open");
            return false;
        }
        // The menu opens with no entry chosen, and the first Down goes to entry 0, so entry
        // `index` takes index + 1 presses: one for 0, two for 1. Waiting for the picture to change
        // after each press keeps a slow redraw from hiding a lost key.
        for (int i = 0; i <= index; ++i) {
            const QImage before = screen->screenshot();
            key(QStringLiteral("Down"));
            if (!screen->waitUntil([&](const QImage& shot) { return shot != before; })) {
                driveFailure = QStringLiteral("the Setup menu did not move to entry %1").arg(i);
                return false;
            }
        }
        key(QStringLiteral("Return"));
        return true;
    }

    // Goes through the windows in the order the program shows them. It stops at the first step
    // that fails, because each later step needs the window before it to have been answered;
    // driveFailure then says where, and the trees recorded so far stay usable.
    void drive()
    {
        // Started as the launcher starts it; the dialog opens in the folder chosen last time.
        if (!record(QStringLiteral("folder dialog"), QStringLiteral(u"選擇測驗資料夾")))
            return;
        key(QStringLiteral("Return")); // takes the folder the dialog shows
        // Then the participant: left empty, no participant.
        if (!record(QStringLiteral("participant box"), QStringLiteral(u"受試者")))
            return;
        key(QStringLiteral("Return"));
        // Not done with record(), since the menu bar has to be measured before the main window's
        // tree is taken and the menus are opened.
        if (!screen->waitForWindow(QStringLiteral("^Orvanti$"))) {
            driveFailure = QStringLiteral("no main window after the folder dialog (%1): %2")
                               .arg(screen->visibleWindows(), QString::fromUtf8(program.readAllStandardError()));
            return;
        }
        // A window exists before it has drawn itself. A screenshot taken too early would hold no
        // background, and clientTop would stay at -1.
        if (!screen->waitUntil([](const QImage& shot) { return shot.pixelColor(10, 300) == background; })) {
            driveFailure = QStringLiteral("the window never painted its background");
            return;
        }
        const QImage shot = screen->screenshot();
        // Goes down column 10 to the first row in the background colour, which is where the menu
        // bar ends. The search stops at row 200 or as soon as clientTop is set.
        for (int y = 0; y < 200 && clientTop < 0; ++y)
            if (shot.pixelColor(10, y) == background)
                clientTop = y;
        if (!record(QStringLiteral("main window"), QStringLiteral("Orvanti")))
            return;

        if (!setupEntry(1) || !record(QStringLiteral("yes/no box"), QStringLiteral(u"題項順序?")))
            return;
        // Leaves the question unanswered, and waits for the box to go so that the next click on
        // the menu bar is not swallowed by it.
        key(QStringLiteral("Escape"));
        if (!gone(QStringLiteral(u"題項順序?")))
            return;

        if (!setupEntry(0) || !record(QStringLiteral("file dialog"), QStringLiteral(u"開啟")))
            return;
        key(QStringLiteral("Escape")); // cancelled: lomira.csv is loaded again and confirmed
        if (!record(QStringLiteral("information box"), QStringLiteral(u"資料檔")))
            return;
        key(QStringLiteral("Return"));
        // The result can be dropped because nothing follows; a box that stays open still sets
        // driveFailure.
        gone(QStringLiteral(u"資料檔"));
    }

    // A short account of a step for failure messages: the buttons, labels, texts and combo boxes
    // of its tree, without the rest.
    QString shown(const QString& step) const
    {
        QStringList named;
        for (const QString& line : trees.value(step))
            if (line.contains(QStringLiteral("\tpush button\t")) || line.contains(QStringLiteral("\tlabel\t"))
                || line.contains(QStringLiteral("\ttext\t")) || line.contains(QStringLiteral("\tcombo box\t")))
                named << line.section(u'\t', 1, 2).replace(u'\t', QStringLiteral(": "));
        return named.join(QStringLiteral(" | "));
    }

private slots:
    // Sets up the folder, display, bus and settings, then starts the program and drives it. Only
    // failures of the set-up are asserted here, because a failing initTestCase makes QtTest skip
    // the test functions.
    void initTestCase()
    {
        QVERIFY(home.isValid() && config.isValid());
        work = std::make_unique<WorkDir>();
        work->list(QStringLiteral("lomira.csv"), 3);
        QDir(config.path()).mkpath(QStringLiteral("Orvanti"));
        // Plants the folder "chosen last time". folderDialogOpensInTheLastFolder later looks for
        // this path in the dialog.
        QFile settings(config.filePath(QStringLiteral("Orvanti/orvanti.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\ntestFolder=" + work->path().toUtf8() + '\n');
        // Closing writes out what is still buffered, which has to happen before the program starts
        // and reads the file.
        settings.close();

        screen = std::make_unique<VirtualScreen>(QSize(1000, 720));
        QVERIFY2(screen->ok(), "Xvfb did not start");
        bus = std::make_unique<SessionBus>();
        QVERIFY2(!bus->address().isEmpty(), "the private D-Bus session did not start");
        env = screen->environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        // Taken over from the desktop, this address would lead past the private bus to the
        // desktop's own accessibility bus.
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        env.remove(QStringLiteral("NO_AT_BRIDGE"));
        // LC_ALL overrides LANG, and LANGUAGE is removed as well, so nothing in the locale asks
        // for Chinese. Chinese texts in Qt's dialogs must then come from the program's own choice.
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // an English system

        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.start(QStringLiteral(ORVANTI_BINARY), {QStringLiteral("--choose-folder")});
        QVERIFY2(program.waitForStarted(waitBoundMs), qPrintable(program.errorString()));
        // The outcome is not checked here but in eachStepWasReached, so that the steps that did
        // succeed are still tested.
        drive();
    }

    // Runs after a failed initTestCase too, so the program may not have been started and the
    // pointers may be empty; the state check and reset() allow for both.
    void cleanupTestCase()
    {
        // The program goes first, while its display and bus are still there, and the bus goes
        // before the screen.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        bus.reset();
        screen.reset();
    }

    // Reports where driving stopped. When other tests fail along with this one, read this message
    // first: their rows may only lack a tree.
    void eachStepWasReached()
    {
        QVERIFY2(driveFailure.isEmpty(), qPrintable(driveFailure));
    }

    // One row for each text of a standard dialog. The letter in brackets is part of the name, as
    // in 是(Y), and has to be given with it.
    void qtTextsReadInChinese_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        // The step is part of the row's name because the same text comes up in several windows: 取消
        // is in three of them and 確定 in two.
        const auto row = [](const char* step, const char* role, const QString& name) {
            QTest::addRow("%s: %s", step, qPrintable(name)) << QString::fromLatin1(step) << QString::fromLatin1(role) << name;
        };
        row("folder dialog", "push button", u"選擇(C)"_qs);
        row("folder dialog", "push button", u"取消"_qs);
        row("folder dialog", "label", u"目錄："_qs);
        row("folder dialog", "combo box", u"資料夾"_qs);
        row("participant box", "text", u"受試者代號"_qs);
        row("participant box", "text", u"場次"_qs);
        row("participant box", "push button", u"確定"_qs);
        row("participant box", "push button", u"取消"_qs);
        row("yes/no box", "push button", u"是(Y)"_qs);
        row("yes/no box", "push button", u"否(N)"_qs);
        row("file dialog", "push button", u"開啟(O)"_qs);
        row("file dialog", "push button", u"取消"_qs);
        row("file dialog", "label", u"檔名(N)："_qs);
        row("file dialog", "label", u"尋找於："_qs);
        row("information box", "push button", u"確定"_qs);
    }
    void qtTextsReadInChinese()
    {
        QFETCH(QString, step);
        QFETCH(QString, role);
        QFETCH(QString, name);
        // The tabs on both sides make the role and the name match as whole fields: 開啟 alone would
        // not be found in a line that says 開啟(O).
        const QString wanted = u'\t' + role + u'\t' + name + u'\t';
        QVERIFY2(!trees.value(step).filter(wanted).isEmpty(),
                 qPrintable(QStringLiteral("expected %1 \"%2\"; the %3 shows: %4")
                                .arg(role, name, step, shown(step).isEmpty() ? QStringLiteral("nothing") : shown(step))));
    }

    // The dialog's folder appears as the name of a combo box, so finding the path there shows that
    // the remembered folder was read and used.
    void folderDialogOpensInTheLastFolder()
    {
        const QString wanted = QStringLiteral("\tcombo box\t") + work->path() + u'\t';
        QVERIFY2(!trees.value(QStringLiteral("folder dialog")).filter(wanted).isEmpty(),
                 qPrintable(QStringLiteral("expected the folder %1; the dialog shows: %2")
                                .arg(work->path(), shown(QStringLiteral("folder dialog")))));
    }

    // The program's own controls in the main window, as opposed to Qt's texts above. The role is
    // checked along with the name, because a screen reader speaks both.
    void controlsHaveTheirNames_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("record button") << "push button" << u"錄音"_qs;
        QTest::newRow("next") << "push button" << u"下一題"_qs;
        QTest::newRow("previous") << "push button" << u"上一題"_qs;
        QTest::newRow("listen") << "push button" << u"聽聽看"_qs;
        QTest::newRow("duration entry") << "text" << u"錄音秒數"_qs;
        QTest::newRow("Setup menu") << "menu item" << u"Setup"_qs;
        QTest::newRow("Help menu") << "menu item" << u"Help"_qs;
    }
    void controlsHaveTheirNames()
    {
        QFETCH(QString, role);
        QFETCH(QString, name);
        // Whole fields again, as in qtTextsReadInChinese, so "上一題" cannot be satisfied by a longer
        // name that contains it.
        const QString wanted = u'\t' + role + u'\t' + name + u'\t';
        QVERIFY2(!trees.value(QStringLiteral("main window")).filter(wanted).isEmpty(),
                 qPrintable(QStringLiteral("expected %1 \"%2\"; the window shows: %3")
                                .arg(role, name, shown(QStringLiteral("main window")))));
    }

    // Whatever takes input must have a name to speak.
    void everyControlHasAName()
    {
        // The name field is not part of this pattern, so controls without a name are caught as
        // well; labels are left out because they take no input.
        const QStringList controls = trees.value(QStringLiteral("main window"))
                                         .filter(QRegularExpression(QStringLiteral(
                                             "\t(push button|toggle button|text|menu item|check box|radio button|"
                                             "combo box|spin button|slider)\t")));
        // An empty or cut-off tree would have no unnamed controls either and would pass, so the
        // number is checked first.
        QVERIFY2(controls.size() >= 14, qPrintable(controls.join(u'\n'))); // 5 controls, 2 menus, 7 entries
        // A role followed directly by two tabs means that the name field between them is empty.
        const QStringList unnamed = controls.filter(QRegularExpression(QStringLiteral("\t[^\t]+\t\t")));
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("without a name: ") + unnamed.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(AccessibilityXvfbTest)
#include "accessibility_xvfb_test.moc"
