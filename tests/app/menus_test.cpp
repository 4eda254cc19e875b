// The menu bar and its actions on the offscreen platform, with a Dialogs that
// answers for the examiner and records every box it was asked to show.
#include "app/canvas.h"
#include "app/flatbutton.h"
#include "app/picturearea.h"
#include "app/startup.h"
#include "session/texts.h"
#include "credits.h"
#include "stimuli/stimuluslist.h"
#include "study/listcheck.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/window.h"

#include <QMenu>
#include <QMenuBar>
#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <iostream>
#include <unistd.h>

using namespace orvanti;
using orvanti::testing::startWindow;
using orvanti::testing::WorkDir;

namespace {

using ::orvanti::testing::parts;

// What a call wrote to the process's standard output and standard error.
struct Console {
    QString out;
    QString err;
};

// Runs `call` with file descriptors 1 and 2 sent to temporary files, so that
// everything written through stdio, iostreams or write(2) is caught.
Console captureConsole(const std::function<void()>& call)
{
    // Both files are removed when the objects go out of scope, so their text has to be read before
    // the return.
    QTemporaryFile outFile, errFile;
    if (!outFile.open() || !errFile.open())
        qFatal("cannot make the capture files");
    // Text buffered before the call is pushed to the real outputs first; left in the buffers, it
    // would turn up in the capture.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Duplicates of the real outputs, the only way back once dup2 has pointed 1 and 2 at the
    // files.
    const int savedOut = dup(1);
    const int savedErr = dup(2);
    dup2(outFile.handle(), 1);
    dup2(errFile.handle(), 2);
    call();
    // Flushed again while 1 and 2 still lead to the files. After the restore, buffered text would
    // go to the real outputs and be absent from the result.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    // A descriptor made by dup2 shares its file position with the original, so the writes have
    // left both files at their end.
    outFile.seek(0);
    errFile.seek(0);
    return {QString::fromUtf8(outFile.readAll()), QString::fromUtf8(errFile.readAll())};
}

// The item numbers in the order they would be shown, such as "3,1,2"; one string makes an order
// easy to compare and to print when a check fails.
QString order(const AppState& st)
{
    QStringList numbers;
    for (const Card& card : st.to_show)
        numbers << card.value(QStringLiteral("itemno"));
    return numbers.join(u',');
}

// Sorts by value, not as text: "10,2,1" becomes "1,2,10", where a text sort would put 10 before 2.
// Comparing the result with range() shows that a shuffle neither lost nor doubled an item.
QString sorted(const QString& list)
{
    QStringList numbers = list.split(u',');
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return numbers.join(u',');
}

// Consecutive item numbers in the form order() gives: range(21, 4) is "21,22,23,24".
QString range(int first, int count)
{
    QStringList numbers;
    for (int n = first; n < first + count; ++n)
        numbers << QString::number(n);
    return numbers.join(u',');
}

// Compared character for character with the filter that popupwin1 hands to the file dialog.
const QString filters = QStringLiteral("csv files (*.csv);;all files (*.* *)");

} // namespace

class MenusTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkDir> dir;
    // The window works on this very object, so the tests read the results of an action here and
    // may change it behind the window's back, as chooseList does. Declared before the window, it
    // is also destroyed after it.
    AppState st;
    // Stands in for the examiner: a test puts its replies in `files` and `answers` beforehand and
    // reads from `shown` which boxes came, in order.
    orvanti::testing::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> w;

    // Builds the window over the present `st` and `dialogs`, so both have to be reset before the
    // call and the list files have to be on disk. An empty failure text means success.
    void start()
    {
        // The start-up console lines are not this test's concern.
        QString failure;
        captureConsole([&] { failure = startWindow(st, dialogs, w); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Fills in the folder's path when a row is used. The _data functions run before init() has
    // made the folder, so their rows can only hold the mark "{dir}"; a text without it comes back
    // unchanged.
    QString withDir(QString text) const { return text.replace(QStringLiteral("{dir}"), dir->path()); }

    // The colour at the centre of the picture on display, "" when none is.
    QString pictureCentre() const
    {
        // The result has the form "#rrggbb", the same as colourOf(n).name(), so one pixel tells
        // which item's picture is on display.
        const QImage& image = parts(w).picture->image();
        return image.isNull() ? QString() : image.pixelColor(image.width() / 2, image.height() / 2).name();
    }

    // Finds an entry by its visible text in the menu with the given title, without going into
    // submenus. Callers check for nullptr before they trigger it.
    QAction* entry(const QString& menuTitle, const QString& text) const
    {
        for (QAction* menuAction : w->menuBar()->actions()) {
            if (menuAction->text() != menuTitle || !menuAction->menu())
                continue;
            for (QAction* action : menuAction->menu()->actions()) {
                if (action->text() == text)
                    return action;
            }
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // QtTest runs init() before every data row as well as every test, so a row may remove or
        // overwrite files without disturbing the next.
        dir = std::make_unique<WorkDir>();
        // The lists hold items 1 to 20 and 21 to 24. As the numbers don't overlap, a caption such
        // as "w22" or a picture's colour also tells which list it came from.
        dir->list(QStringLiteral("lomira.csv"), 20, QStringLiteral("pic"), 1);
        dir->list(QStringLiteral("second.csv"), 4, QStringLiteral("pic"), 21);
        // Line 3 opens a quote that is never closed.
        dir->write(QStringLiteral("broken.csv"), "itemno,picname,showord\n1,pic1.png,w1\n2,\"pic2.png,w2\n");
        // One MenusTest object serves all tests, so state and recorded boxes would otherwise carry
        // over from the previous one. This has to come before start(), which builds the window on
        // them.
        st = AppState{};
        dialogs.shown.clear();
        dialogs.files.clear();
        dialogs.answers.clear();
        start();
    }
    void cleanup()
    {
        // The window goes first, while the folder holding its list and pictures still exists.
        w.reset();
        dir.reset();
    }

    void menuBarHoldsBothMenusInOrder()
    {
        QMenuBar* bar = w->menuBar();
        // A native menu bar is drawn by the desktop instead of inside the window; this one has to
        // stay in the window.
        QVERIFY(!bar->isNativeMenuBar());
        QStringList titles;
        QList<QStringList> entries;
        for (QAction* menuAction : bar->actions()) {
            QVERIFY(menuAction->isEnabled());
            QMenu* menu = menuAction->menu();
            QVERIFY2(menu, qPrintable(menuAction->text()));
            QVERIFY(!menu->isTearOffEnabled());
            titles << menuAction->text();
            QStringList texts;
            for (QAction* action : menu->actions()) {
                // Separators pass through here too and are recorded with an empty text, which is
                // why the expected list below has a QString() in it.
                QVERIFY2(action->isEnabled() && action->isVisible(), qPrintable(action->text()));
                texts << action->text();
            }
            entries << texts;
        }
        QCOMPARE(titles, (QStringList{"Setup", "Help"}));
        // A separator (no text) before the three settings.
        QCOMPARE(entries.value(0), (QStringList{u"設定資料檔(csv)"_qs, u"順序設定"_qs, u"受試者…"_qs, u"檢查資料檔"_qs,
                                                u"檢視與評分…"_qs, u"錄音裝置…"_qs, QString(), u"隱藏目標詞"_qs, u"保持圖片比例"_qs,
                                                u"圖片出現即錄音"_qs, u"自動進行"_qs, u"語言"_qs}));
        QCOMPARE(entries.value(1), (QStringList{u"使用說明"_qs, u"版權"_qs, u"退出"_qs}));
    }

    void entryOpensItsBox_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("boxes"); // kind:title of every box shown, in order
        // No file is scripted, so the file dialog counts as cancelled. That still loads the
        // default list, hence the second box.
        QTest::newRow("設定資料檔(csv)") << "Setup" << u"設定資料檔(csv)"_qs
                                    << QStringList{u"openFile:"_qs, u"inform:資料檔"_qs};
        QTest::newRow("順序設定") << "Setup" << u"順序設定"_qs << QStringList{u"askYesNo:題項順序?"_qs};
        QTest::newRow("受試者…") << "Setup" << u"受試者…"_qs << QStringList{u"askParticipant:受試者"_qs};
        QTest::newRow("使用說明") << "Help" << u"使用說明"_qs << QStringList{u"inform:注意事項"_qs};
        QTest::newRow("版權") << "Help" << u"版權"_qs << QStringList{u"inform:開發"_qs};
        QTest::newRow("錄音裝置…") << "Setup" << u"錄音裝置…"_qs << QStringList{u"chooseDevices:"_qs};
    }
    void entryOpensItsBox()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QStringList, boxes);
        QAction* action = entry(menu, text);
        QVERIFY(action);
        // trigger() runs the entry's action before it returns, so the boxes are already recorded
        // in the next lines. The capture keeps the file name that the list entry prints out of the
        // test's own output.
        captureConsole([&] { action->trigger(); });
        QStringList seen;
        for (const orvanti::testing::ShownBox& box : dialogs.shown) {
            // For the file dialog the recorded title is the folder it opens in, a temporary path
            // that differs from run to run, so only the kind is kept: "openFile:".
            seen << box.kind + u':' + (box.kind == u"openFile"_qs ? QString() : box.title);
            QCOMPARE(box.parent, w.get());
        }
        QCOMPARE(seen, boxes);
    }

    // Setup → 語言: each language by its own name, the one in use checked;
    // another one chosen is kept for the next start and the box says so in
    // the language in use; the one in use again shows no box.
    void languageEntry_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("boxes"); // kind:title:text
        QTest::newRow("English") << "en" << QStringList{u"inform:語言:下次啟動時改用English。"_qs};
        QTest::newRow("Simplified Chinese") << "zh_CN" << QStringList{u"inform:語言:下次啟動時改用简体中文。"_qs};
        QTest::newRow("the one in use") << "zh_TW" << QStringList{};
    }
    void languageEntry()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, boxes);
        auto* languages = w->findChild<QMenu*>(QStringLiteral("language_menu"));
        QVERIFY(languages);
        QStringList names;
        for (QAction* action : languages->actions())
            names << action->text();
        QCOMPARE(names, (QStringList{u"繁體中文"_qs, u"English"_qs, u"简体中文"_qs}));
        // The menu is never opened here, so the signal that comes before opening is sent by hand
        // before the check marks are read.
        emit languages->aboutToShow();
        QVERIFY(w->findChild<QAction*>(QStringLiteral("language_zh_TW"))->isChecked());

        QAction* action = w->findChild<QAction*>(QStringLiteral("language_") + chosen);
        QVERIFY(action);
        action->trigger();
        QStringList seen;
        for (const orvanti::testing::ShownBox& box : dialogs.shown)
            seen << box.kind + u':' + box.title + u':' + box.text;
        // The texts stay Chinese even in the row that picks English: the choice doesn't change the
        // language of the running window.
        QCOMPARE(seen, boxes);
        // The session reports the new choice at once, although the window goes on in the old
        // language; the check mark follows the choice, too.
        QCOMPARE(orvanti::languageCode(w->session().language()), chosen);
        emit languages->aboutToShow();
        QVERIFY(action->isChecked());
    }

    // 檢查資料檔 decodes every picture on a worker: the entry returns at
    // once, and the box with the report comes once the check is done.
    void checkEntryReportsFromAWorker()
    {
        // Replaces the picture of item 3 with bytes that don't decode, so the report has something
        // to name.
        dir->write(QStringLiteral("pic/pic3.png"), "not a picture");
        // The same check, run directly on this thread, gives the text the worker's box must match.
        // It has to come after the picture is spoilt, and the next line makes sure the report
        // really mentions it.
        const QString expected = texts::listCheckReport(checkList(QStringLiteral("lomira.csv")));
        QVERIFY2(expected.contains(u"pic3.png"_qs), qPrintable(expected));
        QAction* action = entry(QStringLiteral("Setup"), u"檢查資料檔"_qs);
        QVERIFY(action);
        action->trigger();
        // The check is still under way and no box has come when trigger() returns, which shows
        // that the entry didn't wait for the pictures.
        QVERIFY(w->session().listCheckRunning());
        QVERIFY(dialogs.shown.isEmpty());
        // The waiting macro keeps processing events, which lets the worker's result reach the
        // window's thread; a plain sleep would hold it up.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), 1, 120000);
        const orvanti::testing::ShownBox& box = dialogs.shown.front();
        QCOMPARE(box.kind, QStringLiteral("warn"));
        QCOMPARE(box.title, u"檢查資料檔"_qs);
        QCOMPARE(box.text, expected);
        QCOMPARE(box.parent, w.get());
    }

    void quitEndsTheEventLoopWithStatusZero_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("right after start-up") << false;
        QTest::newRow("window on screen") << true;
    }
    void quitEndsTheEventLoopWithStatusZero()
    {
        QFETCH(bool, shown);
        if (shown) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        }
        QAction* quit = entry(QStringLiteral("Help"), u"退出"_qs);
        QVERIFY(quit);
        bool quitTriggered = false;
        // A zero timer fires once exec() is running its loop. Triggered before that, the entry
        // would have no loop to end.
        QTimer::singleShot(0, w.get(), [&] { quitTriggered = true; quit->trigger(); });
        // Should the entry not end the loop, this ends it with another status.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(30000);
        const int status = QCoreApplication::exec();
        // Status 0 alone is not enough, since the loop could have ended for another reason before
        // the entry was triggered.
        QVERIFY(quitTriggered);
        QCOMPARE(status, 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void chooseList_data()
    {
        QTest::addColumn<QString>("preload");    // list loaded before, "" keeps lomira.csv
        QTest::addColumn<int>("steps");          // "下一題" presses before the menu entry
        QTest::addColumn<bool>("dropDefault");   // lomira.csv removed before the menu entry
        QTest::addColumn<QString>("answer");     // the file dialog's answer, "" cancels
        QTest::addColumn<QString>("csvfile");    // printed and kept in st.csvfile
        QTest::addColumn<QString>("loaded");     // to_show afterwards, item numbers
        QTest::addColumn<bool>("nextEnabled");   // next_button afterwards
        QTest::addColumn<QString>("afterNext");  // caption after one more step
        QTest::addColumn<QString>("box");        // kind of the second box
        // inform: the exact text; warn: parts of it, "err:" on stderr (the
        // reader's own words), "box:" in the box (said in Chinese)
        QTest::addColumn<QStringList>("message");

        // Twenty steps stand on the last of 20 items, with next disabled. The new list has 4
        // items, so next opens again, and the step from position 20 lands on its last item, w24.
        QTest::newRow("another list")
            << "" << 20 << false << "{dir}/second.csv" << "{dir}/second.csv" << range(21, 4) << true
            << "w24" << "inform" << QStringList{u"資料檔為 {dir}/second.csv !"_qs};
        // One step in second.csv stands at position 1. The reload keeps that position, so the next
        // step shows w2 of lomira.csv and not w1.
        QTest::newRow("cancel reloads lomira.csv, not the list in use")
            << "second.csv" << 1 << false << "" << "lomira.csv" << range(1, 20) << true << "w2"
            << "inform" << QStringList{u"資料檔為 lomira.csv !"_qs};
        // The missing file's name is still printed, kept and shown in the box, although the items
        // are those of lomira.csv. From position 2 the next step goes to w3.
        QTest::newRow("a chosen file that has gone loads lomira.csv")
            << "second.csv" << 2 << false << "{dir}/gone.csv" << "{dir}/gone.csv" << range(1, 20)
            << true << "w3" << "inform" << QStringList{u"資料檔為 {dir}/gone.csv !"_qs};
        // The items stay 21 to 24 and the step from position 1 shows w22, yet st.csvfile already
        // names the broken file.
        QTest::newRow("broken list keeps the previous list")
            << "second.csv" << 1 << false << "{dir}/broken.csv" << "{dir}/broken.csv" << range(21, 4)
            << true << "w22" << "warn"
            << QStringList{u"err:{dir}/broken.csv:3: quoted cell is never closed"_qs,
                           u"box:「{dir}/broken.csv」第 3 行：有一格以引號開始，卻一直沒有結束的引號。"_qs};
        // Four steps reach the end of the four items. As the failed load brings no new ones, next
        // stays disabled and a further step still shows w24.
        QTest::newRow("broken list at the last item keeps next disabled")
            << "second.csv" << 4 << false << "{dir}/broken.csv" << "{dir}/broken.csv" << range(21, 4)
            << false << "w24" << "warn"
            << QStringList{u"err:{dir}/broken.csv:3:"_qs, u"box:「{dir}/broken.csv」第 3 行"_qs};
        // With lomira.csv gone as well, the fallback fails too, and both files must be named on
        // stderr and in the box.
        QTest::newRow("gone file and no lomira.csv keeps the previous list")
            << "second.csv" << 1 << true << "{dir}/gone.csv" << "{dir}/gone.csv" << range(21, 4) << true
            << "w22" << "warn"
            << QStringList{u"err:{dir}/gone.csv"_qs, u"err:lomira.csv: cannot open"_qs, u"box:{dir}/gone.csv"_qs,
                           u"box:「lomira.csv」：無法開啟（"_qs};
    }
    void chooseList()
    {
        QFETCH(QString, preload);
        QFETCH(int, steps);
        QFETCH(bool, dropDefault);
        QFETCH(QString, answer);
        QFETCH(QString, csvfile);
        QFETCH(QString, loaded);
        QFETCH(bool, nextEnabled);
        QFETCH(QString, afterNext);
        QFETCH(QString, box);
        QFETCH(QStringList, message);
        // Filled in once because it is compared twice, with the printed line and with the state;
        // the other texts are filled in where they are used.
        csvfile = withDir(csvfile);

        // Loads the list straight into the state, without the menu entry, so no box is recorded
        // and the steps that follow walk through this list.
        if (!preload.isEmpty()) {
            st.csvfile = preload;
            QVERIFY(csvread(st).isOk());
        }
        for (int i = 0; i < steps; ++i)
            QVERIFY(orvanti::testing::stepAndWait(w->session()));
        // Can't be done earlier: init() needs the file to start the window.
        if (dropDefault)
            QVERIFY(QFile::remove(dir->file(QStringLiteral("lomira.csv"))));
        const QString captionBefore = parts(w).mycanvas->text(parts(w).card_word);
        const QString countBefore = parts(w).mycanvas->text(parts(w).showno_text);
        const QString pictureBefore = pictureCentre();
        const int shownoBefore = st.showno;
        // Without a picture on display, the later comparison would hold between two empty strings
        // and prove nothing.
        QVERIFY(!pictureBefore.isEmpty());

        dialogs.files = QStringList{withDir(answer)};
        const Console console = captureConsole([&] { w->session().popupwin1(); });

        // The file dialog and one box about the outcome, whether the load succeeded, fell back or
        // failed.
        QCOMPARE(dialogs.shown.size(), 2);
        const orvanti::testing::ShownBox& fileBox = dialogs.shown.at(0);
        QCOMPARE(fileBox.kind, u"openFile"_qs);
        QCOMPARE(fileBox.parent, w.get());
        // The recorded title is the folder the dialog opens in. Canonical paths are compared
        // because a temporary folder may be reached through a symbolic link.
        QCOMPARE(QFileInfo(fileBox.title).canonicalFilePath(), QFileInfo(dir->path()).canonicalFilePath());
        QCOMPARE(fileBox.text, filters);

        // The whole of standard output: the chosen name and a line end, even when that file could
        // not be loaded.
        QCOMPARE(console.out, csvfile + u'\n');
        QCOMPARE(st.csvfile, csvfile);
        QCOMPARE(order(st), loaded);
        QCOMPARE(st.total_num, int(st.to_show.size()));

        const orvanti::testing::ShownBox& second = dialogs.shown.at(1);
        QCOMPARE(second.kind, box);
        QCOMPARE(second.parent, w.get());
        QCOMPARE(second.title, u"資料檔"_qs);
        if (box == u"inform"_qs) {
            QCOMPARE(second.text, withDir(message.value(0)));
            QCOMPARE(console.err, QString());
        } else {
            // Both prefixes are four characters long, so mid(4) strips either: "err:lomira.csv:
            // cannot open" is looked up on stderr as "lomira.csv: cannot open".
            for (const QString& part : message) {
                if (part.startsWith(u"box:"_qs))
                    QVERIFY2(second.text.contains(withDir(part.mid(4))), qPrintable(second.text));
                else
                    QVERIFY2(console.err.contains(withDir(part.mid(4))), qPrintable(console.err));
            }
        }

        // The display keeps the previous item until the next step.
        QCOMPARE(st.showno, shownoBefore);
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), captionBefore);
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), countBefore);
        QCOMPARE(pictureCentre(), pictureBefore);
        QCOMPARE(parts(w).next_button->isEnabled(), nextEnabled);

        QVERIFY(orvanti::testing::stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), afterNext);
        // The number is taken from the caption, "w24" giving 24, so caption and picture must
        // belong to the same item.
        QCOMPARE(pictureCentre(), WorkDir::colourOf(afterNext.mid(1).toInt()).name());
    }

    // What a load noticed is told once: a Big5 list on stderr only; "??"
    // captions on stderr and in a box after the list's own box.
    void chooseListTellsWhatTheLoadNoticed_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("stderrHas");
        QTest::addColumn<QString>("warning"); // text of the box after 資料檔為; empty: none
        QTest::newRow("utf8") << QByteArray("itemno,picname,showord\n1,p1.png,w1\n") << QString() << QString();
        // The byte \xBF can't begin a character in UTF-8, so the reader has to fall back to Big5.
        // That is told on stderr alone, with no further box.
        QTest::newRow("big5") << QByteArray("itemno,picname,showord\n1,p1.png,\xBF\xDF\xAA\x47\n")
                              << u"the text is not UTF-8; read as Big5 (code page 950)"_qs << QString();
        QTest::newRow("lossy") << QByteArray("itemno,picname,showord\n1,p1.png,??\n2,p2.png,ok\n7,p3.png,a??\n")
                               << u"2 item(s) with \"??\""_qs << u"有 2 題的文字或圖檔名稱變成「??」（題號 1、7）"_qs;
    }
    void chooseListTellsWhatTheLoadNoticed()
    {
        QFETCH(QByteArray, list);
        QFETCH(QString, stderrHas);
        QFETCH(QString, warning);
        start();
        dir->write(QStringLiteral("chosen.csv"), list);
        dialogs.files = QStringList{dir->file(QStringLiteral("chosen.csv"))};
        const Console console = captureConsole([&] { w->session().popupwin1(); });
        // An empty expectation asks for a silent stderr, not for any text at all.
        QVERIFY2(stderrHas.isEmpty() ? console.err.isEmpty() : console.err.contains(stderrHas), qPrintable(console.err));
        // The file dialog and the list's own box always come; a warning makes a third, which must
        // be the last.
        QCOMPARE(dialogs.shown.size(), warning.isEmpty() ? 2 : 3);
        QCOMPARE(dialogs.shown.at(1).kind, u"inform"_qs);
        if (!warning.isEmpty()) {
            QCOMPARE(dialogs.shown.at(2).kind, u"warn"_qs);
            QVERIFY2(dialogs.shown.at(2).text.contains(warning), qPrintable(dialogs.shown.at(2).text));
        }
    }

    void orderSetting_data()
    {
        // Each answer is "yes" or "no" to the order question, or "load": the
        // file dialog is cancelled, which reloads lomira.csv.
        QTest::addColumn<QStringList>("answers");
        QTest::newRow("no keeps the order") << QStringList{"no"};
        QTest::newRow("yes reorders") << QStringList{"yes"};
        QTest::newRow("yes twice reorders each time") << QStringList{"yes", "yes"};
        QTest::newRow("no after yes keeps the shuffled order") << QStringList{"yes", "no"};
        QTest::newRow("loading after a shuffle restores file order") << QStringList{"yes", "load"};
        QTest::newRow("shuffle, load, shuffle again") << QStringList{"yes", "load", "no", "yes"};
    }
    void orderSetting()
    {
        QFETCH(QStringList, answers);
        for (int i = 0; i < 20; ++i)
            w->session().nextsti(); // the last item, so next_button starts disabled
        QVERIFY(!parts(w).next_button->isEnabled());
        const QString caption = parts(w).mycanvas->text(parts(w).card_word);
        const QString fileOrder = range(1, 20);

        for (const QString& answer : answers) {
            const QString before = order(st);
            // Cleared for each answer, so the checks below count only the boxes of this one.
            dialogs.shown.clear();
            if (answer == u"load"_qs) {
                // `files` has been empty since init(), which the file dialog treats as cancelled.
                captureConsole([&] { w->session().popupwin1(); });
                QCOMPARE(order(st), fileOrder);
            } else {
                dialogs.answers = {answer == u"yes"_qs};
                w->session().popupwin2();
                QCOMPARE(dialogs.shown.size(), 1);
                QCOMPARE(dialogs.shown.at(0).kind, u"askYesNo"_qs);
                QCOMPARE(dialogs.shown.at(0).parent, w.get());
                QCOMPARE(dialogs.shown.at(0).title, u"題項順序?"_qs);
                QCOMPARE(dialogs.shown.at(0).text, u"題項順序是否要改為隨機順序?"_qs);
                // A shuffle that happened to return the same order would fail here, with a chance
                // of 1 in 20!.
                if (answer == u"yes"_qs)
                    QVERIFY2(order(st) != before, qPrintable(order(st)));
                else
                    QCOMPARE(order(st), before);
            }
            // Whatever the answer, the list still holds items 1 to 20 once each, and the position
            // and the caption on display stay where they were.
            QCOMPARE(sorted(order(st)), fileOrder);
            QCOMPARE(st.total_num, 20);
            QCOMPARE(st.showno, 20);
            QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), caption);
            // Item 20 stays on display; next is open unless it is last again.
            QCOMPARE(parts(w).next_button->isEnabled(), st.to_show.last().value(u"itemno"_qs) != u"20"_qs);
        }
    }

    // The generator behind the shuffle is seeded afresh on every run: two
    // processes started one after the other reorder 20 items differently
    // (equal by chance once in 20! runs).
    void shuffleIsSeededAfreshEachRun()
    {
        QStringList orders;
        // Two processes are needed: within one, the generator simply runs on, so two shuffles
        // would differ even with a fixed seed.
        for (int run = 0; run < 2; ++run) {
            QProcess helper;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The helper is a program of its own and builds a real window, so it too has to be
            // told to do without a screen.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            helper.setProcessEnvironment(env);
            helper.start(QStringLiteral(MENUS_SHUFFLE_HELPER), {});
            QVERIFY2(helper.waitForFinished(60000), qPrintable(helper.errorString()));
            QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
            QVERIFY2(helper.exitCode() == 0, helper.readAllStandardError().constData());
            const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n');
            // Picks the result out of whatever else the helper prints while it starts.
            const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^order: ")));
            QCOMPARE(found.size(), 1);
            // "order: " is seven characters long, so "order: 3,1,2" leaves "3,1,2".
            const QString shuffled = found.first().mid(7);
            QCOMPARE(sorted(shuffled), range(1, 20));
            // Checked for each run, so a helper that didn't shuffle at all is reported as that and
            // not as two equal orders.
            QVERIFY2(shuffled != range(1, 20), qPrintable(shuffled));
            orders << shuffled;
        }
        QVERIFY2(orders.at(0) != orders.at(1), qPrintable(orders.at(0)));
    }

    void infoBoxesShowTheirTexts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("instruction")
            << "instruction" << u"注意事項"_qs
            << u"1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。\n"
               u" 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。\n"
               u" 3.題項呈現順序可用Setup manu第2項改隨機呈現。\n"
               u" 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz"_qs;
        // The names come from the build settings; the form around them is fixed.
        QTest::newRow("credits")
            << "credits" << u"開發"_qs
            << u"此程式為"_qs + QString::fromUtf8(credits::institution) + u' '
                   + QString::fromUtf8(credits::department) + u' ' + QString::fromUtf8(credits::developer)
                   + u"教授開發，\n 敬請指教，"_qs + QString::fromUtf8(credits::contact);
    }
    void infoBoxesShowTheirTexts()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QString, message);
        const Console console = captureConsole([&] {
            if (action == u"instruction"_qs)
                w->session().instruction();
            else
                w->session().credits();
        });
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.at(0).kind, u"inform"_qs);
        QCOMPARE(dialogs.shown.at(0).parent, w.get());
        QCOMPARE(dialogs.shown.at(0).title, title);
        QCOMPARE(dialogs.shown.at(0).text, message);
        // Unlike the choice of a list, these boxes print nothing on standard output.
        QCOMPARE(console.out, QString());
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// .moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
