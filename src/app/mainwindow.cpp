#include "app/mainwindow.h"

#include "app/canvas.h"
#include "app/flatbutton.h"
#include "app/inputshield.h"
#include "app/reviewwindow.h"
#include "app/fonts.h"
#include "app/picturearea.h"
#include "folder/itemfile.h"
#include "session/texts.h"
#include "stimuli/stepping.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QShortcut>
#include <QLineEdit>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace orvanti {

MainWindow::MainWindow(std::unique_ptr<Session> session, const Layout& l, const QIcon& icon,
                       const QImage& ok_image)
    : session_(std::move(session)), layout_(l)
{
    setWindowTitle(texts::programTitle());
    setWindowIcon(icon);
    makeClientArea();
    makeCanvas();
    makeDurationEntry();
    createButtons(ok_image);
    makeStatusLines();
    manuq();
    // The client area keeps swidth x sheight; the menu bar adds to the window.
    resize(layout_.swidth, layout_.sheight + menuBar()->sizeHint().height());
    makeShield();
    session_->setView(this);
}

void MainWindow::makeClientArea()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->resize(layout_.swidth, layout_.sheight);
    resize(layout_.swidth, layout_.sheight);
    move(0, 0);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(BACKGROUND_COLOR));
    client->setPalette(pal);
    client->setAutoFillBackground(true);
}

void MainWindow::makeCanvas()
{
    const AppState& st = session_->st;
    mycanvas = new Canvas(client);
    mycanvas->setObjectName(QStringLiteral("mycanvas"));
    mycanvas->setGeometry(layout_.canvas.translated(windowMargin, windowMargin));
    card_word1 = mycanvas->createText(layout_.card_word1.point, texts::introword(), ariel(40),
                                      layout_.card_word1.wrapWidth, QStringLiteral("card_word1"));
    showno_text = mycanvas->createText(layout_.showno_text.point, QString::number(st.showno), ariel(14),
                                       layout_.showno_text.wrapWidth, QStringLiteral("showno_text"));
    card_word = mycanvas->createText(layout_.card_word.point, QStringLiteral(" "), ariel(12),
                                     layout_.card_word.wrapWidth, QStringLiteral("card_word"));
}

void MainWindow::makeDurationEntry()
{
    label_text = new QLabel(texts::durationLabel(), client);
    label_text->setObjectName(QStringLiteral("label_text"));
    const QFontMetrics labelMetrics(label_text->font());
    label_text->setAlignment(Qt::AlignCenter);
    label_text->resize(7 * labelMetrics.horizontalAdvance(u'0') + 4, label_text->sizeHint().height());
    label_text->move(toClient(layout_.label_text));

    myentry = new QLineEdit(client);
    myentry->setObjectName(QStringLiteral("myentry"));
    myentry->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #555555; background: white; padding: 0 1px; }"));
    const QFontMetrics entryMetrics(myentry->font());
    myentry->resize(3 * entryMetrics.horizontalAdvance(u'0') + 6, myentry->sizeHint().height());
    myentry->move(toClient(layout_.myentry));
    myentry->setText(QStringLiteral("2"));
    myentry->setAccessibleName(texts::durationName());
}

void MainWindow::makeStatusLines()
{
    const AppState& st = session_->st;
    // Below 上一題, as wide as the space left of the record button: a place
    // no other control takes, seen by the examiner and hardly by the
    // participant, whose eyes are on the picture.
    study_text = new QLabel(client);
    study_text->setObjectName(QStringLiteral("study_text"));
    study_text->setTextFormat(Qt::PlainText);
    const int studyLeft = layout_.pre_button.left();
    const int studyTop = layout_.pre_button.bottom() + 1 + 10;
    study_text->setGeometry(QRect(toClient(QPoint(studyLeft, studyTop)),
                                  QSize(std::max(layout_.ok_button.left() - 10 - studyLeft, 100),
                                        study_text->sizeHint().height() + 6)));
    showStudy(st);
    // Below study_text, in the same place: the examiner's word about the last
    // take (takeNotice), where no box covers the participant's picture.
    take_notice = new QLabel(client);
    take_notice->setObjectName(QStringLiteral("take_notice"));
    take_notice->setTextFormat(Qt::PlainText);
    take_notice->setWordWrap(true);
    take_notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    take_notice->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    take_notice->setGeometry(QRect(study_text->geometry().bottomLeft() + QPoint(0, 4),
                                   QSize(study_text->width(), 3 * study_text->sizeHint().height() + 6)));
    take_notice->hide();
    // Below the notice: whether a list that runs by itself runs or waits.
    run_state = new QLabel(client);
    run_state->setObjectName(QStringLiteral("run_state"));
    run_state->setTextFormat(Qt::PlainText);
    run_state->setWordWrap(true);
    run_state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    run_state->setGeometry(QRect(take_notice->geometry().bottomLeft() + QPoint(0, 4),
                                 QSize(study_text->width(), 2 * study_text->sizeHint().height() + 6)));
    run_state->hide();
}

void MainWindow::makeShield()
{
    shield = new InputShield(this);
    // F8 pauses a list that runs by itself, also during a take, when every
    // other input is dropped.
    shield->passKey(Qt::Key_F8, [this] { session_->pauseRun(); });
    auto* pause = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(pause, &QShortcut::activated, this, [this] { session_->pauseRun(); });
    client->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The session may outlive nothing of the window's; it reports to no one now.
    session_->setView(nullptr);
}

void MainWindow::createButtons(const QImage& ok_image)
{
    auto place = [](QWidget* w, const QRect& r) { w->setGeometry(r.translated(windowMargin, windowMargin)); };

    ok_button = new FlatButton(ok_image, 0, client);
    ok_button->setObjectName(QStringLiteral("ok_button"));
    // It shows only an image; a screen reader speaks this name. The text
    // buttons are named by their texts.
    ok_button->setAccessibleName(texts::recordButtonName());
    place(ok_button, layout_.ok_button);
    connect(ok_button, &QAbstractButton::clicked, this, [this] { session_->rec(myentry->text()); });

    next_button = new FlatButton(texts::nextButton(), ariel(20, true), QColor("#edec9f"), 4, client);
    next_button->setObjectName(QStringLiteral("next_button"));
    place(next_button, layout_.next_button);
    connect(next_button, &QAbstractButton::clicked, this, [this] { session_->nextsti(myentry->text()); });

    pre_button = new FlatButton(texts::previousButton(), ariel(20, true), QColor("#9fede5"), 2, client);
    pre_button->setObjectName(QStringLiteral("pre_button"));
    place(pre_button, layout_.pre_button);
    connect(pre_button, &QAbstractButton::clicked, this, [this] { session_->presti(myentry->text()); });

    listen1_button = new FlatButton(texts::listenButton(), ariel(14), QColor("#9fede5"), 0, client);
    listen1_button->setObjectName(QStringLiteral("listen1_button"));
    place(listen1_button, layout_.listen1_button);
    connect(listen1_button, &QAbstractButton::clicked, this, [this] { session_->playrec(); });

    // The picture area lies above every other widget.
    picture = new PictureArea(client);
    picture->setObjectName(QStringLiteral("picture"));
    place(picture, layout_.picture);
    picture->raise();
    picture->setPaintedHandler([this] { session_->picturePainted(std::chrono::steady_clock::now()); });
    refreshNextButton(session_->st);
}

void MainWindow::manuq()
{
    QMenuBar* menubar = menuBar();
    // Kept inside the window, also on desktops that offer a global menu bar.
    menubar->setNativeMenuBar(false);

    QMenu* filemenu = menubar->addMenu(texts::setupMenu());
    filemenu->setTearOffEnabled(false);
    filemenu->addAction(texts::menuChooseList(), this, [this] { session_->popupwin1(); });
    filemenu->addAction(texts::menuOrder(), this, [this] { session_->popupwin2(); });
    filemenu->addAction(texts::menuParticipant(), this, [this] { session_->chooseparticipant(); });
    filemenu->addAction(texts::menuCheckList(), this, [this] { session_->checklist(); });
    filemenu->addAction(texts::menuReview(), this, [this] { openReview(); });
    filemenu->addAction(texts::menuDevices(), this, [this] { session_->choosedevices(); });
    filemenu->addSeparator();
    hideCaptionAction = filemenu->addAction(texts::menuHideCaption(), this,
                                            [this](bool checked) { session_->setHideCaption(checked); });
    hideCaptionAction->setObjectName(QStringLiteral("hide_caption_action"));
    hideCaptionAction->setCheckable(true);
    keepAspectAction = filemenu->addAction(texts::menuKeepAspect(), this,
                                           [this](bool checked) { session_->setKeepAspect(checked); });
    keepAspectAction->setObjectName(QStringLiteral("keep_aspect_action"));
    keepAspectAction->setCheckable(true);
    recordOnPictureAction = filemenu->addAction(texts::menuRecordOnPicture(), this,
                                                [this](bool checked) { session_->setRecordOnPicture(checked); });
    recordOnPictureAction->setObjectName(QStringLiteral("record_on_picture_action"));
    recordOnPictureAction->setCheckable(true);
    autoNextAction = filemenu->addAction(texts::menuAutoNext(), this,
                                         [this](bool checked) { session_->setAutoNext(checked); });
    autoNextAction->setObjectName(QStringLiteral("auto_next_action"));
    autoNextAction->setCheckable(true);
    makeLanguageMenu(filemenu);
    showSettings(session_->st);

    QMenu* helpmenu = menubar->addMenu(texts::helpMenu());
    helpmenu->setTearOffEnabled(false);
    helpmenu->addAction(texts::menuInstruction(), this, [this] { session_->instruction(); });
    helpmenu->addAction(texts::menuCredits(), this, [this] { session_->credits(); });
    // Ends the event loop at once; runApp then returns 0. Nothing is saved:
    // every recording was written when it was made.
    helpmenu->addAction(texts::menuQuit(), this, [] { QCoreApplication::exit(0); });
}

void MainWindow::makeLanguageMenu(QMenu* filemenu)
{
    QMenu* languages = filemenu->addMenu(texts::menuLanguage());
    languages->setObjectName(QStringLiteral("language_menu"));
    auto* group = new QActionGroup(languages);
    // Each language by its own name, whatever the language in use.
    for (const QString& code : languageCodes()) {
        const Language language = *languageOfCode(code);
        QAction* action = languages->addAction(languageName(language), this,
                                               [this, language] { session_->chooselanguage(language); });
        action->setObjectName(QStringLiteral("language_") + code);
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(languages, &QMenu::aboutToShow, this, [this, languages] {
        const QString chosen = QStringLiteral("language_") + languageCode(session_->language());
        for (QAction* action : languages->actions())
            action->setChecked(action->objectName() == chosen);
    });
}

void MainWindow::showItem(const AppState& st)
{
    mycanvas->setText(card_word1, QString());
    mycanvas->setText(card_word, st.hideCaption ? QString() : st.caption);
    mycanvas->setText(showno_text, QString::number(st.showno));
    // Never the previous item's picture: the area stays plain until this
    // item's picture is shown.
    picture->showPlain();
    refreshNextButton(st);
}

void MainWindow::showPicture(const Result<QImage>& image)
{
    // A picture that cannot be shown leaves the area plain; the examiner is
    // told why in a box, and the participant sees no message.
    if (image)
        picture->showImage(image.value());
    else
        picture->showPlain();
}

void MainWindow::blankPicture() { picture->showPlain(); }

void MainWindow::showFixation() { picture->showFixation(); }

void MainWindow::showRun(const QString& state)
{
    run_state->setText(state);
    run_state->setVisible(!state.isEmpty());
}

void MainWindow::showPosition(const AppState& st) { refreshNextButton(st); }

void MainWindow::openReview()
{
    // One review window at a time, on the folder the next take goes to.
    if (review) {
        review->raise();
        review->activateWindow();
        return;
    }
    const QString folder = session_->recordingDir();
    review = new ReviewWindow(folder.isEmpty() ? wavpath : folder, picdir, this);
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->resize(std::min(width(), 1100), std::min(height(), 700));
    review->show();
}

void MainWindow::showSettings(const AppState& st)
{
    hideCaptionAction->setChecked(st.hideCaption);
    keepAspectAction->setChecked(st.keepAspect);
    recordOnPictureAction->setChecked(st.recordOnPicture);
    autoNextAction->setChecked(st.autoNext);
    if (st.showno >= 1)
        mycanvas->setText(card_word, st.hideCaption ? QString() : st.caption);
}

void MainWindow::showStudy(const AppState& st)
{
    const QString text = texts::studyLine(st.participant, st.session);
    // A code of 64 wide characters may not fit: it is cut with "…", and the
    // whole text stays in the tooltip and for screen readers.
    study_text->setText(QFontMetrics(study_text->font()).elidedText(text, Qt::ElideRight, study_text->width()));
    study_text->setToolTip(text);
    study_text->setAccessibleName(text);
    study_text->setVisible(!text.isEmpty());
}

void MainWindow::showOpening(const AppState& st)
{
    mycanvas->setText(card_word1, texts::introword());
    mycanvas->setText(card_word, QStringLiteral(" "));
    mycanvas->setText(showno_text, QString::number(st.showno));
    picture->clear();
    refreshNextButton(st);
}

void MainWindow::refreshNextButton(const AppState& st)
{
    const bool last = lastItemOnDisplay(st);
    // A disabled button passes its focus on to the next in the chain, here
    // 上一題, where the Space meant for 下一題 would step back. The focus
    // goes to the canvas instead, where no key acts.
    if (last && next_button->hasFocus())
        mycanvas->setFocus(Qt::OtherFocusReason);
    next_button->setEnabled(!last);
}

FlatButton* MainWindow::busyButton(AudioAction action) const
{
    return action == AudioAction::recording ? ok_button : listen1_button;
}

void MainWindow::setControlsBusy(AudioAction action, bool busy)
{
    FlatButton* working = busyButton(action);
    for (FlatButton* button : {ok_button, next_button, pre_button, listen1_button})
        button->setDimmed(busy && button != working);
    myentry->setEnabled(!busy);
    menuBar()->setEnabled(!busy);
}

void MainWindow::audioStarted(AudioAction action, double seconds)
{
    (void)seconds;
    if (shield->isHidden())
        focusBefore = focusWidget();
    shield->raiseShield();
    setControlsBusy(action, true);
    shownSeconds = -1;
    // The countdown starts with the first block; until then the device is
    // being opened.
    FlatButton* button = busyButton(action);
    button->setBusyText(texts::preparing());
    button->setLevel(-1);
}

void MainWindow::takeStoring()
{
    if (shield->isHidden()) {
        focusBefore = focusWidget();
        shield->raiseShield();
    }
    setControlsBusy(AudioAction::recording, true);
    ok_button->setBusyText(texts::storing());
    ok_button->setLevel(-1);
}

void MainWindow::audioProgress(AudioAction action, double secondsLeft, double peak)
{
    FlatButton* button = busyButton(action);
    const int whole = static_cast<int>(std::ceil(secondsLeft));
    if (whole > 0 && whole != shownSeconds) {
        button->setBusyText(action == AudioAction::recording ? texts::recordingCountdown(whole)
                                                             : texts::playingCountdown(whole));
        shownSeconds = whole;
    }
    if (action == AudioAction::recording && peak >= 0)
        button->setLevel(peak);
}

void MainWindow::audioEnded(AudioAction action)
{
    FlatButton* button = busyButton(action);
    button->setBusyText(QString());
    button->setLevel(-1);
    shield->lowerShield();
    setControlsBusy(action, false);
    if (focusBefore && focusBefore->isEnabled())
        focusBefore->setFocus(Qt::OtherFocusReason);
    else
        mycanvas->setFocus(Qt::OtherFocusReason);
}

void MainWindow::takeNotice(const QString& text)
{
    take_notice->setText(text);
    take_notice->setVisible(!text.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (session_->busy()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (shield && !shield->isHidden())
        shield->setGeometry(rect());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // On resize the canvas stays at the top of the content area, centred in
    // its new width; every other widget keeps its place.
    if (watched == client && event->type() == QEvent::Resize)
        mycanvas->move(windowMargin + layout_.canvasXFor(client->width() - 2 * windowMargin), windowMargin);
    // The audio session and the neighbouring pictures are prepared once the
    // window is on the screen, so that they delay neither its appearance nor
    // its first paint.
    if (watched == client && event->type() == QEvent::Paint && !painted) {
        painted = true;
        shield->watchWindow();
        session_->windowShown();
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace orvanti
