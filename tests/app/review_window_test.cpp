// The review window without a display: what its TextGrid button reports
// when every TextGrid is written and when one cannot be.
#include "app/reviewwindow.h"
#include "audio/takestore.h"
#include "support/fixture.h"
#include "support/soundpath.h"
#include "study/textgrid.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orvanti;
using namespace orvanti::testing;

// Stores two takes in a new folder, opens the window on it, clicks the button and reads the status
// line. The rows differ in whether item 2's TextGrid path is taken by a folder. Loading and
// writing are both waited for, not expected at once.
class ReviewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void reportsTheTextGrids_data()
    {
        QTest::addColumn<QString>("blocked"); // the item whose TextGrid path is a folder; empty: none
        QTest::addColumn<QString>("status");  // what review_status must hold afterwards
        QTest::newRow("every one written") << "" << QString::fromUtf8("已寫出 2 個 TextGrid");
        QTest::newRow("one cannot be written") << "2" << QString::fromUtf8("已寫出 1 個 TextGrid，1 個無法寫出：");
    }
    void reportsTheTextGrids()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, status);
        WorkDir dir;
        const QString folder = dir.file(QStringLiteral("picrecwav"));
        QVERIFY(QDir().mkpath(folder));
        for (int item = 1; item <= 2; ++item) {
            Take take;
            take.rate = fs;
            take.samples = soundpath::makeTone(441, fs, fs, 4000.0 / 32767.0);
            JournalRow row;
            row.position = item;
            row.itemno = QString::number(item);
            row.file = QStringLiteral("%1/w_%2.wav").arg(folder).arg(item);
            auto stored = storeTake(take, row);
            QVERIFY2(stored.isOk(), qPrintable(stored.error()));
        }
        // A folder at the TextGrid's path makes opening it for writing fail whatever the user's
        // rights are, root included.
        if (!blocked.isEmpty())
            QVERIFY(QDir().mkpath(folder + u'/' + textGridName(blocked)));

        ReviewWindow window(folder);
        auto* button = window.findChild<QPushButton*>(QStringLiteral("textgrid_button"));
        auto* statusLine = window.findChild<QLabel*>(QStringLiteral("review_status"));
        QVERIFY(button && statusLine);
        // The click comes after the model is there, so both takes are known when the TextGrids are
        // written.
        QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
        button->click();
        // The enabled state alone would not do: the button is already enabled before the click.
        QTRY_VERIFY2_WITH_TIMEOUT(button->isEnabled() && statusLine->text().startsWith(QString::fromUtf8("已寫出")),
                                  qPrintable(statusLine->text()), 30000);
        // Compared by prefix: the second row's text ends at its colon, and what follows is left
        // free.
        QVERIFY2(statusLine->text().startsWith(status), qPrintable(statusLine->text()));
        // Item 1 is not blocked in either row, so a failure on item 2 must not cost its file.
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/w_1.TextGrid")), true);
    }
};

QTEST_MAIN(ReviewWindowTest)
#include "review_window_test.moc"
