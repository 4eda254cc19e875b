// The menu bar and the actions behind its entries. Every box goes through
// `dialogs` (modal, owned by this window), so the tests can answer them.
#include "app/mainwindow.h"
#include "credits.h"
#include "stimuli/stimuluslist.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <iostream>

namespace orvanti {
namespace {

// "*.*" alone would hide files without a dot; "*" shows those too.
const QString listFilters = QStringLiteral("csv files (*.csv);;all files (*.* *)");

const QString instructionText = QStringLiteral(
    u"1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。\n"
    u" 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。\n"
    u" 3.題項呈現順序可用Setup manu第2項改隨機呈現。\n"
    u" 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz");

QString creditsText()
{
    return QStringLiteral(u"此程式為") + QString::fromUtf8(credits::institution) + u' '
        + QString::fromUtf8(credits::department) + u' ' + QString::fromUtf8(credits::developer)
        + QStringLiteral(u"教授開發，\n 敬請指教，") + QString::fromUtf8(credits::contact);
}

} // namespace

void MainWindow::manuq()
{
    QMenuBar* menubar = menuBar();
    // Kept inside the window, also on desktops that offer a global menu bar.
    menubar->setNativeMenuBar(false);

    QMenu* filemenu = menubar->addMenu(QStringLiteral("Setup"));
    filemenu->setTearOffEnabled(false);
    filemenu->addAction(QStringLiteral(u"設定資料檔(csv)"), this, [this] { popupwin1(); });
    filemenu->addAction(QStringLiteral(u"順序設定"), this, [this] { popupwin2(); });

    QMenu* helpmenu = menubar->addMenu(QStringLiteral("Help"));
    helpmenu->setTearOffEnabled(false);
    helpmenu->addAction(QStringLiteral(u"使用說明"), this, [this] { instruction(); });
    helpmenu->addAction(QStringLiteral(u"版權"), this, [this] { credits(); });
    // Ends the event loop at once; runApp then returns 0. Nothing is saved:
    // every recording was written when it was made.
    helpmenu->addAction(QStringLiteral(u"退出"), this, [] { QCoreApplication::exit(0); });
}

void MainWindow::popupwin1()
{
    const QString chosen = dialogs.openFile(this, QDir::currentPath(), listFilters);
    st.csvfile = chosen.isEmpty() ? defaultcsv : chosen;
    std::cout << st.csvfile.toStdString() << std::endl;

    // On failure csvread leaves to_show as it was; csvfile keeps the new path.
    ListNotes notes;
    if (const Status loaded = csvread(st, &notes); !loaded) {
        std::cerr << "Cannot load the stimulus list " << st.csvfile.toStdString() << ": "
                  << loaded.error().toStdString() << std::endl;
        dialogs.warn(this, QStringLiteral(u"資料檔"),
                     QStringLiteral(u"無法載入資料檔 %1，題目清單維持不變。\n\n%2")
                         .arg(st.csvfile, loaded.error()));
        return;
    }
    // The display keeps the previous item until the next step.
    refreshNextButton();
    prepareNeighbours();
    dialogs.inform(this, QStringLiteral(u"資料檔"), QStringLiteral(u"資料檔為 ") + st.csvfile + QStringLiteral(u" !"));
    reportListNotes(notes, false);
}

void MainWindow::reportListNotes(const ListNotes& notes, bool later)
{
    if (!notes.encoding.isEmpty())
        std::cerr << notes.path.toStdString() << ": the text is not UTF-8; read as "
                  << notes.encoding.toStdString() << std::endl;
    if (notes.lossyItems.isEmpty())
        return;
    std::cerr << notes.path.toStdString() << ": " << notes.lossyItems.size()
              << " item(s) with \"??\" in the caption or picture name (items "
              << notes.lossyItems.join(QStringLiteral(", ")).toStdString()
              << "): characters were probably lost when the list was saved; save it as \"CSV UTF-8\"" << std::endl;
    const QString shown = notes.lossyItems.size() > 5
        ? QStringList(notes.lossyItems.mid(0, 5)).join(QStringLiteral("、")) + QStringLiteral(u"…")
        : notes.lossyItems.join(QStringLiteral("、"));
    const QString message =
        QStringLiteral(u"資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），"
                       u"可能是存檔時遺失了中文字。\n請在試算表中另存為「CSV UTF-8」後重新載入。")
            .arg(notes.path)
            .arg(notes.lossyItems.size())
            .arg(shown);
    if (later)
        QTimer::singleShot(0, this, [this, message] { dialogs.warn(this, QStringLiteral(u"資料檔"), message); });
    else
        dialogs.warn(this, QStringLiteral(u"資料檔"), message);
}

void MainWindow::popupwin2()
{
    if (!dialogs.askYesNo(this, QStringLiteral(u"題項順序?"), QStringLiteral(u"題項順序是否要改為隨機順序?")))
        return;
    shuffleCards(st.to_show, rng);
    refreshNextButton();
    prepareNeighbours();
}

void MainWindow::instruction() { dialogs.inform(this, QStringLiteral(u"注意事項"), instructionText); }

void MainWindow::credits() { dialogs.inform(this, QStringLiteral(u"開發"), creditsText()); }

} // namespace orvanti
