// The real Qt boxes behind orvanti::Dialogs on the offscreen platform. Each
// box is opened through QtDialogs and answered from a timer, which first
// records what the box shows: title, text, buttons, owner and modality.
#include "app/qtdialogs.h"
#include "app/qttexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QDate>
#include <QLocale>
#include <QtTest>

#include <functional>

using namespace orvanti;

namespace {

// Waits for the first visible top-level QMessageBox or QFileDialog, hands it
// to `answer` and stops. Looks at every top-level widget, not only the active
// modal one, so a box that is wrongly not modal is still found and closed.
class Answerer : public QObject {
public:
    // Create this before the call that opens the box. That call is expected to block in the box's
    // own event loop, and the timer fires inside that loop, which is the only chance to answer it.
    explicit Answerer(std::function<void(QDialog*)> answer) : answer_(std::move(answer))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(20);
    }
    bool answered() const { return answered_; }

private:
    void poll()
    {
        // The test's plain owner window is also in this list. It fails the cast to QDialog and is
        // passed over.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            if (!qobject_cast<QMessageBox*>(dialog) && !qobject_cast<QFileDialog*>(dialog))
                continue;
            // Stopped before the handler runs, because the handler may spin the event loop itself,
            // as offered() does. A timer still running would then hand it the same box a second
            // time.
            timer_.stop();
            answered_ = true;
            answer_(dialog);
            return;
        }
    }

    // The handlers capture the test's locals by reference, so those locals are declared before the
    // Answerer and outlive it.
    std::function<void(QDialog*)> answer_;
    QTimer timer_;
    bool answered_ = false;
};

// Compared character for character with what the box shows, so the line breaks and the leading
// spaces count.
const QString instructionText = u"1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。\n"
                                u" 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。\n"
                                u" 3.題項呈現順序可用Setup manu第2項改隨機呈現。\n"
                                u" 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz"_qs;

// The files (not folders) that the open dialog lists as choosable under
// `filter`, sorted. The listing fills in asynchronously.
QStringList offered(QFileDialog* dialog, const QString& filter)
{
    dialog->selectNameFilter(filter);
    // "listView" is the object name inside Qt's own file dialog. Where it isn't found, the marker
    // text returned below matches no expected list, so the caller's comparison fails and shows
    // why.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("<no list view>")};
    QStringList names;
    // Rebuilds the names from nothing on each poll. It reports true once second.csv is there, a
    // file that both filters let through and so a sign that the folder has been read.
    auto collect = [&] {
        names.clear();
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            // Disabled entries can't be chosen and entries with children are folders; neither
            // counts as offered.
            if (index.flags().testFlag(Qt::ItemIsEnabled) && !model->hasChildren(index))
                names << index.data().toString();
        }
        names.sort();
        return names.contains(QStringLiteral("second.csv"));
    };
    (void)QTest::qWaitFor(collect, 10000); // the listing is checked by the caller
    // On the second call second.csv is still listed from the first filter, so the wait above can
    // end at once with the old listing. The pause and the second collect() pick up the new one.
    QTest::qWait(200); // let the filter settle on the filled listing
    collect();
    return names;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

public:
    // Runs before any data function, which matters because the rows on Qt's own texts read
    // QLocale() and the translations while they are being built. Without these texts no result
    // would mean anything, so a failure ends the run.
    DialogsTest()
    {
        const Status texts = useTraditionalChineseQtTexts();
        if (!texts)
            qFatal("%s", qPrintable(texts.error()));
    }

    // Never passed to `dialogs`, yet the tests expect it as the parent of each box, so it has to
    // be on screen before a box is opened.
    std::unique_ptr<QWidget> owner;
    QtDialogs dialogs;

private slots:
    // Runs before every data row, so each box gets a fresh owner.
    void init()
    {
        owner = std::make_unique<QWidget>();
        owner->resize(400, 300);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
    }
    // Also runs after a failed check, which leaves the test function early, so no owner window
    // remains for the next row.
    void cleanup() { owner.reset(); }

    void messageBoxes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons"); // QMessageBox::StandardButtons
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("result"); // for the calls that answer

        // Held as int because Qt Test checks each value's type against its column; the single
        // buttons below are cast for the same reason.
        const int ok = QMessageBox::Ok;
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        const int retryCancel = QMessageBox::Retry | QMessageBox::Cancel;
        // inform and warn give no answer, so their rows expect true, the value `answer` starts
        // with.
        QTest::newRow("list chosen") << "inform" << u"資料檔"_qs << u"資料檔為 /tmp/a b/second.csv !"_qs << ok
                                     << ok << true;
        QTest::newRow("usage notes") << "inform" << u"注意事項"_qs << instructionText << ok << ok << true;
        QTest::newRow("credits") << "inform" << u"開發"_qs << u"此程式為A B C教授開發，\n 敬請指教，x@example.org"_qs
                                 << ok << ok << true;
        // The tags and the ampersand must reach the user as typed. A label that guesses the format
        // could take <b> as markup and drop it from the path.
        QTest::newRow("warning shown as plain text")
            << "warn" << u"資料檔"_qs << u"/tmp/<b>x</b>.csv:3: quoted cell is never closed\n & more"_qs << ok << ok
            << true;
        QTest::newRow("order question, yes") << "askYesNo" << u"題項順序?"_qs << u"題項順序是否要改為隨機順序?"_qs
                                             << yesNo << int(QMessageBox::Yes) << true;
        QTest::newRow("order question, no") << "askYesNo" << u"題項順序?"_qs << u"題項順序是否要改為隨機順序?"_qs
                                            << yesNo << int(QMessageBox::No) << false;
        QTest::newRow("retry") << "askRetry" << u"錄音"_qs << u"device busy"_qs << retryCancel
                               << int(QMessageBox::Retry) << true;
        QTest::newRow("cancel") << "askRetry" << u"錄音"_qs << u"device busy"_qs << retryCancel
                                << int(QMessageBox::Cancel) << false;
    }
    void messageBoxes()
    {
        QFETCH(QString, call);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(bool, result);

        QString shownTitle, shownText, labelText;
        int shownButtons = 0;
        Qt::TextFormat labelFormat = Qt::AutoText;
        // These starting values differ from the expected ones, so a handler that never gets to
        // record them makes the checks fail.
        QWidget* shownParent = nullptr;
        bool modal = false;
        // Only records and answers. A QVERIFY in here would leave just the lambda, with the box
        // still open, and the box may be gone once the call returns, so the values are copied out.
        Answerer answerer([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box) {
                dialog->reject();
                return;
            }
            shownTitle = box->windowTitle();
            shownText = box->text();
            shownButtons = int(box->standardButtons());
            shownParent = box->parentWidget();
            modal = box->isModal() && box == QApplication::activeModalWidget();
            // The label inside the box holds the format really used for display. If it isn't
            // found, labelText stays empty and the comparison with `text` fails.
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                labelText = label->text();
                labelFormat = label->textFormat();
            }
            // A box without the wanted button is still closed, otherwise the call under test would
            // not return.
            if (QAbstractButton* button = box->button(QMessageBox::StandardButton(press)))
                button->click();
            else
                box->reject();
        });

        bool answer = true;
        if (call == u"inform"_qs)
            dialogs.inform(title, text);
        else if (call == u"warn"_qs)
            dialogs.warn(title, text);
        else if (call == u"askYesNo"_qs)
            answer = dialogs.askYesNo(title, text);
        else
            answer = dialogs.askRetry(title, text);

        QVERIFY(answerer.answered());
        QCOMPARE(shownTitle, title);
        QCOMPARE(shownText, text);
        QCOMPARE(labelText, text);
        QCOMPARE(labelFormat, Qt::PlainText);
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shownParent, owner.get());
        QVERIFY(modal);
        QCOMPARE(answer, result);
    }

    // Qt's own words and numbers in the dialogs are Traditional Chinese
    // whatever the system's locale (this test runs under C).
    void qtTextsFollowTraditionalChinese_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("english"); // what a C locale shows instead
        // Under C this reads "394 bytes", which contains the English word and would fail.
        QTest::newRow("a file size") << QLocale().formattedDataSize(394) << QStringLiteral("bytes");
        QTest::newRow("a date") << QLocale().toString(QDate(2026, 12, 15), QLocale::ShortFormat) << QStringLiteral("Dec");
        QTest::newRow("a month") << QLocale().monthName(12) << QStringLiteral("December");
        // translate() returns its source text when no translation is loaded, so a missing one
        // gives "Cancel" and fails.
        QTest::newRow("a box's button")
            << QCoreApplication::translate("QPlatformTheme", "Cancel") << QStringLiteral("Cancel");
    }
    void qtTextsFollowTraditionalChinese()
    {
        QFETCH(QString, shown);
        QFETCH(QString, english);
        // The absence of an English word would also hold for an empty text or another language, so
        // the locale itself is pinned first.
        QCOMPARE(QLocale().name(), QStringLiteral("zh_TW"));
        QVERIFY2(!shown.contains(english), qPrintable(shown));
    }

    void fileDialog_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("a list chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void fileDialog()
    {
        QFETCH(bool, choose);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString list = folder.filePath(QStringLiteral("second.csv"));
        // One file that matches the csv filter, one with another extension and one without a dot,
        // to tell the two filters apart.
        for (const QString& name : {QStringLiteral("second.csv"), QStringLiteral("notes.txt"), QStringLiteral("README")}) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        QStringList filters;
        QString shownDir;
        QWidget* shownParent = nullptr;
        bool modal = false;
        bool existingOnly = false;
        QStringList csvListed, allListed; // files each filter offers, sorted
        Answerer answerer([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (!files) {
                dialog->reject();
                return;
            }
            filters = files->nameFilters();
            shownDir = files->directory().absolutePath();
            shownParent = files->parentWidget();
            modal = files->isModal() && files == QApplication::activeModalWidget();
            existingOnly = files->fileMode() == QFileDialog::ExistingFile
                && files->acceptMode() == QFileDialog::AcceptOpen;
            // value() gives an empty string when a filter is missing, so the run goes on to the
            // comparison of the filters instead of stopping on a bad index.
            csvListed = offered(files, filters.value(0));
            allListed = offered(files, filters.value(1));
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (choose && name) {
                // As the examiner would: the path typed into the name field, then Enter.
                QTest::keyClicks(name, list);
                QTest::keyClick(name, Qt::Key_Return);
                if (files->isVisible()) // not taken: close it, the result check fails
                    files->reject();
            } else {
                // Also reached when the name field isn't found; `chosen` is then expected to
                // differ from `list`, which fails the row that chooses.
                files->reject();
            }
        });

        // The ";;" separates the two filters, which the dialog must list as two entries in this
        // order.
        const QString chosen = dialogs.openFile(folder.path(),
                                                QStringLiteral("csv files (*.csv);;all files (*.* *)"));
        QVERIFY(answerer.answered());
        QCOMPARE(filters, (QStringList{"csv files (*.csv)", "all files (*.* *)"}));
        QCOMPARE(shownDir, folder.path());
        QCOMPARE(shownParent, owner.get());
        QVERIFY(modal);
        QVERIFY(existingOnly);
        // "*.*" alone would leave out a file without a dot.
        QCOMPARE(csvListed, (QStringList{"second.csv"}));
        // The sort is by character code, so the capitals of README come before notes.txt.
        QCOMPARE(allListed, (QStringList{"README", "notes.txt", "second.csv"}));
        QCOMPARE(chosen, choose ? list : QString());
    }
};

// Creates the QApplication before the DialogsTest object, so the constructor can already install
// texts into a running application.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
