// The review window without a display: what its TextGrid button reports
// when every TextGrid is written and when one cannot be, what a write of
// scores.csv that fails does to a close, and the answer entry of the first
// and of a second examiner, and a take as long as the recorder allows.
#include "app/reviewwindow.h"
#include "folder/takestore.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/soundpath.h"
#include "support/stderrcapture.h"
#include "storage/atomicfile.h"
#include "study/textgrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace orvanti;
using namespace orvanti::testing;

namespace {

// picrecwav/ in `dir` with a take of each item 1..`items`.
QString folderWithTakes(const WorkDir& dir, int items)
{
    const QString folder = dir.file(QStringLiteral("picrecwav"));
    QDir().mkpath(folder);
    for (int item = 1; item <= items; ++item) {
        Take take;
        take.rate = fs;
        take.samples = soundpath::makeTone(441, fs, fs, 4000.0 / 32767.0);
        JournalRow row;
        row.position = item;
        row.itemno = QString::number(item);
        row.showord = QStringLiteral(u"詞%1").arg(item);
        row.file = QStringLiteral("%1/w_%2.wav").arg(folder).arg(item);
        if (!storeTake(take, row))
            return {};
    }
    return folder;
}

} // namespace

class ReviewWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir settingsDir_;

private slots:
    // Settings written by the windows go to a folder of the test's own.
    void initTestCase()
    {
        QVERIFY(settingsDir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    }
    // The first write of scores.csv fails. The box
    // answers as the row says; the window closes only once the marks are
    // on disk somewhere, or the examiner agreed to lose them.
    void aCloseWithAFailingWriteLosesNoMark_data()
    {
        QTest::addColumn<int>("answer"); // Dialogs::SaveAnswer
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("where"); // the file that holds the mark afterwards
        QTest::newRow("try again, the file free again") << int(Dialogs::SaveAnswer::retry) << true << "scores.csv";
        QTest::newRow("save to another file") << int(Dialogs::SaveAnswer::saveElsewhere) << true << "elsewhere.csv";
        QTest::newRow("cancel keeps the window open") << int(Dialogs::SaveAnswer::cancel) << false << "";
    }
    void aCloseWithAFailingWriteLosesNoMark()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, where);
        WorkDir dir;
        const QString folder = folderWithTakes(dir, 2);
        QVERIFY(!folder.isEmpty());
        auto failures = std::make_shared<std::atomic<int>>(1);
        ScriptedDialogs dialogs;
        dialogs.saveAnswers = {Dialogs::SaveAnswer(answer)};
        dialogs.savePaths = {dir.file(QStringLiteral("elsewhere.csv"))};
        dialogs.answers = {false}; // "lose them?": no
        ReviewWindow window(folder, QStringLiteral("pic/"), nullptr, &dialogs,
                            [failures](const QString& path, const QByteArray& bytes) {
                                if ((*failures)-- > 0)
                                    return Status::fail(Reason::of(ReasonKind::noPermission, path, QStringLiteral("denied")));
                                return writeFileAtomic(path, bytes);
                            });
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
        auto* notice = window.findChild<QLabel*>(QStringLiteral("review_notice"));
        QVERIFY(notice);
        QTest::keyClick(&window, Qt::Key_1);
        window.close(); // while the write is under way, or just failed
        QTRY_VERIFY2_WITH_TIMEOUT(!dialogs.shown.isEmpty(), qPrintable(dialogs.summary()), 30000);
        const ShownBox box = dialogs.shown.front();
        QCOMPARE(box.kind, QStringLiteral("askAboutFailedSave"));
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(folder + QStringLiteral("/scores.csv"))), qPrintable(box.text));
        QVERIFY2(box.text.contains(QString::fromUtf8("沒有權限")), qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("denied")), qPrintable(box.text));
        if (closes) {
            QTRY_VERIFY2_WITH_TIMEOUT(!window.isVisible(), qPrintable(dialogs.summary()), 30000);
            QFile file(dir.file(where == QStringLiteral("scores.csv") ? QStringLiteral("picrecwav/scores.csv") : where));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QVERIFY(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8("正確")));
        } else {
            QVERIFY(window.isVisible());
            QVERIFY2(window.model()->unsaved(0), "the mark shows as unsaved");
            QVERIFY2(notice->isVisible() && notice->text().contains(QString::fromUtf8("未儲存")), qPrintable(notice->text()));
            QCOMPARE(dialogs.shown.back().kind, QStringLiteral("askYesNo"));
        }
    }

    // Deleted at once, as the program's end deletes it: the last write is
    // waited for and its failure reported, and the marks are kept in a
    // file beside, not dropped with the window's message channel.
    void theLastWriteIsReportedBeforeTheWindowGoes()
    {
        WorkDir dir;
        const QString folder = folderWithTakes(dir, 1);
        QVERIFY(!folder.isEmpty());
        ScriptedDialogs dialogs;
        StderrCapture err;
        {
            ReviewWindow window(folder, QStringLiteral("pic/"), nullptr, &dialogs, [](const QString& path, const QByteArray&) {
                return Status::fail(Reason::of(ReasonKind::diskFull, path, QStringLiteral("%1: no space left").arg(path)));
            });
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
            QTest::keyClick(&window, Qt::Key_2);
        }
        err.restore();
        QVERIFY2(err.text().contains(QStringLiteral("no space left")), qPrintable(err.text()));
        const QStringList rescued = QDir(folder).entryList({QStringLiteral("scores-unsaved-*.csv")}, QDir::Files);
        QCOMPARE(rescued.size(), 1);
        QFile file(folder + u'/' + rescued.front());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8("錯誤")));
    }

    // The recording folder goes (a USB stick pulled) after a write of
    // scores.csv failed, and the examiner gives the marks up at the close:
    // they are kept in the user's data folder (never the temporary one), and
    // a box says where, in Chinese.
    void marksGivenUpAtACloseGoToTheUsersDataFolder()
    {
        WorkDir dir;
        const QString folder = folderWithTakes(dir, 1);
        QVERIFY(!folder.isEmpty());
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.file(QStringLiteral("data"))));
        const QString kept = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(QStringLiteral("unsaved-scores"));
        QVERIFY2(kept.startsWith(dir.file(QStringLiteral("data"))), qPrintable(kept));
        ScriptedDialogs dialogs;
        dialogs.saveAnswers = {Dialogs::SaveAnswer::cancel};
        dialogs.answers = {true}; // close all the same
        {
            ReviewWindow window(folder, QStringLiteral("pic/"), nullptr, &dialogs, [](const QString& path, const QByteArray&) {
                return Status::fail(Reason::of(ReasonKind::fileMissing, path, QStringLiteral("gone")));
            });
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
            QTest::keyClick(&window, Qt::Key_1);
            QTRY_VERIFY_WITH_TIMEOUT(window.model()->saveFailure().has_value(), 30000);
            QVERIFY(QDir().rename(folder, folder + QStringLiteral("-pulled")));
            window.close();
            QTRY_VERIFY2_WITH_TIMEOUT(!window.isVisible(), qPrintable(dialogs.summary()), 30000);
        }
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        QStringList kinds;
        for (const ShownBox& box : dialogs.shown)
            kinds << box.kind;
        // The failed write asks at once, and again at the close; then whether
        // to close all the same, naming where the marks will go; then where
        // they went.
        QCOMPARE(kinds, (QStringList{QStringLiteral("askAboutFailedSave"), QStringLiteral("askAboutFailedSave"),
                                     QStringLiteral("askYesNo"), QStringLiteral("inform")}));
        QVERIFY2(dialogs.shown.at(2).text.contains(QDir::toNativeSeparators(kept)), qPrintable(dialogs.shown.at(2).text));
        const QStringList files = QDir(kept).entryList({QStringLiteral("scores-unsaved-*.csv")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const QString told = dialogs.shown.at(3).text;
        QVERIFY2(told.contains(QDir::toNativeSeparators(QDir(kept).filePath(files.front()))), qPrintable(told));
        QVERIFY2(told.contains(QString::fromUtf8("已另存到")), qPrintable(told));
        QFile file(QDir(kept).filePath(files.front()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QString::fromUtf8("正確")));
    }

    // Item 1 was scored 錯誤 by the first examiner, who wrote down "狗".
    // The first sees it, and 1 正確 keeps it; a second examiner sees
    // nothing of it, and 1 正確 writes the target word down, into a file of
    // their own. What is typed into the entry is the answer.
    void theAnswerEntryShowsTheExaminersOwnAnswer_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("shown");   // in answer_entry once the folder is read
        QTest::addColumn<QString>("scored");  // after the key 1
        QTest::addColumn<QString>("written"); // the file the marks go to
        QTest::newRow("first examiner") << false << QString::fromUtf8("狗") << QString::fromUtf8("狗") << "scores.csv";
        QTest::newRow("second examiner") << true << QString() << QString::fromUtf8("詞1") << "scores-second.csv";
    }
    void theAnswerEntryShowsTheExaminersOwnAnswer()
    {
        QFETCH(bool, second);
        QFETCH(QString, shown);
        QFETCH(QString, scored);
        QFETCH(QString, written);
        WorkDir dir;
        const QString folder = folderWithTakes(dir, 2);
        QVERIFY(!folder.isEmpty());
        const QByteArray firstMarks = QStringLiteral(u"itemno,score,answer\r\n1,錯誤,狗\r\n").toUtf8();
        {
            QFile file(folder + QStringLiteral("/scores.csv"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(firstMarks);
        }
        // The first examiner's name, kept from an earlier window.
        QSettings().setValue(QStringLiteral("review/examiner"), QString::fromUtf8("王小明"));
        ScriptedDialogs dialogs;
        ReviewWindow window(folder, QStringLiteral("pic/"), nullptr, &dialogs, {},
                            second ? Examiner::second : Examiner::first);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
        // Each role its own name; a second examiner's window says so.
        auto* examiner = window.findChild<QLineEdit*>(QStringLiteral("examiner_entry"));
        QVERIFY(examiner);
        QCOMPARE(examiner->text(), second ? QString() : QString::fromUtf8("王小明"));
        auto* role = window.findChild<QLabel*>(QStringLiteral("examiner_role"));
        QCOMPARE(role != nullptr && role->isVisible(), second);
        if (second) {
            examiner->setText(QString::fromUtf8("李小華"));
            QMetaObject::invokeMethod(examiner, "editingFinished");
            QCOMPARE(QSettings().value(QStringLiteral("review/examiner")).toString(), QString::fromUtf8("王小明"));
            QCOMPARE(QSettings().value(QStringLiteral("review/secondExaminer")).toString(), QString::fromUtf8("李小華"));
        }
        auto* answer = window.findChild<QLineEdit*>(QStringLiteral("answer_entry"));
        auto* textGrids = window.findChild<QPushButton*>(QStringLiteral("textgrid_button"));
        QVERIFY(answer && textGrids);
        QCOMPARE(window.windowTitle().contains(QString::fromUtf8("第二評分者")), second);
        QCOMPARE(textGrids->isEnabled(), !second);
        QCOMPARE(answer->text(), shown);

        QTest::keyClick(&window, Qt::Key_1);
        QCOMPARE(answer->text(), scored);
        answer->setFocus();
        answer->selectAll();
        QTest::sendKeyEvent(QTest::Click, answer, Qt::Key_unknown, QString::fromUtf8("貓"), Qt::NoModifier);
        QTest::keyClick(answer, Qt::Key_Return);
        QCOMPARE(window.model()->answer(0), QString::fromUtf8("貓"));
        QTRY_VERIFY_WITH_TIMEOUT(window.model()->closable(), 30000);

        QFile file(folder + u'/' + written);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString marks = QString::fromUtf8(file.readAll());
        QVERIFY2(marks.contains(QString::fromUtf8("正確")) && marks.contains(QString::fromUtf8("貓")), qPrintable(marks));
        if (second) {
            QFile first(folder + QStringLiteral("/scores.csv"));
            QVERIFY(first.open(QIODevice::ReadOnly));
            QCOMPARE(first.readAll(), firstMarks);
        }
    }

    // Takes as long as the recorder allows: silence with a 1 kHz tone of
    // 2 s at the middle (some 4 px at 600 s, beside the onset's line). The drawing shows the tone where it is, and the
    // take is scored as any other.
    void aLongTakeIsDrawnAndScored_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("150 s") << 150;
        QTest::newRow("600 s, the longest") << 600;
    }
    void aLongTakeIsDrawnAndScored()
    {
        QFETCH(int, seconds);
        WorkDir dir;
        const QString folder = dir.file(QStringLiteral("picrecwav"));
        QVERIFY(QDir().mkpath(folder));
        Take take;
        take.rate = fs;
        take.samples.assign(static_cast<std::size_t>(seconds) * fs, 0);
        const auto tone = soundpath::makeTone(1000, fs, 2 * fs, 0.25);
        std::copy(tone.begin(), tone.end(), take.samples.begin() + static_cast<std::ptrdiff_t>(seconds / 2 * fs));
        JournalRow row;
        row.position = 1;
        row.itemno = QStringLiteral("1");
        row.showord = QString::fromUtf8("狗");
        row.seconds = seconds;
        row.file = folder + QStringLiteral("/w_1.wav");
        QVERIFY(storeTake(take, row).isOk());

        ScriptedDialogs dialogs;
        ReviewWindow window(folder, QStringLiteral("pic/"), nullptr, &dialogs);
        window.resize(1200, 800);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(window.signalShown(), 60000);
        auto* view = window.findChild<QWidget*>(QStringLiteral("signal_view"));
        QVERIFY(view);
        // The spectrogram is the lower three fifths of the drawing, in greys;
        // the onset line (red) and the waveform (blue) are not grey.
        const QRect area = view->rect().adjusted(4, 4, -4, -28);
        const int top = area.top() + area.height() * 2 / 5 + 24, bottom = area.bottom() - 2;
        const auto darkGreyAround = [&](const QImage& image, int centre) {
            for (int x = centre - 3; x <= centre + 3; ++x)
                for (int y = top; y < bottom; ++y) {
                    const QRgb p = image.pixel(x, y);
                    if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) < 100)
                        return true;
                }
            return false;
        };
        const int middle = area.left() + area.width() / 2;
        QTRY_VERIFY2_WITH_TIMEOUT(darkGreyAround(view->grab().toImage(), middle), "the tone in the spectrogram", 60000);
        QVERIFY2(!darkGreyAround(view->grab().toImage(), area.left() + area.width() / 4), "silence a quarter in");

        QTest::keyClick(&window, Qt::Key_1);
        QTRY_VERIFY_WITH_TIMEOUT(window.model()->closable(), 30000);
        QFile file(folder + QStringLiteral("/scores.csv"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString marks = QString::fromUtf8(file.readAll());
        QVERIFY2(marks.contains(QString::fromUtf8("正確")), qPrintable(marks));
    }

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
        const QString folder = folderWithTakes(dir, 2);
        QVERIFY(!folder.isEmpty());
        if (!blocked.isEmpty())
            QVERIFY(QDir().mkpath(folder + u'/' + textGridName(blocked)));

        ReviewWindow window(folder);
        auto* button = window.findChild<QPushButton*>(QStringLiteral("textgrid_button"));
        auto* statusLine = window.findChild<QLabel*>(QStringLiteral("review_status"));
        QVERIFY(button && statusLine);
        QTRY_VERIFY_WITH_TIMEOUT(window.model() != nullptr, 30000);
        button->click();
        QTRY_VERIFY2_WITH_TIMEOUT(button->isEnabled() && statusLine->text().startsWith(QString::fromUtf8("已寫出")),
                                  qPrintable(statusLine->text()), 30000);
        QVERIFY2(statusLine->text().startsWith(status), qPrintable(statusLine->text()));
        QCOMPARE(QFileInfo::exists(folder + QStringLiteral("/w_1.TextGrid")), true);
    }
};

QTEST_MAIN(ReviewWindowTest)
#include "review_window_test.moc"
