#include "app/reviewwindow.h"
#include "app/qtdialogs.h"

#include "app/signalview.h"
#include "app/takedrawing.h"
#include "study/reviewdrawing.h"

#include "session/texts.h"
#include "study/textgrid.h"

#include "storage/atomicfile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QAbstractItemView>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace orvanti {

namespace {

QString ms(std::optional<double> value)
{
    return value ? QStringLiteral("%1 ms").arg(*value, 0, 'f', 1) : QStringLiteral(u"—");
}

} // namespace

ReviewWindow::ReviewWindow(const QString& folder, QString pictureDir, QWidget* parent, Dialogs* dialogs,
                           BackgroundWriter::WriteFile write, Examiner examiner)
    : QWidget(parent, Qt::Window), givenPictureDir_(std::move(pictureDir)), whose_(examiner), write_(std::move(write))
{
    if (!dialogs)
        ownDialogs_ = std::make_unique<QtDialogs>(this);
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
    writes_->open(&writesWaker_);
    makeTimers();
    const QSettings settings;
    QLayout* top = makeTopRow(settings);
    QLayout* head = makeTakePane();
    QLayout* buttons = makeButtonRow(settings);
    layOut(top, head, buttons);
    connectEntries();
    // The score keys act wherever the focus is, but in the entries.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    audioWatcher_ = engine_->watch([this](const AudioActivity& activity) { showAudioActivity(activity); });
    showAudioActivity(engine_->activity());

    openFolder(folder);
}

void ReviewWindow::makeTimers()
{
    rescanTimer_ = new QTimer(this);
    rescanTimer_->setSingleShot(true);
    rescanTimer_->setInterval(150); // a save renames the take, then appends its row
    connect(rescanTimer_, &QTimer::timeout, this, [this] { rescan(); });
    closeTimer_ = new QTimer(this);
    closeTimer_->setSingleShot(true);
    closeTimer_->setInterval(std::chrono::milliseconds(closeWait));
    connect(closeTimer_, &QTimer::timeout, this, [this] { closeTimedOut(); });
    lockTimer_ = new QTimer(this);
    lockTimer_->setInterval(std::chrono::milliseconds(refreshEvery));
    connect(lockTimer_, &QTimer::timeout, this, [this] { refreshLock(); });
}

QString ReviewWindow::examinerKey() const
{
    return whose_ == Examiner::second ? QStringLiteral("review/secondExaminer") : QStringLiteral("review/examiner");
}

// The study picker, the examiner, the progress, the TextGrid button, the
// status and the notice line.
QLayout* ReviewWindow::makeTopRow(const QSettings& settings)
{
    auto* top = new QHBoxLayout;
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("study_picker"));
    picker_->setAccessibleName(QStringLiteral(u"參與者與場次"));
    picker_->setFocusPolicy(Qt::ClickFocus);
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    top->addWidget(picker_);
    // A second examiner's window says so in the window itself, not only in
    // a title a desktop may not show.
    if (whose_ == Examiner::second) {
        auto* role = new QLabel(QStringLiteral(u"第二評分者"), this);
        role->setObjectName(QStringLiteral("examiner_role"));
        role->setStyleSheet(QStringLiteral("QLabel { color: white; background: #6a3d9a; padding: 2px 6px; font-weight: bold; }"));
        top->addWidget(role);
    }
    top->addWidget(new QLabel(QStringLiteral(u"評分者："), this));
    examiner_ = new QLineEdit(this);
    examiner_->setObjectName(QStringLiteral("examiner_entry"));
    examiner_->setAccessibleName(QStringLiteral(u"評分者"));
    // Each role keeps its own name: a second examiner never starts under
    // the first's, nor renames the first's window.
    examiner_->setText(settings.value(examinerKey()).toString());
    top->addWidget(examiner_);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("review_progress"));
    progress_->setTextFormat(Qt::PlainText);
    top->addWidget(progress_);
    textGrids_ = new QPushButton(QStringLiteral(u"寫出 TextGrid"), this);
    textGrids_->setObjectName(QStringLiteral("textgrid_button"));
    if (whose_ == Examiner::second) {
        textGrids_->setEnabled(false);
        textGrids_->setToolTip(QStringLiteral(u"第二評分者不寫出 TextGrid。"));
    }
    top->addWidget(textGrids_);
    status_ = new QLabel(QStringLiteral(u"讀取中…"), this);
    status_->setObjectName(QStringLiteral("review_status"));
    status_->setTextFormat(Qt::PlainText);
    // A long path or reason wraps within the window, never widens it.
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(status_, 1);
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
    takeList_ = new QListWidget(this);
    takeList_->setObjectName(QStringLiteral("take_list"));
    takeList_->setMinimumWidth(340);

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

    signalView_ = new SignalView(this);
    signalView_->clicked = [this](double x, int width, double startMs, double endMs) {
        if (!model_ || !signal_)
            return;
        if (model_->setOnsetAtPixel(x, width, startMs, endMs))
            refreshTake();
        else
            explainRefusal();
        askForExaminer();
    };
    signalView_->zoomed = [this](int steps) {
        if (model_ && model_->zoomBy(steps))
            refreshTake();
    };
    signalView_->resized = [this] { drawSpectrum(); };
    return head;
}

// The play buttons, the auto-advance, the answer and the note.
QLayout* ReviewWindow::makeButtonRow(const QSettings& settings)
{
    auto* buttons = new QHBoxLayout;
    playAll_ = new QPushButton(QStringLiteral(u"播放全部（空白鍵）"), this);
    playAll_->setObjectName(QStringLiteral("play_all_button"));
    playOnset_ = new QPushButton(QStringLiteral(u"從起點播放到語音結束（Shift+空白鍵）"), this);
    playOnset_->setObjectName(QStringLiteral("play_onset_button"));
    playReason_ = new QLabel(this);
    playReason_->setObjectName(QStringLiteral("play_reason"));
    autoAdvance_ = new QCheckBox(QStringLiteral(u"評分後跳到下一個未評分"), this);
    autoAdvance_->setObjectName(QStringLiteral("auto_advance"));
    autoAdvance_->setChecked(settings.value(QStringLiteral("review/autoAdvance"), false).toBool());
    buttons->addWidget(playAll_);
    buttons->addWidget(playOnset_);
    buttons->addWidget(playReason_);
    buttons->addWidget(autoAdvance_);
    buttons->addWidget(new QLabel(QStringLiteral(u"回答："), this));
    answer_ = new QLineEdit(this);
    answer_->setObjectName(QStringLiteral("answer_entry"));
    answer_->setAccessibleName(QStringLiteral(u"回答"));
    buttons->addWidget(answer_, 1);
    buttons->addWidget(new QLabel(QStringLiteral(u"備註："), this));
    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("note_entry"));
    note_->setAccessibleName(QStringLiteral(u"備註"));
    buttons->addWidget(note_, 1);
    // Clicking them leaves the focus where scoring is.
    for (QWidget* w : std::initializer_list<QWidget*>{playAll_, playOnset_, textGrids_, autoAdvance_})
        w->setFocusPolicy(Qt::NoFocus);
    return buttons;
}

void ReviewWindow::layOut(QLayout* top, QLayout* head, QLayout* buttons)
{
    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(signalView_, 1);
    right->addLayout(buttons);
    auto* keys = new QLabel(QStringLiteral(u"按鍵：數字鍵評分，Delete 清除評分，空白鍵播放（Shift+空白鍵從起點播放到語音結束），"
                                           u"←/→ 移動起點 1 ms（加 Shift 為 10 ms），R 起點回到自動偵測，Ctrl+Z 復原，"
                                           u"+/− 或 Ctrl+滾輪 縮放，Enter 到下一個未評分的錄音，F5 重新讀取，"
                                           u"Esc 離開備註與評分者欄；沒有自動起點的錄音請在圖上點一下設定起點。"),
                            this);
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
    connect(takeList_, &QListWidget::currentRowChanged, this, [this](int row) { selectRow(row); });
    connect(examiner_, &QLineEdit::textChanged, this, [this](const QString& name) {
        examiner_->setStyleSheet(QString());
        if (model_)
            model_->setExaminer(name.trimmed());
    });
    connect(examiner_, &QLineEdit::editingFinished, this, [this] {
        QSettings().setValue(examinerKey(), examiner_->text().trimmed());
        refreshLock();
    });
    connect(note_, &QLineEdit::editingFinished, this, [this] {
        // Only the selected take's line changes.
        if (!model_)
            return;
        if (model_->setNote(note_->text()))
            refreshTake();
        else if (model_->refusal() != ReviewModel::Refusal::none)
            explainRefusal();
        askForExaminer();
    });
    connect(autoAdvance_, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(QStringLiteral("review/autoAdvance"), on);
        if (model_)
            model_->setAutoAdvance(on);
    });
    connect(playAll_, &QPushButton::clicked, this, [this] {
        if (model_)
            if (const auto span = model_->playSpan(false))
                play(*span);
    });
    connect(playOnset_, &QPushButton::clicked, this, [this] {
        if (model_)
            if (const auto span = model_->playSpan(true))
                play(*span);
    });
    connect(answer_, &QLineEdit::editingFinished, this, [this] {
        if (!model_)
            return;
        if (model_->setAnswer(answer_->text()))
            refreshTake();
        else if (model_->refusal() != ReviewModel::Refusal::none)
            explainRefusal();
    });
    connect(textGrids_, &QPushButton::clicked, this, [this] { writeTextGrids(); });
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        const QString chosen = picker_->itemData(index).toString();
        if (!chosen.isEmpty() && chosen != folder_)
            openFolder(chosen);
    });
}

ReviewWindow::~ReviewWindow()
{
    destroying_ = true;
    // QWidget's destructor, after this one has destroyed the model, takes
    // the focus from an entry, which then reports its editing finished.
    for (QLineEdit* entry : {examiner_, answer_, note_})
        entry->disconnect(this);
    // The playback stops within a block; the engine closes its stream.
    engine_->unwatch(audioWatcher_);
    if (playing_)
        engine_->forget(playing_);
    // The folder's read, a drawing and the TextGrids stop at their next
    // take; the wait is bounded.
    if (!worker_->close(Executor::Pending::cancel, std::chrono::seconds(2)))
        std::cerr << "review: a background read was still running when the window closed" << std::endl;
    worker_.reset();
    // The writer finishes what is pending; its reports are taken in before
    // the mailbox closes, so that a failure of the last write is told.
    writer_.reset();
    writes_->drain();
    writes_->close();
    if (model_ && !model_->closable() && !rescued_)
        (void)rescueUnsaved(folder_, model_->scoresBytes(), model_->unsavedCount(), model_->scoresPath());
}

void ReviewWindow::openFolder(const QString& folder)
{
    if (model_ && !model_->closable()) {
        // Another folder only once this one's marks are on disk.
        status_->setText(QStringLiteral(u"評分尚未寫入完成，請稍候再換資料夾。"));
        listStudy(false);
        return;
    }
    ++opening_;
    // What belongs to the folder open goes: its lock with the model, its
    // watcher, its drawing.
    lockTimer_->stop();
    delete watcher_;
    watcher_ = nullptr;
    reading_.cancel();
    drawing_.cancel();
    textGridsWaiting_ = false;
    signal_.reset();
    signalShown_ = false;
    spectrum_.cancel();
    spectrumWidth_ = 0;
    signalView_->setSignal(nullptr);
    picture_->clear();
    info_->clear();
    note_->clear();
    model_.reset();
    writer_.reset(); // nothing pending: closable
    {
        const QSignalBlocker blocker(takeList_);
        takeList_->clear();
    }
    if (folder != folder_)
        sighting_ = {};
    watchingLock_ = false;
    folder_ = folder;
    setWindowTitle(whose_ == Examiner::second
                       ? QStringLiteral(u"檢視與評分（第二評分者）：%1").arg(QDir::toNativeSeparators(folder))
                       : QStringLiteral(u"檢視與評分：%1").arg(QDir::toNativeSeparators(folder)));
    status_->setText(QStringLiteral(u"讀取中…"));
    showProgress();
    const QString found = pictureFolderOf(folder);
    const QString given = QDir(givenPictureDir_).absolutePath();
    pictureDir_ = !found.isEmpty() ? found : QFileInfo(given).isDir() ? given : QString();
    const QString who = systemUserName();
    const quint64 opening = opening_;
    struct Opened {
        bool onlyParticipants = false;
        Result<ReviewFolder> read = Result<ReviewFolder>::fail(QString());
        LockSighting seen;
    };
    const Examiner whose = whose_;
    reading_ = worker_->run<std::shared_ptr<Opened>>(
        [folder, who, whose, seen = sighting_](const CancelToken& cancel) {
            auto opened = std::make_shared<Opened>();
            opened->seen = seen;
            opened->onlyParticipants = holdsOnlyParticipants(folder);
            if (!opened->onlyParticipants)
                opened->read = openReviewFolder(folder, who, whose, cancel, &opened->seen);
            return opened;
        },
        [this, opening](std::shared_ptr<Opened> opened) {
            if (opening != opening_)
                return;
            sighting_ = opened->seen;
            if (opened->onlyParticipants) {
                status_->setText(QStringLiteral(u"這個資料夾裡是參與者的資料夾：請在左上方選擇參與者與場次。"));
                listStudy(true);
                return;
            }
            folderRead(opening, std::move(opened->read));
        });
    listStudy(false);
}

void ReviewWindow::listStudy(bool pick)
{
    const QString root = studyRootOf(folder_);
    worker_->run<Result<QList<PickedFolder>>>([root, whose = whose_] { return studyFolders(root, whose); },
                                            [this, pick](Result<QList<PickedFolder>> folders) {
                                                studyListed(std::move(folders), pick);
                                            });
}

void ReviewWindow::studyListed(Result<QList<PickedFolder>> folders, bool pick)
{
    if (!folders) {
        std::cerr << "review: " << folders.error().toStdString() << std::endl;
        return;
    }
    const QString open = QFileInfo(folder_).absoluteFilePath();
    const QSignalBlocker blocker(picker_);
    picker_->clear();
    int current = -1;
    for (const PickedFolder& f : folders.value()) {
        picker_->addItem(QStringLiteral(u"%1　已評分 %2/%3").arg(f.label).arg(f.scored).arg(f.total), f.path);
        picker_->setItemData(picker_->count() - 1, f.label, Qt::UserRole + 1);
        if (f.path == open)
            current = picker_->count() - 1;
    }
    if (current < 0) {
        picker_->insertItem(0, QStringLiteral(u"（選擇參與者與場次）"), QString());
        current = 0;
    }
    picker_->setCurrentIndex(current);
    if (pick && picker_->count() > 1 && isVisible())
        picker_->showPopup();
}

void ReviewWindow::reload()
{
    reloadAsked_ = true;
    status_->setText(QStringLiteral(u"重新讀取中…"));
    rescan();
    listStudy(false);
}

void ReviewWindow::showProgress()
{
    if (!model_) {
        progress_->clear();
        return;
    }
    const int scored = model_->scoredCount(), total = model_->scorableCount();
    // The open folder's line in the picker counts as the model does.
    const int open = picker_->findData(QFileInfo(folder_).absoluteFilePath());
    if (open >= 0)
        picker_->setItemText(open, QStringLiteral(u"%1　已評分 %2/%3")
                                       .arg(picker_->itemData(open, Qt::UserRole + 1).toString())
                                       .arg(scored)
                                       .arg(total));
    progress_->setText(scored == total && total > 0 ? QStringLiteral(u"已評分 %1/%2　全部評分完成").arg(scored).arg(total)
                                                    : QStringLiteral(u"已評分 %1/%2").arg(scored).arg(total));
    progress_->setStyleSheet(scored == total && total > 0 ? QStringLiteral("QLabel { color: #206020; }") : QString());
}

void ReviewWindow::askForExaminer()
{
    if (!model_ || !model_->takeExaminerRequest())
        return;
    // Once, without taking the focus from scoring.
    status_->setText(QStringLiteral(u"請在「評分者」填入您的姓名：之後的評分會記下是誰評的（之前的評分沒有姓名）。"));
    examiner_->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #d08000; }"));
}

void ReviewWindow::folderRead(quint64 opening, Result<ReviewFolder> read)
{
    if (opening != opening_)
        return;
    if (!read) {
        std::cerr << "review: " << read.error().toStdString() << std::endl;
        status_->setText(QStringLiteral(u"無法讀取：%1").arg(texts::reason(read.reason())));
        return;
    }
    for (const QString& note : read.value().notes)
        std::cerr << "review: " << note.toStdString() << std::endl;
    auto box = writes_;
    writer_ = std::make_unique<BackgroundWriter>(
        [box, this](const QString&, const Status& status, quint64 generation) {
            box->post([this, status, generation] { writeReported(generation, status); });
        },
        write_);
    BackgroundWriter* writer = writer_.get();
    model_ = std::make_unique<ReviewModel>(std::move(read).value(),
                                           [writer](const QString& path, const QByteArray& bytes, quint64 generation) {
                                               writer->submit(path, bytes, generation);
                                           });
    model_->setExaminer(examiner_->text().trimmed());
    model_->setAutoAdvance(autoAdvance_->isChecked());
    status_->setText(pictureDir_.isEmpty()
                         ? QStringLiteral(u"%1 個錄音。找不到圖片：測驗資料夾裡沒有 pic/ 資料夾。").arg(model_->count())
                         : QStringLiteral(u"%1 個錄音").arg(model_->count()));
    note_->setReadOnly(model_->readOnly().has_value());
    answer_->setReadOnly(model_->readOnly().has_value());
    showNotice();
    showProgress();
    // Held by another window: looked at again, and opened afresh once free.
    watchingLock_ = !model_->lock() && model_->readOnly() && model_->readOnly()->kind == ReasonKind::heldByOther;
    if (model_->lock() || watchingLock_)
        lockTimer_->start();
    // Takes saved, saved again or deleted while the window is open.
    watcher_ = new QFileSystemWatcher(this);
    watcher_->addPath(folder_);
    if (QFileInfo::exists(folder_ + QStringLiteral("/journal.csv")))
        watcher_->addPath(folder_ + QStringLiteral("/journal.csv"));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { rescanSoon(); });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { rescanSoon(); });
    refreshList();
    // The list's row is set without its signal: the first take is drawn here.
    if (model_->count() > 0) {
        takeList_->setCurrentRow(0);
        selectRow(0);
    }
    takeList_->setFocus();
}

void ReviewWindow::refreshList()
{
    if (!model_)
        return;
    const QSignalBlocker blocker(takeList_);
    const int current = takeList_->currentRow();
    takeList_->clear();
    for (int i = 0; i < model_->count(); ++i) {
        auto* item = new QListWidgetItem(takeList_);
        describeRow(item, i);
    }
    takeList_->setCurrentRow(current >= 0 && current < model_->count() ? current : model_->selected());
    showProgress();
}

void ReviewWindow::describeRow(QListWidgetItem* item, int i) const
{
    const TakeEntry& take = model_->take(i);
    const bool open = take.missing || !model_->scored(i) || model_->reRecorded(i);
    const QString state = take.missing ? QStringLiteral(u"檔案不見")
        : model_->reRecorded(i)        ? QStringLiteral(u"評分後重錄")
        : !model_->scored(i)           ? QStringLiteral(u"未評分")
                                       : model_->mark(i)->score;
    const ReviewModel::Flags flags = model_->flags(i);
    QStringList marks;
    if (flags.note)
        marks << QStringLiteral(u"備註");
    if (flags.retake)
        marks << QStringLiteral(u"重錄");
    if (flags.speechAtStart)
        marks << QStringLiteral(u"開頭有語音");
    if (flags.silent)
        marks << QStringLiteral(u"無聲");
    item->setText(QStringLiteral(u"%1. 題號 %2　%3　［%4］　起點 %5%6%7")
                      .arg(take.position)
                      .arg(take.itemno, take.caption, state, ms(model_->onsetMs(i)),
                           marks.isEmpty() ? QString() : QStringLiteral(u"　⚑ ") + marks.join(u'、'),
                           model_->unsaved(i) ? QStringLiteral(u"　（未儲存）") : QString()));
    QFont font = item->font();
    font.setBold(open);
    item->setFont(font);
    item->setForeground(take.missing ? QColor(0x90, 0x90, 0x90) : QColor(Qt::black));
}

void ReviewWindow::selectRow(int row)
{
    if (!model_ || row < 0 || !model_->select(row))
        return;
    signal_.reset();
    signalShown_ = false;
    spectrum_.cancel();
    spectrumWidth_ = 0;
    signalView_->setSignal(nullptr);
    picture_->clear();
    note_->setText(model_->mark(row) ? model_->mark(row)->note : QString());
    answer_->setText(model_->answer(row));
    refreshTake();
    const TakeEntry& take = model_->take(row);
    if (take.missing) {
        info_->setText(info_->text() + QStringLiteral(u"\n檔案不見：%1（不能評分或設定起點）").arg(take.file));
        return;
    }
    const QString path = folder_ + u'/' + take.file;
    const QString picture = take.picname.isEmpty() || pictureDir_.isEmpty() ? QString() : pictureDir_ + u'/' + take.picname;
    const quint64 opening = opening_;
    // A drawing not started for the take before is passed over, as when ↓
    // is held through the list.
    drawing_.cancel();
    drawing_ = worker_->run<std::shared_ptr<TakeDrawing>>(
        [path, picture] { return drawTake(path, picture); },
        [this, row, opening, picname = take.picname](std::shared_ptr<TakeDrawing> drawing) {
            if (opening != opening_ || !model_ || row != model_->selected())
                return; // another take (or folder) was selected meanwhile
            if (!drawing->picture.isNull())
                picture_->setPixmap(QPixmap::fromImage(drawing->picture));
            else if (drawing->pictureMissing || (pictureDir_.isEmpty() && !picname.isEmpty()))
                picture_->setText(QStringLiteral(u"找不到圖片\n%1").arg(picname));
            if (!drawing->signal) {
                std::cerr << "review: " << drawing->signal.error().toStdString() << std::endl;
                status_->setText(QStringLiteral(u"無法讀取錄音：%1").arg(texts::reason(drawing->signal.reason())));
                return;
            }
            signal_ = std::make_shared<const TakeSignal>(std::move(drawing->signal).value());
            model_->takeShown(row, drawing->file, signal_->lengthMs);
            if (model_->selectedChangedUnderView())
                rescanSoon(); // the file changed while it was read
            signalView_->setSignal(signal_.get());
            signalShown_ = true;
            refreshTake();
        });
}

void ReviewWindow::drawSpectrum()
{
    if (!model_ || !signal_)
        return;
    const std::pair<double, double> span = model_->shownSpanMs(signal_->lengthMs);
    const int width = signalView_->plot().width();
    if (width < 1 || (span == spectrumSpan_ && width == spectrumWidth_))
        return;
    spectrumSpan_ = span;
    spectrumWidth_ = width;
    spectrum_.cancel();
    spectrum_ = worker_->run<Result<QImage>>(
        [signal = signal_, span, width] {
            return spectrumView(signal->frames, signal->rate, span.first, span.second, width);
        },
        [this, signal = signal_, span](Result<QImage> image) {
            if (signal != signal_)
                return; // another take is shown meanwhile
            if (!image)
                std::cerr << "review: " << image.error().toStdString() << std::endl;
            signalView_->setSpectrum(std::move(image), span);
        });
}

void ReviewWindow::refreshTake()
{
    if (!model_ || model_->selected() < 0)
        return;
    const int i = model_->selected();
    const TakeEntry& take = model_->take(i);
    const ScoreMark* mark = model_->mark(i);
    QString score = model_->scored(i) && !model_->reRecorded(i) ? mark->score : QStringLiteral(u"未評分");
    if (model_->reRecorded(i))
        score += QStringLiteral(u"（評分後重錄）");
    info_->setText(QStringLiteral(u"題號 %1　%2\n評分：%3\n起點：%4（%5）\n命名潛伏期：%6\n反應長度：%7\n評分者：%8")
                       .arg(take.itemno, take.caption, score, ms(model_->onsetMs(i)),
                            model_->onsetChecked(i) ? QStringLiteral(u"已確認") : QStringLiteral(u"自動"),
                            ms(model_->latencyMs(i)), ms(model_->durationMs(i)),
                            mark && !mark->checkedBy.isEmpty() ? mark->checkedBy : QStringLiteral(u"—")));
    if (take.missing)
        info_->setText(info_->text() + QStringLiteral(u"\n檔案不見：%1（不能評分或設定起點）").arg(take.file));
    // An undo may have changed the note; one being typed stays.
    if (!note_->hasFocus())
        note_->setText(mark ? mark->note : QString());
    signalView_->setMarks(model_->onsetMs(i), model_->onsetChecked(i), model_->speechEndMs(i),
                          model_->shownSpanMs(signal_ ? signal_->lengthMs : 0));
    drawSpectrum();
    // A correct score fills the answer; the examiner's typing is left alone.
    if (!answer_->hasFocus())
        answer_->setText(model_->answer(i));
    // The list's line of this take.
    if (QListWidgetItem* item = takeList_->item(i)) {
        const QSignalBlocker blocker(takeList_);
        describeRow(item, i);
    }
    showProgress();
}

bool ReviewWindow::handleKey(int key, int modifiers)
{
    if (!model_)
        return false;
    if (key == Qt::Key_F5) {
        reload();
        return true;
    }
    const int before = model_->selected();
    const bool taken = model_->key(key, modifiers);
    askForExaminer();
    if (!taken) {
        if (model_->refusal() == ReviewModel::Refusal::none)
            return false;
        explainRefusal();
        return true;
    }
    if (const auto span = model_->takePlayRequest())
        play(*span);
    if (model_->selected() != before)
        takeList_->setCurrentRow(model_->selected());
    else
        refreshTake();
    return true;
}

void ReviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event->key(), static_cast<int>(event->modifiers())))
        return;
    QWidget::keyPressEvent(event);
}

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
        if (watched != takeList_ && model_) {
            const int row = takeList_->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < model_->count())
                takeList_->setCurrentRow(row);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (handleKey(key->key(), static_cast<int>(key->modifiers())))
        return true;
    return QWidget::eventFilter(watched, event);
}

void ReviewWindow::play(const ReviewModel::PlaySpan& span)
{
    if (!model_ || !signal_ || playing_)
        return;
    Take take;
    take.rate = signal_->rate;
    take.channels = 1;
    const auto frameAt = [&](double ms) {
        return std::clamp(static_cast<long long>(std::llround(ms * take.rate / 1000.0)), 0LL,
                          static_cast<long long>(signal_->frames.size()));
    };
    const long long first = frameAt(span.fromMs);
    const long long last = span.toMs ? frameAt(*span.toMs) : static_cast<long long>(signal_->frames.size());
    if (last <= first)
        return;
    take.samples.assign(signal_->frames.begin() + first, signal_->frames.begin() + last);
    PlaybackHandlers handlers;
    handlers.finished = [this](Result<Playback> played) {
        playing_ = 0;
        if (!played) {
            std::cerr << "review: " << played.error().toStdString() << std::endl;
            status_->setText(QStringLiteral(u"無法播放：%1").arg(texts::reason(played.reason())));
        } else if (played.value().stopped) {
            status_->setText(QStringLiteral(u"播放已停止：主視窗開始錄音。"));
        }
        showAudioActivity(engine_->activity());
    };
    playing_ = engine_->startPlayback(std::move(take), std::move(handlers));
    showAudioActivity(engine_->activity());
}

void ReviewWindow::showAudioActivity(const AudioActivity& activity)
{
    QString reason;
    if (activity.kind != AudioActivity::Kind::idle && activity.id != playing_) {
        switch (activity.kind) {
        case AudioActivity::Kind::capture:
            reason = QStringLiteral(u"主視窗正在錄音，錄完才能播放。");
            break;
        case AudioActivity::Kind::playback:
            reason = QStringLiteral(u"主視窗正在播放（聽聽看），播完才能播放。");
            break;
        case AudioActivity::Kind::meter:
        case AudioActivity::Kind::idle:
            reason = QStringLiteral(u"正在設定錄音裝置，關閉設定後才能播放。");
            break;
        }
    }
    const bool canPlay = reason.isEmpty() && !playing_;
    for (QPushButton* button : {playAll_, playOnset_}) {
        button->setEnabled(canPlay);
        button->setToolTip(reason);
    }
    playReason_->setText(reason);
}

void ReviewWindow::writeTextGrids()
{
    if (!model_)
        return;
    textGrids_->setEnabled(false);
    status_->setText(QStringLiteral(u"寫出 TextGrid 中…"));
    // The TextGrids carry the scores: they are written after the marks
    // given so far are on disk.
    if (model_->writesPending()) {
        textGridsWaiting_ = true;
        return;
    }
    textGridsWaiting_ = false;
    if (const auto failure = model_->saveFailure()) {
        textGrids_->setEnabled(true);
        status_->setText(QStringLiteral(u"無法寫出 TextGrid：%1").arg(texts::reason(*failure)));
        return;
    }
    const QString folder = folder_;
    const SpeechEnds ends = [this] {
        SpeechEnds out;
        for (int i = 0; i < model_->count(); ++i)
            if (const auto end = model_->speechEndMs(i))
                out.insert(model_->take(i).itemno, *end);
        return out;
    }();
    worker_->run<Result<TextGridsWritten>>(
        [folder, ends](const CancelToken& cancel) { return orvanti::writeTextGrids(folder, ends, cancel); },
        [this](Result<TextGridsWritten> written) {
            textGrids_->setEnabled(true);
            if (!written) {
                std::cerr << "review: " << written.error().toStdString() << std::endl;
                status_->setText(QStringLiteral(u"無法寫出 TextGrid：%1").arg(texts::reason(written.reason())));
                return;
            }
            const QList<Reason>& problems = written.value().problems;
            for (const Reason& problem : problems)
                std::cerr << "review: " << problem.english.toStdString() << std::endl;
            status_->setText(problems.isEmpty()
                                 ? QStringLiteral(u"已寫出 %1 個 TextGrid").arg(written.value().written)
                                 : QStringLiteral(u"已寫出 %1 個 TextGrid，%2 個無法寫出：%3")
                                       .arg(written.value().written)
                                       .arg(problems.size())
                                       .arg(texts::reason(problems.front())));
        });
}


void ReviewWindow::explainRefusal()
{
    if (!model_)
        return;
    switch (model_->refusal()) {
    case ReviewModel::Refusal::readOnly:
        status_->setText(QStringLiteral(u"唯讀，評分不會寫入：%1").arg(texts::reason(*model_->readOnly())));
        break;
    case ReviewModel::Refusal::takeChanged:
        status_->setText(QStringLiteral(u"這個錄音剛在磁碟上變更（重錄或刪除），請等畫面顯示目前的錄音後再評分。"));
        break;
    case ReviewModel::Refusal::missing:
        status_->setText(QStringLiteral(u"這個錄音的檔案不見了，不能評分或設定起點。"));
        break;
    case ReviewModel::Refusal::noOnset:
        status_->setText(QStringLiteral(u"這個錄音沒有自動起點：請在圖上點一下設定起點，之後才能用方向鍵微調。"));
        break;
    case ReviewModel::Refusal::none:
        break;
    }
}

void ReviewWindow::showNotice()
{
    if (!model_)
        return;
    QString text;
    if (const auto& why = model_->readOnly())
        text = QStringLiteral(u"唯讀：%1").arg(texts::reason(*why));
    else if (const auto& failed = model_->saveFailure())
        text = QStringLiteral(u"%1 筆評分未儲存。無法寫入「%2」：%3")
                   .arg(model_->unsavedCount())
                   .arg(QDir::toNativeSeparators(model_->scoresPath()), texts::reason(*failed));
    else if (model_->unsavedCount() > 0 && !model_->writesPending())
        text = QStringLiteral(u"%1 筆評分只另存到其他檔案，%2 尚未更新。")
                   .arg(model_->unsavedCount())
                   .arg(QFileInfo(model_->scoresPath()).fileName());
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

void ReviewWindow::writeReported(quint64 generation, const Status& status)
{
    if (!model_)
        return;
    model_->writeReported(generation, status);
    if (!status)
        std::cerr << "review: " << status.error().toStdString() << std::endl;
    if (destroying_)
        return;
    refreshList();
    refreshTake();
    showNotice();
    if (textGridsWaiting_ && !model_->writesPending())
        writeTextGrids();
    if (!status) {
        status_->setText(QStringLiteral(u"評分未儲存：%1").arg(texts::reason(status.reason())));
        // Later failures while the box is open are shown in the notice.
        if (asking_ || model_->writesPending())
            return;
        askThenGoOn();
        return;
    }
    if (closing_ && model_->closable())
        close();
}

void ReviewWindow::askThenGoOn()
{
    if (askAboutFailure()) {
        if (closing_ && model_->closable())
            close();
    } else if (closing_) {
        closeLosingMarks();
    }
}

bool ReviewWindow::askAboutFailure()
{
    if (!model_ || !model_->saveFailure())
        return true;
    asking_ = true;
    const QString message = QStringLiteral(u"評分無法寫入「%1」：\n%2\n\n有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？")
                                .arg(QDir::toNativeSeparators(model_->scoresPath()), texts::reason(*model_->saveFailure()))
                                .arg(model_->unsavedCount());
    const Dialogs::SaveAnswer answer = dialogs_->askAboutFailedSave(QStringLiteral(u"評分未儲存"), message);
    asking_ = false;
    switch (answer) {
    case Dialogs::SaveAnswer::retry:
        status_->setText(QStringLiteral(u"再試一次寫入評分…"));
        return model_->retrySave();
    case Dialogs::SaveAnswer::saveElsewhere:
        return saveElsewhere();
    case Dialogs::SaveAnswer::cancel:
        break;
    }
    return false;
}

bool ReviewWindow::saveElsewhere()
{
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("scores-%1.csv")
                                                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString path = dialogs_->saveFile(suggested, QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty())
        return false;
    const QByteArray bytes = model_->scoresBytes();
    const quint64 generation = model_->generation();
    status_->setText(QStringLiteral(u"評分另存中…"));
    worker_->run<Status>([path, bytes] { return writeFileAtomic(path, bytes); },
                         [this, path, generation](Status saved) {
                             if (!model_)
                                 return;
                             if (!saved) {
                                 std::cerr << "review: " << saved.error().toStdString() << std::endl;
                                 status_->setText(QStringLiteral(u"無法另存評分：%1").arg(texts::reason(saved.reason())));
                                 if (!asking_)
                                     askThenGoOn();
                                 return;
                             }
                             model_->savedElsewhere(generation);
                             status_->setText(QStringLiteral(u"評分已另存到「%1」。").arg(QDir::toNativeSeparators(path)));
                             refreshList();
                             showNotice();
                             if (closing_ && model_->closable())
                                 close();
                         });
    return true;
}

void ReviewWindow::closeEvent(QCloseEvent* event)
{
    if (closeAnyway_ && model_ && !model_->closable() && !model_->writesPending() && !rescued_) {
        // The marks are kept elsewhere first, and the examiner told where.
        event->ignore();
        closeKeepingMarks();
        return;
    }
    if (!model_ || model_->closable() || closeAnyway_) {
        event->accept();
        return;
    }
    event->ignore();
    if (model_->writesPending()) {
        // Closed once the writer reports them written.
        closing_ = true;
        status_->setText(QStringLiteral(u"等待評分寫入完成…"));
        closeTimer_->start();
        return;
    }
    closing_ = true;
    if (askAboutFailure())
        return; // closed when written
    closeLosingMarks();
}

void ReviewWindow::closeLosingMarks()
{
    closing_ = false;
    if (dialogs_->askYesNo(QStringLiteral(u"評分未儲存"),
                           texts::closeKeepingUnsavedMarks(model_->unsavedCount(),
                                                           QDir::toNativeSeparators(model_->scoresPath()),
                                                           QDir::toNativeSeparators(unsavedMarksFolder())))) {
        closeAnyway_ = true;
        // Within a close event a close() does nothing: the marks are kept
        // first, and their job's end closes the window.
        if (!model_->writesPending() && !rescued_)
            closeKeepingMarks();
        else
            close();
    }
}

void ReviewWindow::closeTimedOut()
{
    if (!closing_ || !model_ || !model_->writesPending())
        return;
    closing_ = false;
    if (dialogs_->askYesNo(QStringLiteral(u"評分寫入中"),
                           QStringLiteral(u"評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；"
                                          u"若寫入失敗，評分會另存一份在同一個資料夾，若無法寫入則存到「%3」。")
                               .arg(QDir::toNativeSeparators(model_->scoresPath()))
                               .arg(std::chrono::seconds(closeWait).count())
                               .arg(QDir::toNativeSeparators(unsavedMarksFolder())))) {
        closeAnyway_ = true;
        close();
    }
}

QString ReviewWindow::unsavedMarksFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("unsaved-scores"));
}

QString ReviewWindow::rescueUnsaved(const QString& folder, const QByteArray& bytes, int count, const QString& scoresPath)
{
    const QString name = QStringLiteral("scores-unsaved-%1.csv")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString fallback = unsavedMarksFolder();
    for (const QString& dir : {folder, fallback}) {
        if (dir == fallback && !QDir().mkpath(dir)) {
            std::cerr << "review: cannot create the folder " << dir.toStdString() << std::endl;
            continue;
        }
        const QString path = QDir(dir).filePath(name);
        if (Status saved = writeFileAtomic(path, bytes); saved) {
            std::cerr << "review: " << count << " marks could not be written to " << scoresPath.toStdString()
                      << "; they were saved to " << path.toStdString() << std::endl;
            return path;
        } else {
            std::cerr << "review: " << saved.error().toStdString() << std::endl;
        }
    }
    std::cerr << "review: " << count << " marks could not be written anywhere and are lost" << std::endl;
    return {};
}

void ReviewWindow::closeKeepingMarks()
{
    if (!model_ || rescuing_)
        return;
    rescuing_ = true;
    status_->setText(QStringLiteral(u"另存未儲存的評分中…"));
    const int count = model_->unsavedCount();
    const QString scoresPath = model_->scoresPath();
    worker_->run<QString>(
        [folder = folder_, bytes = model_->scoresBytes(), count, scoresPath] {
            return rescueUnsaved(folder, bytes, count, scoresPath);
        },
        [this, count, scoresPath](QString kept) {
            rescuing_ = false;
            rescued_ = true;
            dialogs_->inform(QStringLiteral(u"評分未儲存"),
                             texts::unsavedMarksKept(count, QDir::toNativeSeparators(scoresPath),
                                                     QDir::toNativeSeparators(kept)));
            close();
        });
}

void ReviewWindow::rescanSoon()
{
    if (model_ && !destroying_)
        rescanTimer_->start();
}

void ReviewWindow::rescan()
{
    if (!model_)
        return;
    if (rescanning_) {
        rescanAgain_ = true;
        return;
    }
    rescanning_ = true;
    const QString folder = folder_;
    const QMap<QString, FileStamp> before = model_->files();
    worker_->run<Result<TakesNow>>([folder, before](const CancelToken& cancel) { return readTakesNow(folder, before, cancel); },
                                   [this, opening = opening_](Result<TakesNow> now) {
                                       if (opening != opening_) {
                                           rescanning_ = rescanAgain_ = false;
                                           return;
                                       }
                                       takesRead(std::move(now));
                                   });
}

void ReviewWindow::takesRead(Result<TakesNow> now)
{
    rescanning_ = false;
    const bool read = now.isOk();
    // A journal rewritten whole (renamed over) is a new file to watch.
    const QString journal = folder_ + QStringLiteral("/journal.csv");
    if (watcher_ && !watcher_->files().contains(journal) && QFileInfo::exists(journal))
        watcher_->addPath(journal);
    if (!now) {
        std::cerr << "review: " << now.error().toStdString() << std::endl;
        status_->setText(QStringLiteral(u"無法重新讀取錄音：%1").arg(texts::reason(now.reason())));
    } else if (const ReviewModel::Changes changes = model_->takesChanged(std::move(now).value()); !changes.items.isEmpty()) {
        reloadAsked_ = false;
        status_->setText(QStringLiteral(u"錄音有變更（題號 %1），已顯示目前的錄音。").arg(changes.items.join(u'、')));
        refreshList();
        if (changes.selectedChanged && model_->selected() >= 0) {
            takeList_->setCurrentRow(model_->selected());
            selectRow(model_->selected());
        }
    }
    if (std::exchange(reloadAsked_, false) && read)
        status_->setText(QStringLiteral(u"已重新讀取，沒有變更。"));
    if (rescanAgain_) {
        rescanAgain_ = false;
        rescan();
    }
}

void ReviewWindow::lookAtLock()
{
    if (!model_ || looking_)
        return;
    looking_ = true;
    const QString folder = folder_, who = systemUserName(), name = scoringLockFileNameOf(whose_);
    worker_->run<std::pair<bool, LockSighting>>(
        [folder, who, name, seen = sighting_]() mutable {
            auto taken = FolderLock::take(folder, who, name, &seen);
            // Released again at once: the folder is opened afresh, the
            // lock taken before it is read.
            return std::pair{taken && taken.value().lock != nullptr, seen};
        },
        [this, opening = opening_](std::pair<bool, LockSighting> looked) {
            looking_ = false;
            if (opening != opening_ || !model_ || !watchingLock_)
                return;
            sighting_ = looked.second;
            if (looked.first && model_->closable())
                openFolder(folder_);
        });
}

void ReviewWindow::refreshLock()
{
    if (watchingLock_) {
        lookAtLock();
        return;
    }
    if (!model_ || !model_->lock())
        return;
    const QString who = examiner_->text().trimmed();
    worker_->run<Status>([lock = model_->lock(), who] { return lock->refresh(who); },
                         [this, opening = opening_](Status refreshed) {
                             if (refreshed || !model_ || opening != opening_)
                                 return;
                             std::cerr << "review: " << refreshed.error().toStdString() << std::endl;
                             if (refreshed.reason().kind == ReasonKind::heldByOther) {
                                 model_->lockLost(refreshed.reason());
                                 lockTimer_->stop();
                                 note_->setReadOnly(true);
                                 answer_->setReadOnly(true);
                                 showNotice();
                             }
                         });
}

} // namespace orvanti
