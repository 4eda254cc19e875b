// The main window on the offscreen platform: start-up, the layout as built,
// and what the two steps show.
#include "app/canvas.h"
#include "session/displaysettings.h"
#include "app/flatbutton.h"
#include "app/fonts.h"
#include "app/picturearea.h"
#include "app/startup.h"
#include "session/texts.h"
#include "stimuli/layout.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/window.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QtTest>

using namespace orvanti;
using orvanti::testing::startWindow;
using orvanti::testing::stepAndWait;
using orvanti::testing::WorkDir;

namespace {

using ::orvanti::testing::parts;

// Every fixed pixel value in this file outside the rows with their own screen size is worked out
// for this size. The client area comes out 980 wide, so changing it means recomputing the geometry
// rows below.
const QSize screen(1000, 720);

} // namespace

// Each test builds a real window over a temporary folder, drives it through its session or its
// widgets, and reads back both the widgets and st. QtTest calls init() and cleanup() around each
// test function and each data row, so a row starts from a fresh folder, state and window.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkDir> dir;
    // The window works on this object itself: tests set fields before starting it and read showno
    // and itemno after steps. It must therefore outlive the window and not be replaced while one
    // is open.
    AppState st;
    orvanti::testing::ScriptedDialogs dialogs;
    // Declared last so that it is destroyed first, before the dialogs and the state it was started
    // with.
    std::unique_ptr<MainWindow> w;

    // Builds the window from what st and the files in dir hold at this moment. A test that wants
    // another list, picture or participant has to write it before calling this.
    void start()
    {
        const QString failure = startWindow(st, dialogs, w, screen);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    // The state and the dialogs are plain members that live through all the tests, so what an
    // earlier test left in them is cleared here. Without that, a check such as "exactly one
    // message shown" would count old messages. The list written here has three items, with
    // captions w1 to w3.
    void init()
    {
        dir = std::make_unique<WorkDir>();
        dir->list(QStringLiteral("lomira.csv"), 3);
        st = AppState{};
        dialogs.shown.clear();
    }
    void cleanup()
    {
        // The window goes before the folder its list and pictures were read from. It is also gone
        // before the next init() assigns a new state.
        w.reset();
        dir.reset();
    }

    void startsWithTheOpeningState()
    {
        start();
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvanti"));
        QCOMPARE(parts(w).client->size(), QSize(980, 720));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word1), texts::introword());
        // The counter is 0 because no item is on display yet; the first step forward makes it 1.
        // The caption is a single space at this point, not an empty string, and the instruction is
        // held in a text of its own.
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("0"));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral(" "));
        QCOMPARE(parts(w).myentry->text(), QStringLiteral("2"));
        QCOMPARE(parts(w).label_text->text(), QStringLiteral(u"錄音秒數:"));
        // Counts the three rows of the list written in init(), without its header.
        QCOMPARE(st.total_num, 3);
        QVERIFY(parts(w).picture->isHidden());
        QVERIFY(parts(w).next_button->isEnabled());
    }

    void placesEveryWidget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // client-area pixels
        // The canvas is centred in the client area less a margin of 50 on each side: 980 - 100 =
        // 880, (880 - 735) / 2 = 72.5, rounded to 73, plus 50 gives 123.
        // resizeKeepsTheCanvasCentred checks the same sum for a wider window.
        QTest::newRow("mycanvas") << "mycanvas" << QRect(123, 50, 735, 440);
        QTest::newRow("ok_button") << "ok_button" << QRect(640, 520, 160, 100);
        QTest::newRow("next_button") << "next_button" << QRect(810, 520, 140, 100);
        QTest::newRow("pre_button") << "pre_button" << QRect(30, 520, 100, 80);
        // Left of ok_button: at swidth / 2 + 300 it would cover next_button.
        QTest::newRow("listen1_button") << "listen1_button" << QRect(500, 520, 120, 90);
        QTest::newRow("picture") << "picture" << QRect(265, 100, 350, 400);
    }
    void placesEveryWidget()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        start();
        // The data function runs before any window exists, so its rows can carry only names; this
        // map turns them into widgets. A new row needs its name here too, as value() gives a null
        // pointer for an unknown key.
        const QMap<QString, QWidget*> widgets = {
            {"mycanvas", parts(w).mycanvas},       {"ok_button", parts(w).ok_button},
            {"next_button", parts(w).next_button}, {"pre_button", parts(w).pre_button},
            {"listen1_button", parts(w).listen1_button}, {"picture", parts(w).picture}};
        QCOMPARE(widgets.value(name)->geometry(), geometry);
        // Only the position of these two is fixed here. Whether their actual sizes leave room for
        // the neighbours is checked by controlsAreClearOfEachOther.
        QCOMPARE(parts(w).label_text->pos(), QPoint(30, 40));
        QCOMPARE(parts(w).myentry->pos(), QPoint(96, 40));
    }

    void stacksInCreationOrderWithThePictureOnTop()
    {
        start();
        // Qt paints sibling widgets in the order of the parent's child list, later ones on top, so
        // an index in this list is a stacking level. raise() or lower() on a widget changes its
        // place here as well.
        const QObjectList& order = parts(w).client->children();
        auto at = [&](QObject* o) { return order.indexOf(o); };
        QList<QWidget*> expected = {parts(w).mycanvas, parts(w).label_text, parts(w).myentry, parts(w).ok_button,
                                    parts(w).next_button, parts(w).pre_button, parts(w).listen1_button, parts(w).picture};
        // Compares each widget with the one before it. Other children, such as the study text, may
        // stand in between without failing the test.
        for (qsizetype i = 1; i < expected.size(); ++i)
            QVERIFY2(at(expected[i - 1]) < at(expected[i]), qPrintable(QString::number(i)));
        QCOMPARE(parts(w).next_button->focusFrame(), 4);
        QCOMPARE(parts(w).pre_button->focusFrame(), 2);
        QCOMPARE(parts(w).listen1_button->focusFrame(), 0);
        QCOMPARE(parts(w).ok_button->focusFrame(), 0);
        QCOMPARE(parts(w).next_button->background(), QColor("#edec9f"));
        QCOMPARE(parts(w).pre_button->background(), QColor("#9fede5"));
        QCOMPARE(parts(w).listen1_button->background(), QColor("#9fede5"));
        QCOMPARE(parts(w).next_button->font().pointSize(), 20);
        QVERIFY(parts(w).next_button->font().bold());
        QCOMPARE(parts(w).listen1_button->font().pointSize(), 14);
        // This is the first family asked for, not the one the platform resolves it to, so the
        // result does not depend on the fonts installed.
        QCOMPARE(parts(w).next_button->font().families().value(0), QStringLiteral("Ariel"));
    }

    void stepsShowCaptionCounterAndPicture()
    {
        start();
        QVERIFY(stepAndWait(w->session()));
        // The first step empties the opening instruction. It does not come back when stepping
        // backwards, which the last line of this test checks.
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word1), QString());
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w1"));
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("1"));
        QVERIFY(!parts(w).picture->isHidden());
        QCOMPARE(parts(w).picture->image().size(), QSize(350, 400));
        // The two opposite corners, (0, 0) and (349, 399), both have the item's colour, so the
        // picture fills the whole 350 x 400 area with no border. That is the behaviour while the
        // setting that keeps proportions is off.
        QCOMPARE(parts(w).picture->image().pixelColor(0, 0).name(), WorkDir::colourOf(1).name());
        QCOMPARE(parts(w).picture->image().pixelColor(349, 399).name(), WorkDir::colourOf(1).name());

        QVERIFY(stepAndWait(w->session()));
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w3"));
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("3"));
        QCOMPARE(parts(w).picture->image().pixelColor(175, 200).name(), WorkDir::colourOf(3).name());
        QVERIFY(!parts(w).next_button->isEnabled());

        // With false the helper steps back, here from item 3 to item 2. The caption, counter, item
        // number and picture all have to follow, and the forward button that was disabled at the
        // last item has to work again.
        QVERIFY(stepAndWait(w->session(), false));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w2"));
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("2"));
        QCOMPARE(st.itemno, QStringLiteral("2"));
        QCOMPARE(parts(w).picture->image().pixelColor(175, 200).name(), WorkDir::colourOf(2).name());
        QVERIFY(parts(w).next_button->isEnabled());
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word1), QString());
    }

    // The participant sees a plain area, never the previous picture nor a
    // message; the examiner is told the item, the file and why, in Chinese.
    void missingPictureClearsTheAreaAndTellsTheExaminer()
    {
        // Item 1 has its picture and item 2 names a file that is not in the folder. Having a good
        // item first puts a picture on display that the failing step must then remove.
        dir->write(QStringLiteral("lomira.csv"),
                   "itemno,picname,showord\n1,p1.png,w1\n2,gone.png,w2\n");
        start();
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).picture->image().size(), QSize(350, 400));
        // No message after the good item, so the single one counted below can only come from the
        // step to item 2.
        QCOMPARE(dialogs.shown.size(), 0);
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w2"));
        QCOMPARE(st.itemno, QStringLiteral("2"));
        // The image is null but the widget is still shown. Hiding it instead would uncover the
        // canvas that lies beneath the picture area.
        QVERIFY(parts(w).picture->image().isNull());
        QVERIFY(!parts(w).picture->isHidden());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("warn"));
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral(u"第 2 題的圖片「./pic/gone.png」無法顯示：找不到這個檔案。"
                                u"請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。\n請檢查圖檔後再回到這一題。"));
    }

    // Space on 下一題 steps on; at the last item 下一題 is disabled, and the
    // keyboard focus does not pass to 上一題, where the same key would show
    // the item before. After a take there the focus stays off it too.
    void spaceAtTheLastItemDoesNotStepBack()
    {
        start();
        // Key presses reach a button only through the keyboard focus, and for that the window must
        // be shown and active. Without these lines the Space presses below would not arrive at the
        // button.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        parts(w).next_button->setFocus();
        for (int i = 1; i <= 3; ++i) {
            // The key is sent to the window, not to a widget, so Qt delivers it to whatever has
            // the focus. Sending it to next_button directly would bypass the focus, which is what
            // this test is about.
            QTest::keyClick(w->windowHandle(), Qt::Key_Space);
            QCOMPARE(st.showno, i);
        }
        QVERIFY(!parts(w).next_button->isEnabled());
        // Qt moves the focus on when the widget that holds it is disabled, by default to the next
        // one in the tab order. Space and Return are then tried as well, and the item number must
        // stay 3 after both.
        QVERIFY(QApplication::focusWidget() != parts(w).pre_button);
        QTest::keyClick(w->windowHandle(), Qt::Key_Space);
        QCOMPARE(st.showno, 3);
        QTest::keyClick(w->windowHandle(), Qt::Key_Return);
        QCOMPARE(st.showno, 3);
    }

    // The two settings of the Setup menu, at two screen sizes: the caption
    // hidden from the participant, and the picture kept in its proportions,
    // centred on the white ground. Both apply at once and are kept for the
    // next run.
    void displaySettings_data()
    {
        QTest::addColumn<QSize>("screenSize");
        QTest::newRow("1000x720") << QSize(1000, 720);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void displaySettings()
    {
        QFETCH(QSize, screenSize);
        // A wide picture: two to one.
        dir->picture(QStringLiteral("pic/p1.png"), QColor(0xE0, 0x20, 0x20), QSize(400, 200));
        // Calls startWindow directly because start() uses the fixed screen size. The wide p1.png
        // has been written by now, in place of the one from init().
        QVERIFY2(startWindow(st, dialogs, w, screenSize).isEmpty(), "start-up");
        // The settings go to an ini file in a temporary folder, so the test neither reads nor
        // changes those of the user running it.
        QTemporaryDir kept;
        QSettings settings(kept.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        // The handler stands in for the program's own saving: a change made through a menu action
        // reaches the settings file through it. The part below that loads the settings again
        // depends on this.
        w->session().setSettingsHandler([&](const AppState& changed) { saveDisplaySettings(settings, changed); });
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(stepAndWait(w->session()));
        const QSize area = parts(w).picture->size();
        QCOMPARE(parts(w).picture->image().size(), area);
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w1"));

        auto* hide = w->findChild<QAction*>(QStringLiteral("hide_caption_action"));
        auto* keep = w->findChild<QAction*>(QStringLiteral("keep_aspect_action"));
        QVERIFY(hide && keep);
        QVERIFY(!hide->isChecked() && !keep->isChecked());
        hide->trigger();
        // Compared at once, without waiting: hiding the caption must take effect within trigger()
        // itself, and the counter must stay. The refitted picture further down may arrive later
        // and is waited for.
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QString());
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("1"));
        keep->trigger();
        // For the 1000 x 720 screen the area is 350 x 400, so the 400 x 200 picture shrinks to 350
        // x 175. About 112 pixels of ground remain above it and below it, which is where the two
        // white samples are taken.
        const QSize fitted = QSize(400, 200).scaled(area, Qt::KeepAspectRatio);
        QTRY_COMPARE_WITH_TIMEOUT(parts(w).picture->image().size(), fitted, 30'000);
        // image() holds the fitted picture alone. Only a grab of the widget shows the white ground
        // around it.
        const QImage shown = parts(w).picture->grab().toImage();
        QCOMPARE(shown.pixelColor(area.width() / 2, area.height() / 2).name(), QStringLiteral("#e02020"));
        QCOMPARE(shown.pixelColor(area.width() / 2, 2).name(), QStringLiteral("#ffffff"));
        QCOMPARE(shown.pixelColor(area.width() / 2, area.height() - 3).name(), QStringLiteral("#ffffff"));
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QString());

        // The next run starts with both settings, and the third, the picture
        // starting the take, as it was left.
        AppState next;
        loadDisplaySettings(settings, next);
        // The first run never switched recordOnPicture on, so it must load as off. The lines after
        // this save it as on and load into a fresh state, to show that all three settings are
        // stored independently of the defaults.
        QVERIFY(next.hideCaption && next.keepAspect && !next.recordOnPicture);
        AppState third = next;
        third.recordOnPicture = true;
        saveDisplaySettings(settings, third);
        AppState kept3;
        loadDisplaySettings(settings, kept3);
        QVERIFY(kept3.recordOnPicture && kept3.hideCaption && kept3.keepAspect);
        // The old window is dropped before st is replaced, since it works on that same object. The
        // new state has only the loaded settings in it, so the next step shows item 1 again.
        w.reset();
        st = next;
        QVERIFY2(startWindow(st, dialogs, w, screenSize).isEmpty(), "start-up");
        QVERIFY(w->findChild<QAction*>(QStringLiteral("hide_caption_action"))->isChecked());
        QVERIFY(w->findChild<QAction*>(QStringLiteral("keep_aspect_action"))->isChecked());
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QString());
        QCOMPARE(parts(w).picture->image().size(), fitted);
        // Turned off again, the caption is back at once.
        w->findChild<QAction*>(QStringLiteral("hide_caption_action"))->trigger();
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w1"));
    }

    void stepOutsideAnEmptyListChangesOnlyThePosition()
    {
        // A header without rows is a valid list, so start-up succeeds with no items at all.
        dir->write(QStringLiteral("lomira.csv"), "itemno,picname,showord\n");
        start();
        // Steps from position 0 with nothing to show. The position in the state becomes 1, while
        // the instruction, the counter on the canvas and the hidden picture area stay as they were
        // at start-up.
        w->session().presti();
        QCOMPARE(st.showno, 1);
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word1), texts::introword());
        QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QStringLiteral("0"));
        QVERIFY(parts(w).picture->isHidden());
    }

    void startupFailuresNameTheFile_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("message");
        // A list that loads, used by the rows that remove a file, so that the missing file is the
        // only thing that can fail. The last row removes nothing and has the fault in the list
        // itself; its ":1" is the line of the header.
        const QByteArray good = "itemno,picname,showord\n1,p1.png,w1\n";
        QTest::newRow("icon missing") << "r.ico" << good << "r.ico: cannot read the window icon";
        QTest::newRow("record image missing") << "pic/ok.png" << good
                                              << "./pic/ok.png: cannot read the record button's image";
        QTest::newRow("list missing") << "lomira.csv" << good
                                      << "lomira.csv: cannot open the stimulus list";
        QTest::newRow("list lacks a column") << QString() << QByteArray("itemno,showord\n1,x\n")
                                             << "lomira.csv:1: the header has no column \"picname\"";
    }
    void startupFailuresNameTheFile()
    {
        QFETCH(QString, remove);
        QFETCH(QByteArray, list);
        QFETCH(QString, message);
        dir->write(QStringLiteral("lomira.csv"), list);
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(dir->file(remove)));
        // Calls the factory itself because the error text is wanted, not a window. The text is
        // compared by its beginning only, which leaves the rest of the message free.
        auto made = createMainWindow(st, dialogs, screen);
        QVERIFY(!made.isOk());
        QVERIFY2(made.error().startsWith(message), qPrintable(made.error()));
    }

    void resizeKeepsTheCanvasCentred()
    {
        start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QPoint ok = parts(w).ok_button->pos();
        w->resize(1200, w->height());
        // The resize reaches the client area through the event loop, so it is waited for before
        // the positions are read. The canvas moves with the width while the record button must
        // keep the place noted above.
        QTRY_COMPARE(parts(w).client->width(), 1200);
        // Content area 1100 wide: (1100 - 735) / 2 = 182.5 -> 183, plus the margin.
        QCOMPARE(parts(w).mycanvas->pos(), QPoint(233, 50));
        QCOMPARE(parts(w).mycanvas->size(), QSize(735, 440));
        QCOMPARE(parts(w).ok_button->pos(), ok);
    }

    // The participant and session given at start show below 上一題; without
    // a participant there is no text at all.
    void studyTextAtStart_data()
    {
        QTest::addColumn<QString>("participant");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("shown"); // empty: hidden
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("participant") << "P01" << "" << u"受試者：P01"_qs;
        QTest::newRow("and session") << u"王小明"_qs << u"第二次"_qs << u"受試者：王小明　場次：第二次"_qs;
    }
    void studyTextAtStart()
    {
        QFETCH(QString, participant);
        QFETCH(QString, session);
        QFETCH(QString, shown);
        st.participant = participant;
        st.session = session;
        start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The label is looked up by its object name and must exist in every row, even without a
        // participant; it is then merely hidden. isVisible() is true only inside a window that is
        // shown, hence the show() above.
        auto* study = w->findChild<QLabel*>(QStringLiteral("study_text"));
        QVERIFY(study);
        QCOMPARE(study->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(study->text(), shown);
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvanti"));
    }

    // No control covers another, and all lie inside the client area, at the
    // real sizes of the label and the entry too.
    void controlsAreClearOfEachOther_data()
    {
        QTest::addColumn<QSize>("screenSize");
        for (const QSize s : {QSize(1000, 720), QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768),
                              QSize(1920, 1080)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()))) << s;
    }
    void controlsAreClearOfEachOther()
    {
        QFETCH(QSize, screenSize);
        // With the participant's text showing, which must stay clear of the
        // canvas too.
        st.participant = QStringLiteral(u"王小明");
        st.session = QStringLiteral("T1");
        const QString failure = startWindow(st, dialogs, w, screenSize);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        auto* study = w->findChild<QLabel*>(QStringLiteral("study_text"));
        QVERIFY(study);
        // The canvas is left out because the picture area lies on it by design. The study text is
        // checked against the canvas separately below.
        const QList<std::pair<QString, QWidget*>> controls = {
            {"label_text", parts(w).label_text},         {"myentry", parts(w).myentry},
            {"ok_button", parts(w).ok_button},           {"next_button", parts(w).next_button},
            {"pre_button", parts(w).pre_button},         {"listen1_button", parts(w).listen1_button},
            {"picture", parts(w).picture},               {"study_text", study}};
        QVERIFY2(!study->geometry().intersects(parts(w).mycanvas->geometry()), "study_text overlaps mycanvas");
        const QRect client(QPoint(0, 0), parts(w).client->size());
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QRect a = controls[i].second->geometry();
            QVERIFY2(client.contains(a), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the client area %6x%7")
                                                        .arg(controls[i].first)
                                                        .arg(a.x())
                                                        .arg(a.y())
                                                        .arg(a.width())
                                                        .arg(a.height())
                                                        .arg(client.width())
                                                        .arg(client.height())));
            // Starting at i + 1 takes each pair once: 8 controls make 28 pairs. Geometry is
            // compared even for hidden widgets, so the picture area counts although no item is
            // shown.
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!a.intersects(controls[j].second->geometry()),
                         qPrintable(controls[i].first + QStringLiteral(" overlaps ") + controls[j].first));
        }
    }

    // A transparent picture shows white where it is transparent: never the
    // previous item's picture, nor the opening instruction under a first one.
    void transparentPictureShowsAPlainGround_data()
    {
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("first"); // the transparent picture is item 1
        QTest::addColumn<QColor>("centre");
        QTest::newRow("clear_after_red") << 0 << false << QColor(Qt::white);
        // Blue at alpha 128 over white leaves 255 x (1 - 128 / 255) = 127 of red and green, and
        // blue stays at 255. With the red picture still beneath it, green would come out far
        // lower.
        QTest::newRow("half_blue_after_red") << 128 << false << QColor(127, 127, 255);
        QTest::newRow("clear_first") << 0 << true << QColor(Qt::white);
    }
    void transparentPictureShowsAPlainGround()
    {
        QFETCH(int, alpha);
        QFETCH(bool, first);
        QFETCH(QColor, centre);
        QImage clear(64, 64, QImage::Format_ARGB32);
        clear.fill(QColor(0, 0, 255, alpha));
        QVERIFY(clear.save(dir->file(QStringLiteral("pic/clear.png")), "PNG"));
        dir->picture(QStringLiteral("pic/red.png"), QColor(0xE0, 0x20, 0x20));
        dir->write(QStringLiteral("lomira.csv"), first ? QByteArray("itemno,picname,showord\n1,clear.png,c\n")
                                                       : QByteArray("itemno,picname,showord\n1,red.png,r\n"
                                                                    "2,clear.png,c\n"));
        start();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(stepAndWait(w->session()));
        if (!first)
            QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("c"));
        // The widget is grabbed because the ground appears only once it is painted; the image
        // itself may still be transparent. The comparison below allows 2 per channel for rounding
        // in the blend.
        const QColor got = parts(w).picture->grab().toImage().pixelColor(175, 200);
        QVERIFY2(qAbs(got.red() - centre.red()) <= 2 && qAbs(got.green() - centre.green()) <= 2 &&
                     qAbs(got.blue() - centre.blue()) <= 2,
                 qPrintable(QStringLiteral("centre %1, expected %2").arg(got.name(), centre.name())));
    }

    // A caption wider than the space left of its point, or of two lines,
    // moves inside the canvas instead of being cut at its edge; a short one
    // stays centred on x = 25. (One line of the 12-point CJK face is taller
    // than 20 px, so every caption is moved down a few pixels.)
    void longCaptionStaysInsideTheCanvas_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("movedRight");
        QTest::addColumn<bool>("twoLines");
        QTest::newRow("short") << QStringLiteral(u"蘋果") << false << false;
        QTest::newRow("long") << QStringLiteral(u"蘋果, \"紅\"") << true << false;
        QTest::newRow("two_lines") << QStringLiteral(u"房子\n大房子") << false << true;
    }
    void longCaptionStaysInsideTheCanvas()
    {
        QFETCH(QString, caption);
        QFETCH(bool, movedRight);
        QFETCH(bool, twoLines);
        start();
        // Sets the text on the canvas directly, so the caption needs no list row or picture.
        parts(w).mycanvas->setText(parts(w).card_word, caption);
        const QRect bounds = parts(w).mycanvas->textBounds(parts(w).card_word);
        const QString where = QStringLiteral("block at %1,%2, %3x%4")
                                  .arg(bounds.left())
                                  .arg(bounds.top())
                                  .arg(bounds.width())
                                  .arg(bounds.height());
        QVERIFY2(bounds.left() >= 0 && bounds.top() >= 0, qPrintable(where));
        // A caption that had to move ends exactly at the margin. One that did not is centred on 25
        // to within a pixel; QRectF is used there because QRect::center() would drop the half
        // pixel of an odd or even width.
        if (movedRight)
            QVERIFY2(bounds.left() == textMargin, qPrintable(where));
        else
            QVERIFY2(qAbs(QRectF(bounds).center().x() - 25) <= 1, qPrintable(where));
        QVERIFY2(bounds.top() == textMargin, qPrintable(where));
        if (twoLines)
            QVERIFY2(bounds.height() >= 2 * QFontMetrics(ariel(12)).height() - 2, qPrintable(where));
    }

    // The next picture is decoded ahead; a file replaced on disk before its
    // step still shows its new content.
    void aPictureReplacedBetweenStepsShowsItsNewContent()
    {
        start();
        QVERIFY(stepAndWait(w->session()));
        // After the step to item 1 its own picture and the next one are held. The list is sorted
        // because the order in which they are kept is not part of the check.
        QStringList prepared = w->session().preparedPictures();
        prepared.sort();
        QCOMPARE(prepared, (QStringList{QStringLiteral("./pic/p1.png"), QStringLiteral("./pic/p2.png")}));
        // The file is replaced while its old content is already decoded in memory. The new one
        // differs in colour and in size, so showing the decoded copy would be noticed.
        QVERIFY(QFile::remove(dir->file(QStringLiteral("pic/p2.png"))));
        dir->picture(QStringLiteral("pic/p2.png"), QColor("#123456"), QSize(41, 30));
        QVERIFY(stepAndWait(w->session()));
        QCOMPARE(parts(w).picture->image().pixelColor(175, 200).name(), QStringLiteral("#123456"));
        // Now the neighbours of item 2 are prepared, and its own picture is
        // kept; nothing else.
        QStringList held = w->session().preparedPictures();
        held.sort();
        QCOMPARE(held, (QStringList{QStringLiteral("./pic/p1.png"), QStringLiteral("./pic/p2.png"),
                                    QStringLiteral("./pic/p3.png")}));
    }

    // Clicks in quick succession over 12-megapixel pictures, forwards and
    // back, without waiting for the pictures: after every step the caption
    // and the counter belong to the item, the picture area shows its
    // picture or nothing (never another item's), and at most the two
    // neighbours and the picture on display are held. Once the steps stop,
    // the last item's picture arrives.
    void rapidStepsStayConsistent()
    {
        constexpr int items = 6;
        QByteArray list = "itemno,picname,showord\n";
        // Each item has a colour of its own, so a single pixel tells whose picture is on display.
        // The size makes decoding slow enough for the steps to overtake it.
        for (int n = 1; n <= items; ++n) {
            dir->picture(QStringLiteral("pic/big%1.png").arg(n), WorkDir::colourOf(n), QSize(4000, 3000));
            list += QByteArray::number(n) + ",big" + QByteArray::number(n) + ".png,w" + QByteArray::number(n) + '\n';
        }
        dir->write(QStringLiteral("lomira.csv"), list);
        start();
        // The runs change direction often, so pictures prepared for one direction become useless
        // in the other. The six n in a row start from item 1 and ask for one step more than the
        // list has, which covers a step at its end too.
        const char* clicks = "nnnnpnpppnnnnnnpppppnnpn";
        for (const char* c = clicks; *c; ++c) {
            if (*c == 'n')
                w->session().nextsti();
            else
                w->session().presti();
            const int at = st.showno;
            QCOMPARE(parts(w).mycanvas->text(parts(w).card_word), QStringLiteral("w%1").arg(at));
            QCOMPARE(parts(w).mycanvas->text(parts(w).showno_text), QString::number(at));
            const QImage shown = parts(w).picture->image();
            // A null image is accepted because the picture may still be decoding; the picture of
            // another item is not.
            if (!shown.isNull())
                QCOMPARE(shown.pixelColor(175, 200).name(), WorkDir::colourOf(at).name());
            QVERIFY2(w->session().preparedPictures().size() <= 3, qPrintable(w->session().preparedPictures().join(u' ')));
        }
        QTRY_VERIFY_WITH_TIMEOUT(w->session().pictureShown(), 60'000);
        QCOMPARE(parts(w).picture->image().pixelColor(175, 200).name(), WorkDir::colourOf(st.showno).name());
    }

    void openingInstructionWrapsInsideItsWidth()
    {
        start();
        const QRect bounds = parts(w).mycanvas->textBounds(parts(w).card_word1);
        QVERIFY2(bounds.width() <= 490, qPrintable(QString::number(bounds.width())));
        // More than two lines of the button font in height shows that the text was really wrapped;
        // one long line that happened to fit would fail here.
        QVERIFY(bounds.height() > 2 * QFontMetrics(parts(w).next_button->font()).height());
        // Dividing by 2.0 keeps the half pixel of an odd width. Centred on 370 and at most 490
        // wide, the text stays between 125 and 615.
        const double centre = bounds.left() + bounds.width() / 2.0;
        QVERIFY2(qAbs(centre - 370) <= 1, qPrintable(QString::number(centre)));
    }
};

// Makes a QApplication, which widgets need. The .moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
