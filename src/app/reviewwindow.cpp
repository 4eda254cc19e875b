/*
 * Shows one folder of takes and lets an examiner score them by keyboard, leaving the decisions to
 * ReviewSession. Input goes down: clicks, finished entries and keys become calls on session_.
 * Results come back as the session's signals, which connectSession() ties to methods that refill
 * the widgets. Since the session also moves the list's current row, settingRow_ keeps that move
 * from returning as a new selection. eventFilter() sees the child widgets' keys first and offers
 * the session those that aren't typing or movement in a list.
 */
#include "app/reviewwindow.h"
#include "app/qtdialogs.h"

#include "app/reviewtakes.h"
#include "app/signalview.h"
#include "session/takedrawing.h"
#include "session/texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace orvanti {

ReviewWindow::ReviewWindow(const QString& folder, QString pictureDir, QWidget* parent, Dialogs* dialogs,
                           BackgroundWriter::WriteFile write, Examiner examiner)
    : QWidget(parent, Qt::Window)
{
    if (!dialogs)
        ownDialogs_ = std::make_unique<QtDialogs>(this);
    session_ = std::make_unique<ReviewSession>(dialogs ? *dialogs : *ownDialogs_, std::move(pictureDir), std::move(write),
                                               examiner);
    // The order from here on matters: the take model needs the session, the top row asks the
    // session for its role, and connectEntries() needs the selection model that setModel() creates
    // in makeTakePane().
    takes_ = new ReviewTakes(*session_, this);
    const QSettings settings;
    QLayout* top = makeTopRow(settings);
    QLayout* head = makeTakePane();
    QLayout* buttons = makeButtonRow(settings);
    layOut(top, head, buttons);
    connectEntries();
    connectSession();
    // The score keys act wherever the focus is, but in the entries.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The saved name and auto-advance went into the widgets before the connections existed, so
    // they are passed to the session by hand, without being written to the settings again.
    // openFolder() comes last, when its signals have slots to arrive at.
    session_->setExaminer(examiner_->text());
    session_->setAutoAdvance(autoAdvance_->isChecked());
    showPlayState();
    session_->openFolder(folder);
}

ReviewWindow::~ReviewWindow()
{
    // QWidget's destructor, after this one has destroyed the session, takes
    // the focus from an entry, which then reports its editing finished.
    for (QLineEdit* entry : {examiner_, answer_, note_})
        entry->disconnect(this);
    session_->disconnect(this);
    // takes_ reads the session through a reference and, like the list, is deleted only by the base
    // class's destructor. The list lets go of it before the session is destroyed, so no late
    // repaint asks a session that is gone.
    takeList_->setModel(nullptr);
    session_.reset();
}

// Used both to read the name in makeTopRow() and to write it when editing ends, so a name is found
// again under the role it was saved for.
QString ReviewWindow::examinerKey() const
{
    return session_->role() == Examiner::second ? QStringLiteral("review/secondExaminer")
                                                : QStringLiteral("review/examiner");
}

// The study picker, the examiner, the progress, the TextGrid button, the
// status and the notice line.
QLayout* ReviewWindow::makeTopRow(const QSettings& settings)
{
    auto* top = new QHBoxLayout;
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("study_picker"));
    picker_->setAccessibleName(texts::review::pickerName());
    picker_->setFocusPolicy(Qt::ClickFocus);
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(picker_);
    const bool second = session_->role() == Examiner::second;
    // A second examiner's window says so in the window itself, not only in
    // a title a desktop may not show.
    if (second) {
        auto* role = new QLabel(texts::review::secondExaminer(), this);
        role->setObjectName(QStringLiteral("examiner_role"));
        role->setStyleSheet(QStringLiteral("QLabel { color: white; background: #6a3d9a; padding: 2px 6px; font-weight: bold; }"));
        top->addWidget(role);
    }
    top->addWidget(new QLabel(texts::review::examinerLabel(), this));
    examiner_ = new QLineEdit(this);
    examiner_->setObjectName(QStringLiteral("examiner_entry"));
    examiner_->setAccessibleName(texts::review::examinerName());
    // Each role keeps its own name: a second examiner never starts under
    // the first's, nor renames the first's window.
    examiner_->setText(settings.value(examinerKey()).toString());
    top->addWidget(examiner_);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("review_progress"));
    progress_->setTextFormat(Qt::PlainText);
    top->addWidget(progress_);
    textGrids_ = new QPushButton(texts::review::writeTextGrids(), this);
    textGrids_->setObjectName(QStringLiteral("textgrid_button"));
    if (second) {
        textGrids_->setEnabled(false);
        textGrids_->setToolTip(texts::review::secondWritesNoTextGrids());
    }
    top->addWidget(textGrids_);
    status_ = new QLabel(texts::review::reading(), this);
    status_->setObjectName(QStringLiteral("review_status"));
    status_->setTextFormat(Qt::PlainText);
    // A long path or reason wraps within the window, never widens it.
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(status_, 1);
    // Made here but placed by layOut(), on a line of its own below this row; hidden until
    // noticeChanged brings a text.
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("review_notice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    notice_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    notice_->hide();
    return top;
}

// The take list, and the selected take's picture, details and signal.
QLayout* ReviewWindow::makeTakePane()
{
    takeList_ = new QListView(this);
    takeList_->setObjectName(QStringLiteral("take_list"));
    takeList_->setMinimumWidth(340);
    takeList_->setModel(takes_);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("take_picture"));
    picture_->setFixedSize(takePictureSize);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setWordWrap(true);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("take_info"));
    info_->setTextFormat(Qt::PlainText);
    auto* head = new QHBoxLayout;
    head->addWidget(picture_);
    head->addWidget(info_, 1);

    // The view reports through callbacks, not signals. A click hands over its x together with the
    // width and the span in milliseconds, so the session needn't ask the view for them. layOut()
    // places the view; the returned layout holds just the picture and the details.
    signalView_ = new SignalView(this);
    signalView_->clicked = [this](double x, int width, double startMs, double endMs) {
        session_->click(x, width, startMs, endMs);
    };
    signalView_->zoomed = [this](int steps) { session_->zoom(steps); };
    signalView_->resized = [this] { session_->drawSpectrum(signalView_->plot().width()); };
    return head;
}

// The play buttons, the auto-advance, the answer and the note.
QLayout* ReviewWindow::makeButtonRow(const QSettings& settings)
{
    auto* buttons = new QHBoxLayout;
    playAll_ = new QPushButton(texts::review::playAll(), this);
    playAll_->setObjectName(QStringLiteral("play_all_button"));
    playOnset_ = new QPushButton(texts::review::playSpeech(), this);
    playOnset_->setObjectName(QStringLiteral("play_onset_button"));
    playReason_ = new QLabel(this);
    playReason_->setObjectName(QStringLiteral("play_reason"));
    autoAdvance_ = new QCheckBox(texts::review::autoAdvance(), this);
    autoAdvance_->setObjectName(QStringLiteral("auto_advance"));
    // Off when nothing is saved yet. Set before connectEntries(), so that loading it doesn't write
    // it back.
    autoAdvance_->setChecked(settings.value(QStringLiteral("review/autoAdvance"), false).toBool());
    buttons->addWidget(playAll_);
    buttons->addWidget(playOnset_);
    buttons->addWidget(playReason_);
    buttons->addWidget(autoAdvance_);
    buttons->addWidget(new QLabel(texts::review::answerLabel(), this));
    answer_ = new QLineEdit(this);
    answer_->setObjectName(QStringLiteral("answer_entry"));
    answer_->setAccessibleName(texts::review::answerName());
    buttons->addWidget(answer_, 1);
    buttons->addWidget(new QLabel(texts::review::noteLabel(), this));
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("note_entry"));
    note_->setAccessibleName(texts::review::noteName());
    buttons->addWidget(note_, 1);
    // Clicking them leaves the focus where scoring is.
    for (QWidget* w : std::initializer_list<QWidget*>{playAll_, playOnset_, textGrids_, autoAdvance_})
        w->setFocusPolicy(Qt::NoFocus);
    return buttons;
}

// Stretch 1 gives the spare width to the right side and, within it, the spare height to the signal
// view. The outermost layout has the window as parent and adopts those nested in it.
void ReviewWindow::layOut(QLayout* top, QLayout* head, QLayout* buttons)
{
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(signalView_, 1);
    right->addLayout(buttons);
    auto* keys = new QLabel(texts::review::keys(), this);
    keys->setWordWrap(true);
    right->addWidget(keys);

    auto* body = new QHBoxLayout;
    body->addWidget(takeList_);
    body->addLayout(right, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(notice_);
    all->addLayout(body, 1);
}

void ReviewWindow::connectEntries()
{
    // Sent for a change of row by the user or by code; settingRow_ is true while setListRow()
    // follows the session, so only changes begun in the window reach select().
    connect(takeList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!settingRow_)
                    session_->select(current.row());
            });
    // Each change reaches the session at once and removes the border that examinerWanted drew; the
    // settings are written when editing ends.
    connect(examiner_, &QLineEdit::textChanged, this, [this](const QString& name) {
        examiner_->setStyleSheet(QString());
        session_->setExaminer(name);
    });
    connect(examiner_, &QLineEdit::editingFinished, this, [this] {
        QSettings().setValue(examinerKey(), examiner_->text().trimmed());
        session_->examinerEntered();
    });
    // Only the selected take's line changes.
    connect(note_, &QLineEdit::editingFinished, this, [this] { session_->setNote(note_->text()); });
    // editingFinished comes on Enter or loss of focus, not from setText(), so takeSelected() and
    // showTake() can fill the entries without the text going back to the session as an edit.
    connect(answer_, &QLineEdit::editingFinished, this, [this] { session_->setAnswer(answer_->text()); });
    connect(autoAdvance_, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(QStringLiteral("review/autoAdvance"), on);
        session_->setAutoAdvance(on);
    });
    connect(playAll_, &QPushButton::clicked, this, [this] { session_->play(false); });
    connect(playOnset_, &QPushButton::clicked, this, [this] { session_->play(true); });
    connect(textGrids_, &QPushButton::clicked, this, [this] { session_->writeTextGrids(); });
    // Unlike currentIndexChanged, activated is sent for the user's choice alone, so setting the
    // index in listStudy() picks nothing. The line's data is the folder's path, empty for the
    // prompt line.
    connect(picker_, &QComboBox::activated, this,
            [this](int index) { session_->pick(picker_->itemData(index).toString()); });
}

void ReviewWindow::connectSession()
{
    ReviewSession* s = session_.get();
    connect(s, &ReviewSession::folderChanged, this, [this] { folderChanged(); });
    connect(s, &ReviewSession::itemsChanged, this, [this] { itemsChanged(); });
    connect(s, &ReviewSession::folderShown, this, [this] { takeList_->setFocus(); });
    connect(s, &ReviewSession::selected, this, [this](int row) { takeSelected(row); });
    connect(s, &ReviewSession::takeChanged, this, [this](int row) { showTake(row); });
    connect(s, &ReviewSession::pictureShown, this, [this](const QImage& p, const QString& text) { showPicture(p, text); });
    connect(s, &ReviewSession::signalDrawn, this, [this] { signalView_->setSignal(session_->takeSignal()); });
    connect(s, &ReviewSession::spectrumDrawn, signalView_, &SignalView::setSpectrum);
    connect(s, &ReviewSession::playStateChanged, this, [this] { showPlayState(); });
    connect(s, &ReviewSession::noticeChanged, this, [this](const QString& text) {
        notice_->setText(text);
        notice_->setVisible(!text.isEmpty());
    });
    // Read-only rather than disabled, so the text can still be selected and copied.
    connect(s, &ReviewSession::editableChanged, this, [this](bool editable) {
        note_->setReadOnly(!editable);
        answer_->setReadOnly(!editable);
    });
    connect(s, &ReviewSession::examinerWanted, this,
            [this] { examiner_->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d08000; }")); });
    connect(s, &ReviewSession::progressChanged, this, [this](int scored, int total) { showProgress(scored, total); });
    connect(s, &ReviewSession::statusChanged, status_, &QLabel::setText);
    connect(s, &ReviewSession::studyListed, this,
            [this](const QList<PickedFolder>& folders, const QString& open, bool pick) { listStudy(folders, open, pick); });
    connect(s, &ReviewSession::textGridsBusy, this, [this](bool busy) { textGrids_->setEnabled(!busy); });
    // close() goes through closeEvent(), so askToClose() is asked here too and has to agree for
    // the window to go.
    connect(s, &ReviewSession::closeNow, this, [this] { close(); });
}

// Takes away what was shown of the former folder. The title has the path in the platform's form:
// on Windows C:/data/p01 reads C:\data\p01.
void ReviewWindow::folderChanged()
{
    signalView_->setSignal(nullptr);
    picture_->clear();
    info_->clear();
    note_->clear();
    progress_->clear();
    takes_->refresh();
    setWindowTitle(texts::review::title(QDir::toNativeSeparators(session_->folder()),
                                        session_->role() == Examiner::second));
}

void ReviewWindow::itemsChanged()
{
    // The refresh comes first: index() is invalid for a row beyond the count takes_ holds, and a
    // reset drops the current row, which is then set again from the model.
    takes_->refresh();
    if (const ReviewModel* model = session_->model())
        setListRow(model->selected());
}

void ReviewWindow::setListRow(int row)
{
    settingRow_ = true;
    takeList_->setCurrentIndex(takes_->index(row));
    settingRow_ = false;
}

// The session must have a model when it sends selected. Note and answer are replaced even if one
// has the focus, unlike in showTake(), since the text there belongs to the take just left. Signal
// and picture stay empty until signalDrawn and pictureShown.
void ReviewWindow::takeSelected(int row)
{
    const ReviewModel* model = session_->model();
    setListRow(row);
    signalView_->setSignal(nullptr);
    picture_->clear();
    note_->setText(model->mark(row) ? model->mark(row)->note : QString());
    answer_->setText(model->answer(row));
}

// The details of the selected take, its marks on the drawing, and its line.
void ReviewWindow::showTake(int row)
{
    const ReviewModel* model = session_->model();
    // Comes before the test below, since a take that isn't selected can change too; its line is
    // then all there is to update.
    takes_->rowChanged(row);
    if (!model || row != model->selected())
        return;
    info_->setText(texts::review::takeInfo(*model, row));
    const ScoreMark* mark = model->mark(row);
    // An undo may have changed the note; one being typed stays. A correct
    // score fills the answer; the examiner's typing is left alone.
    if (!note_->hasFocus())
        note_->setText(mark ? mark->note : QString());
    if (!answer_->hasFocus())
        answer_->setText(model->answer(row));
    const TakeSignal* signal = session_->takeSignal();
    signalView_->setMarks(model->onsetMs(row), model->onsetChecked(row), model->speechEndMs(row),
                          model->shownSpanMs(signal ? signal->lengthMs : 0));
    session_->drawSpectrum(signalView_->plot().width());
}

void ReviewWindow::showPicture(const QImage& picture, const QString& text)
{
    // A QLabel holds a picture or a text, so either call replaces what the other set.
    if (!picture.isNull())
        picture_->setPixmap(QPixmap::fromImage(picture));
    else
        picture_->setText(text);
}

void ReviewWindow::showProgress(int scored, int total)
{
    // The open folder's line in the picker counts as the model does.
    const int open = picker_->findData(QFileInfo(session_->folder()).absoluteFilePath());
    // findData() looks for the path stored by listStudy() and gives -1 for a folder not listed.
    // The line is rebuilt from the bare label under UserRole + 1, as the shown text already
    // contains the old counts.
    if (open >= 0)
        picker_->setItemText(open, texts::review::pickerLine(picker_->itemData(open, Qt::UserRole + 1).toString(), scored, total));
    progress_->setText(texts::review::progress(scored, total));
    // Green once all is scored: 40 of 40 is, 39 of 40 isn't, nor is an empty folder's 0 of 0.
    progress_->setStyleSheet(scored == total && total > 0 ? QStringLiteral("QLabel { color: #206020; }") : QString());
}

void ReviewWindow::showPlayState()
{
    for (QPushButton* button : {playAll_, playOnset_}) {
        button->setEnabled(session_->canPlay());
        button->setToolTip(session_->playReason());
    }
    playReason_->setText(session_->playReason());
}

void ReviewWindow::listStudy(const QList<PickedFolder>& folders, const QString& open, bool pick)
{
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    int current = -1;
    for (const PickedFolder& f : folders) {
        picker_->addItem(texts::review::pickerLine(f.label, f.scored, f.total), f.path);
        picker_->setItemData(picker_->count() - 1, f.label, Qt::UserRole + 1);
        if (f.path == open)
            current = picker_->count() - 1;
    }
    // The open folder isn't listed: three folders then make four lines, the prompt at 0 and the
    // folders at 1 to 3.
    if (current < 0) {
        picker_->insertItem(0, texts::review::pickerChoose(), QString());
        current = 0;
    }
    picker_->setCurrentIndex(current);
    // The count includes the prompt: one folder that isn't open makes two lines and opens the
    // popup, one that is open makes a single line and doesn't.
    if (pick && picker_->count() > 1 && isVisible())
        picker_->showPopup();
}

// Ignoring the event keeps the window open; the session can still close it later with closeNow.
void ReviewWindow::closeEvent(QCloseEvent* event)
{
    if (session_->askToClose())
        event->accept();
    else
        event->ignore();
}

// Gets the keys that reach the window itself, as the filter sits on its child widgets; what the
// session doesn't take goes to QWidget.
void ReviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (session_->key(event->key(), static_cast<int>(event->modifiers())))
        return;
    QWidget::keyPressEvent(event);
}

// Returning true swallows the key; the base class's false lets the widget have it. The exceptions
// are tested first, the entries, the picker's popup and the arrows, and what is left is offered to
// the session.
bool ReviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == note_ || watched == examiner_ || watched == answer_) {
        // Typing goes into the field; Esc goes back to scoring (what was
        // typed is kept, as on leaving the field any other way).
        if (key->key() == Qt::Key_Escape) {
            takeList_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The list keeps ↑/↓ and the picker its popup's keys; the rest is
    // scoring, wherever the focus is.
    if (watched == picker_->view() || (watched == picker_ && picker_->view()->isVisible()))
        return QWidget::eventFilter(watched, event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        if (watched != takeList_ && model()) {
            // Moves the list for a widget that isn't the list, with settingRow_ unset, so the
            // session selects the take. Without a current row row() is -1 and Down goes to 0; Up
            // from row 0 gives -1 and moves nothing, yet the key is still swallowed.
            const int row = takeList_->currentIndex().row() + (key->key() == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < model()->count())
                takeList_->setCurrentIndex(takes_->index(row));
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (session_->key(key->key(), static_cast<int>(key->modifiers())))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace orvanti
