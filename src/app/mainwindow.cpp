#include "app/mainwindow.h"

#include "app/canvas.h"
#include "app/flatbutton.h"
#include "app/fonts.h"
#include "app/picturearea.h"
#include "stimuli/picture.h"
#include "stimuli/stepping.h"
#include "stimuli/stimuluslist.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include <iostream>

namespace orvanti {

MainWindow::MainWindow(AppState& state, Dialogs& dlg, const Layout& l, const QIcon& icon)
    : st(state), dialogs(dlg), layout(l), rng(freshGenerator()), prefetch(l.picture.size())
{
    setWindowTitle(QStringLiteral("Orvanti"));
    setWindowIcon(icon);

    client = new QWidget(this);
    setCentralWidget(client);
    client->resize(layout.swidth, layout.sheight);
    resize(layout.swidth, layout.sheight);
    move(0, 0);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(BACKGROUND_COLOR));
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    client->installEventFilter(this);

    mycanvas = new Canvas(client);
    mycanvas->setGeometry(layout.canvas.translated(windowMargin, windowMargin));
    card_word1 = mycanvas->createText(layout.card_word1.point, introword, ariel(40),
                                      layout.card_word1.wrapWidth);
    showno_text = mycanvas->createText(layout.showno_text.point, QString::number(st.showno),
                                       ariel(14), layout.showno_text.wrapWidth);
    card_word = mycanvas->createText(layout.card_word.point, QStringLiteral(" "), ariel(12),
                                     layout.card_word.wrapWidth);

    label_text = new QLabel(QStringLiteral(u"錄音秒數:"), client);
    const QFontMetrics labelMetrics(label_text->font());
    label_text->setAlignment(Qt::AlignCenter);
    label_text->resize(7 * labelMetrics.horizontalAdvance(u'0') + 4, label_text->sizeHint().height());
    label_text->move(toClient(layout.label_text));

    myentry = new QLineEdit(client);
    myentry->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #555555; background: white; padding: 0 1px; }"));
    const QFontMetrics entryMetrics(myentry->font());
    myentry->resize(3 * entryMetrics.horizontalAdvance(u'0') + 6, myentry->sizeHint().height());
    myentry->move(toClient(layout.myentry));
    myentry->setText(QStringLiteral("2"));
    myentry->setAccessibleName(QStringLiteral(u"錄音秒數"));
}

void MainWindow::createButtons(const QImage& ok_image)
{
    auto place = [](QWidget* w, const QRect& r) { w->setGeometry(r.translated(windowMargin, windowMargin)); };

    ok_button = new FlatButton(ok_image, 0, client);
    // It shows only an image; a screen reader speaks this name. The text
    // buttons are named by their texts.
    ok_button->setAccessibleName(QStringLiteral(u"錄音"));
    place(ok_button, layout.ok_button);
    connect(ok_button, &QAbstractButton::clicked, this, [this] { rec(); });

    next_button = new FlatButton(QStringLiteral(u"下一題"), ariel(20, true), QColor("#edec9f"), 4, client);
    place(next_button, layout.next_button);
    connect(next_button, &QAbstractButton::clicked, this, [this] { nextsti(); });

    pre_button = new FlatButton(QStringLiteral(u"上一題"), ariel(20, true), QColor("#9fede5"), 2, client);
    place(pre_button, layout.pre_button);
    connect(pre_button, &QAbstractButton::clicked, this, [this] { presti(); });

    listen1_button = new FlatButton(QStringLiteral(u"聽聽看"), ariel(14), QColor("#9fede5"), 0, client);
    place(listen1_button, layout.listen1_button);
    connect(listen1_button, &QAbstractButton::clicked, this, [this] { playrec(); });

    // The picture area lies above every other widget.
    picture = new PictureArea(client);
    place(picture, layout.picture);
    picture->raise();
    refreshNextButton();
}

void MainWindow::nextsti() { showStep(stepNext(st)); }

void MainWindow::presti() { showStep(stepPrev(st)); }

void MainWindow::showStep(const Status& step)
{
    if (!step) {
        std::cerr << "Step failed: " << step.error().toStdString() << std::endl;
        refreshNextButton();
        return;
    }
    mycanvas->setText(card_word1, QString());
    mycanvas->setText(card_word, st.caption);
    mycanvas->setText(showno_text, QString::number(st.showno));
    showcard_L();
    refreshNextButton();
    prepareNeighbours();
}

void MainWindow::prepareNeighbours()
{
    QStringList paths;
    // Before the first step the next position is 1; at the ends the step
    // stays where it is, whose picture the area already shows.
    for (const int position : {st.showno + 1, st.showno - 1}) {
        if (position < 1 || position > st.to_show.size() || position == st.showno)
            continue;
        const QString picname = st.to_show.at(position - 1).value(QStringLiteral("picname"));
        if (!picname.isEmpty())
            paths << picdir + picname;
    }
    prefetch.prepare(paths, st.showno >= 1 ? picdir + st.picnameL : QString());
}

void MainWindow::showcard_L()
{
    const QString path = picdir + st.picnameL;
    auto image = prefetch.take(path).image;
    if (!image) {
        std::cerr << image.error().toStdString() << std::endl;
        picture->showNotice(QStringLiteral(u"無法顯示圖片：%1").arg(path));
        return;
    }
    picture->showImage(image.value());
}

void MainWindow::refreshNextButton()
{
    if (next_button)
        next_button->setEnabled(!lastItemOnDisplay(st));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // On resize the canvas stays at the top of the content area, centred in
    // its new width; every other widget keeps its place.
    if (watched == client && event->type() == QEvent::Resize && mycanvas)
        mycanvas->move(windowMargin + layout.canvasXFor(client->width() - 2 * windowMargin), windowMargin);
    // The audio session is prepared once the window is on the screen, so
    // that it delays neither the window's appearance nor its first paint.
    if (watched == client && event->type() == QEvent::Paint && !painted) {
        painted = true;
        renewAudioSessionLater();
        prepareNeighbours();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace orvanti
