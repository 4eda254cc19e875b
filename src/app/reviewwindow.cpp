#include "app/reviewwindow.h"

#include "app/texts.h"
#include "stimuli/picture.h"
#include "study/textgrid.h"

#include "storage/atomicfile.h"

#include <QCloseEvent>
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
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace orvanti {

namespace {

constexpr int signalWidth = 900; // pixel columns the waveform is computed for
constexpr QSize pictureSize(160, 160);

// What the worker gives for the selected take: its signal, the spectrogram
// as a picture (bin 0 at the bottom, darker for more power, over the
// loudest 70 dB), and the item's picture, small.
struct TakeDrawing {
    Result<TakeSignal> signal = Result<TakeSignal>::fail(QString());
    FileStamp file; // the file read; not `exists` when it changed while read
    QImage spectrum;
    QImage picture;
};

QImage spectrumImage(const Spectrogram& s, int width)
{
    if (s.columns <= 0 || s.bins <= 0 || width <= 0)
        return {};
    const float top = *std::max_element(s.db.cbegin(), s.db.cend());
    const float range = 70.0f;
    QImage image(width, s.bins, QImage::Format_Grayscale8);
    for (int x = 0; x < width; ++x) {
        const int column = std::min(s.columns - 1, x * s.columns / width);
        for (int bin = 0; bin < s.bins; ++bin) {
            const float level = std::clamp((s.at(column, bin) - (top - range)) / range, 0.0f, 1.0f);
            image.scanLine(s.bins - 1 - bin)[x] = static_cast<uchar>(255 - std::lround(level * 255.0f));
        }
    }
    return image;
}

QString ms(std::optional<double> value)
{
    return value ? QStringLiteral("%1 ms").arg(*value, 0, 'f', 1) : QStringLiteral(u"—");
}

} // namespace

// The waveform above the spectrogram, the time axis below them, the onset
// (red; dashed while it is the voice key's) and the end of speech (blue).
// A click sets the onset.
class SignalView final : public QWidget {
public:
    explicit SignalView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signal_view"));
        setMinimumSize(600, 320);
        setFocusPolicy(Qt::ClickFocus);
    }

    void setSignal(const TakeSignal* signal, const QImage& spectrum)
    {
        signal_ = signal;
        spectrum_ = spectrum;
        update();
    }
    void setMarks(std::optional<double> onsetMs, bool checked, std::optional<double> endMs)
    {
        onsetMs_ = onsetMs;
        checked_ = checked;
        endMs_ = endMs;
        update();
    }
    std::function<void(double x, int width)> clicked;

    // The drawing's area, left of which nothing is drawn.
    QRect plot() const { return rect().adjusted(4, 4, -4, -axisHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QRect area = plot();
        if (!signal_ || signal_->lengthMs <= 0)
            return;
        const QRect wave(area.left(), area.top(), area.width(), area.height() * 2 / 5);
        const QRect spec(area.left(), wave.bottom() + 4, area.width(), area.bottom() - wave.bottom() - 4);
        // Waveform: one vertical line per pixel column from its lowest to
        // its highest sample.
        p.setPen(QColor(0x20, 0x40, 0x80));
        const auto& columns = signal_->waveform;
        const double mid = wave.center().y();
        const double half = wave.height() / 2.0;
        for (int x = 0; x < wave.width() && !columns.empty(); ++x) {
            const auto& c = columns[static_cast<std::size_t>(x) * columns.size() / static_cast<std::size_t>(wave.width())];
            p.drawLine(QPointF(wave.left() + x, mid - c.max / 32768.0 * half),
                       QPointF(wave.left() + x, mid - c.min / 32768.0 * half));
        }
        if (!spectrum_.isNull())
            p.drawImage(spec, spectrum_);
        // The time axis in ms.
        p.setPen(Qt::black);
        const double length = signal_->lengthMs;
        const double step = length > 4000 ? 1000 : length > 1000 ? 250 : 100;
        for (double t = 0; t <= length; t += step) {
            const int x = area.left() + static_cast<int>(std::lround(t / length * area.width()));
            p.drawLine(x, area.bottom() + 1, x, area.bottom() + 5);
            // Centred under its tick, but kept inside the view at both ends.
            QRect label(x - 40, area.bottom() + 6, 80, axisHeight - 8);
            label.moveLeft(std::clamp(label.left(), 0, width() - label.width()));
            const int align = label.center().x() == x ? Qt::AlignHCenter : x < width() / 2 ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(label, align | Qt::AlignTop, QString::number(t, 'f', 0));
        }
        const auto line = [&](std::optional<double> at, QColor colour, Qt::PenStyle style) {
            if (!at)
                return;
            const double x = area.left() + *at / length * area.width();
            p.setPen(QPen(colour, 2, style));
            p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        };
        line(endMs_, QColor(0x20, 0x60, 0xd0), Qt::SolidLine);
        line(onsetMs_, QColor(0xd0, 0x20, 0x20), checked_ ? Qt::SolidLine : Qt::DashLine);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QRect area = plot();
        if (event->button() == Qt::LeftButton && clicked && area.contains(event->position().toPoint()))
            clicked(event->position().x() - area.left(), area.width());
    }

private:
    static constexpr int axisHeight = 28;
    const TakeSignal* signal_ = nullptr;
    QImage spectrum_;
    std::optional<double> onsetMs_;
    bool checked_ = false;
    std::optional<double> endMs_;
};

ReviewWindow::ReviewWindow(const QString& folder, QString pictureDir, QWidget* parent, Dialogs* dialogs,
                           BackgroundWriter::WriteFile write, Examiner examiner)
    : QWidget(parent, Qt::Window), folder_(folder), pictureDir_(std::move(pictureDir)), whose_(examiner),
      write_(std::move(write))
{
    if (!dialogs)
        ownDialogs_ = std::make_unique<QtDialogs>();
    dialogs_ = dialogs ? dialogs : ownDialogs_.get();
    setWindowTitle(whose_ == Examiner::second ? QStringLiteral(u"檢視與評分（第二評分者）：%1").arg(folder)
                                              : QStringLiteral(u"檢視與評分：%1").arg(folder));
    writes_->open(&writesWaker_);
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

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral(u"評分者："), this));
    examiner_ = new QLineEdit(this);
    examiner_->setObjectName(QStringLiteral("examiner_entry"));
    examiner_->setAccessibleName(QStringLiteral(u"評分者"));
    top->addWidget(examiner_);
    textGrids_ = new QPushButton(QStringLiteral(u"寫出 TextGrid"), this);
    textGrids_->setObjectName(QStringLiteral("textgrid_button"));
    if (whose_ == Examiner::second) {
        textGrids_->setEnabled(false);
        textGrids_->setToolTip(QStringLiteral(u"TextGrid 帶有第一評分者的評分，第二評分者不寫出。"));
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

    takeList_ = new QListWidget(this);
    takeList_->setObjectName(QStringLiteral("take_list"));
    takeList_->setMinimumWidth(300);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("take_picture"));
    picture_->setFixedSize(pictureSize);
    picture_->setAlignment(Qt::AlignCenter);
    info_ = new QLabel(this);
    info_->setObjectName(QStringLiteral("take_info"));
    info_->setTextFormat(Qt::PlainText);
    auto* head = new QHBoxLayout;
    head->addWidget(picture_);
    head->addWidget(info_, 1);

    signalView_ = new SignalView(this);
    signalView_->clicked = [this](double x, int width) {
        if (!model_ || !signal_)
            return;
        if (model_->setOnsetAtPixel(x, width, 0, signal_->lengthMs))
            refreshTake();
        else
            explainRefusal();
    };

    auto* buttons = new QHBoxLayout;
    playAll_ = new QPushButton(QStringLiteral(u"播放全部"), this);
    playAll_->setObjectName(QStringLiteral("play_all_button"));
    playOnset_ = new QPushButton(QStringLiteral(u"從起點播放"), this);
    playOnset_->setObjectName(QStringLiteral("play_onset_button"));
    playReason_ = new QLabel(this);
    playReason_->setObjectName(QStringLiteral("play_reason"));
    buttons->addWidget(playAll_);
    buttons->addWidget(playOnset_);
    buttons->addWidget(playReason_);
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

    auto* right = new QVBoxLayout;
    right->addLayout(head);
    right->addWidget(signalView_, 1);
    right->addLayout(buttons);
    auto* keys = new QLabel(QStringLiteral(u"按鍵：數字鍵評分，←/→ 移動起點 1 ms（加 Shift 為 10 ms），"
                                           u"Enter 到下一個未評分的錄音；在圖上點一下設定起點。"),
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

    connect(takeList_, &QListWidget::currentRowChanged, this, [this](int row) { selectRow(row); });
    connect(examiner_, &QLineEdit::textChanged, this, [this](const QString& name) {
        if (model_)
            model_->setExaminer(name.trimmed());
    });
    connect(examiner_, &QLineEdit::editingFinished, this, [this] { refreshLock(); });
    connect(note_, &QLineEdit::editingFinished, this, [this] {
        // Only the selected take's line changes.
        if (!model_)
            return;
        if (model_->setNote(note_->text()))
            refreshTake();
        else if (model_->refusal() != ReviewModel::Refusal::none)
            explainRefusal();
    });
    connect(answer_, &QLineEdit::editingFinished, this, [this] {
        if (!model_)
            return;
        if (model_->setAnswer(answer_->text()))
            refreshTake();
        else if (model_->refusal() != ReviewModel::Refusal::none)
            explainRefusal();
    });
    connect(playAll_, &QPushButton::clicked, this, [this] { play(false); });
    connect(playOnset_, &QPushButton::clicked, this, [this] { play(true); });
    connect(textGrids_, &QPushButton::clicked, this, [this] { writeTextGrids(); });
    // The score keys act wherever the focus is, but in the entries.
    takeList_->installEventFilter(this);
    signalView_->installEventFilter(this);

    audioWatcher_ = engine_->watch([this](const AudioActivity& activity) { showAudioActivity(activity); });
    showAudioActivity(engine_->activity());

    const QString who = systemUserName();
    worker_->run<Result<ReviewFolder>>([folder, who, examiner] { return openReviewFolder(folder, who, examiner); },
                                      [this](Result<ReviewFolder> read) { folderRead(std::move(read)); });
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
    // Takes still queued for drawing are skipped; the folder's read, when
    // still under way, is waited for.
    *wanted_ = -1;
    worker_.reset();
    // The writer finishes what is pending; its reports are taken in before
    // the mailbox closes, so that a failure of the last write is told.
    writer_.reset();
    writes_->drain();
    writes_->close();
    if (model_ && !model_->closable())
        rescueUnsaved();
}

void ReviewWindow::folderRead(Result<ReviewFolder> read)
{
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
    status_->setText(QStringLiteral(u"%1 個錄音").arg(model_->count()));
    note_->setReadOnly(model_->readOnly().has_value());
    answer_->setReadOnly(model_->readOnly().has_value());
    showNotice();
    if (model_->lock())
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
    takeList_->setCurrentRow(current >= 0 ? current : model_->selected());
}

void ReviewWindow::describeRow(QListWidgetItem* item, int i) const
{
    const TakeEntry& take = model_->take(i);
    const bool open = take.missing || !model_->scored(i) || model_->reRecorded(i);
    const QString state = take.missing ? QStringLiteral(u"檔案不見")
        : model_->reRecorded(i)        ? QStringLiteral(u"評分後重錄")
        : !model_->scored(i)           ? QStringLiteral(u"未評分")
                                       : model_->mark(i)->score;
    item->setText(QStringLiteral(u"%1. 題號 %2　%3　［%4］　起點 %5%6")
                      .arg(take.position)
                      .arg(take.itemno, take.caption, state, ms(model_->onsetMs(i)),
                           model_->unsaved(i) ? QStringLiteral(u"　（未儲存）") : QString()));
    QFont font = item->font();
    font.setBold(open);
    item->setFont(font);
}

void ReviewWindow::selectRow(int row)
{
    if (!model_ || row < 0 || !model_->select(row))
        return;
    signal_.reset();
    signalShown_ = false;
    signalView_->setSignal(nullptr, {});
    picture_->clear();
    note_->setText(model_->mark(row) ? model_->mark(row)->note : QString());
    answer_->setText(model_->answer(row));
    refreshTake();
    const TakeEntry& take = model_->take(row);
    if (take.missing) {
        info_->setText(info_->text() + QStringLiteral(u"\n檔案不見：%1").arg(take.file));
        return;
    }
    const QString path = folder_ + u'/' + take.file;
    const QString picture = take.picname.isEmpty() ? QString() : pictureDir_ + take.picname;
    *wanted_ = row;
    worker_->run<std::shared_ptr<TakeDrawing>>(
        [path, picture, row, wanted = wanted_] {
            auto drawing = std::make_shared<TakeDrawing>();
            if (*wanted != row)
                return drawing; // passed over, as when ↓ is held through the list
            const FileStamp before = fileStamp(path);
            drawing->signal = readTakeSignal(path, signalWidth);
            if (fileStamp(path) == before)
                drawing->file = before;
            if (drawing->signal)
                drawing->spectrum = spectrumImage(drawing->signal.value().spectrogram, signalWidth);
            if (!picture.isEmpty())
                if (auto image = loadPicture(picture, pictureSize, PictureFit::keepAspect))
                    drawing->picture = std::move(image).value();
            return drawing;
        },
        [this, row](std::shared_ptr<TakeDrawing> drawing) {
            if (!model_ || row != model_->selected())
                return; // another take was selected meanwhile
            if (!drawing->picture.isNull())
                picture_->setPixmap(QPixmap::fromImage(drawing->picture));
            if (!drawing->signal) {
                std::cerr << "review: " << drawing->signal.error().toStdString() << std::endl;
                status_->setText(QStringLiteral(u"無法讀取錄音：%1").arg(texts::reason(drawing->signal.reason())));
                return;
            }
            signal_ = std::move(drawing->signal).value();
            model_->takeShown(row, drawing->file, signal_->lengthMs);
            if (model_->selectedChangedUnderView())
                rescanSoon(); // the file changed while it was read
            signalView_->setSignal(&*signal_, drawing->spectrum);
            signalShown_ = true;
            refreshTake();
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
    info_->setText(QStringLiteral(u"題號 %1　%2\n評分：%3\n起點：%4（%5）\n命名潛伏期：%6\n反應長度：%7")
                       .arg(take.itemno, take.caption, score, ms(model_->onsetMs(i)),
                            model_->onsetChecked(i) ? QStringLiteral(u"已確認") : QStringLiteral(u"自動"),
                            ms(model_->latencyMs(i)), ms(model_->durationMs(i))));
    signalView_->setMarks(model_->onsetMs(i), model_->onsetChecked(i), model_->speechEndMs(i));
    // A correct score fills the answer; the examiner's typing is left alone.
    if (!answer_->hasFocus())
        answer_->setText(model_->answer(i));
    // The list's line of this take.
    if (QListWidgetItem* item = takeList_->item(i)) {
        const QSignalBlocker blocker(takeList_);
        describeRow(item, i);
    }
}

bool ReviewWindow::handleKey(int key, int modifiers)
{
    if (!model_)
        return false;
    const int before = model_->selected();
    if (!model_->key(key, modifiers)) {
        if (model_->refusal() == ReviewModel::Refusal::none)
            return false;
        explainRefusal();
        return true;
    }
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
    // The list would take ←/→, Enter and the digits for itself.
    if (event->type() == QEvent::KeyPress && (watched == takeList_ || watched == signalView_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down
            && handleKey(key->key(), static_cast<int>(key->modifiers())))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReviewWindow::play(bool fromOnset)
{
    if (!model_ || !signal_ || playing_)
        return;
    Take take;
    take.rate = signal_->rate;
    take.channels = 1;
    long long first = 0;
    if (fromOnset) {
        if (const auto onset = model_->onsetMs(model_->selected()))
            first = std::clamp(static_cast<long long>(std::llround(*onset * take.rate / 1000.0)), 0LL,
                               static_cast<long long>(signal_->frames.size()));
    }
    take.samples.assign(signal_->frames.begin() + first, signal_->frames.end());
    if (take.samples.empty())
        return;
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
    const QString folder = folder_;
    const SpeechEnds ends = [this] {
        SpeechEnds out;
        for (int i = 0; i < model_->count(); ++i)
            if (const auto end = model_->speechEndMs(i))
                out.insert(model_->take(i).itemno, *end);
        return out;
    }();
    textGrids_->setEnabled(false);
    status_->setText(QStringLiteral(u"寫出 TextGrid 中…"));
    // After the scores written so far: the TextGrids carry the scores.
    BackgroundWriter* writer = writer_.get();
    worker_->run<Result<TextGridsWritten>>(
        [folder, ends, writer]() -> Result<TextGridsWritten> {
            // Without the latest scores on disk the TextGrids would carry older ones.
            if (Status scores = writer->waitIdle(); !scores)
                return Result<TextGridsWritten>::fail(scores.reason());
            return orvanti::writeTextGrids(folder, ends);
        },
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
    if (!status) {
        status_->setText(QStringLiteral(u"評分未儲存：%1").arg(texts::reason(status.reason())));
        // Later failures while the box is open are shown in the notice.
        if (asking_ || model_->writesPending())
            return;
        if (askAboutFailure()) {
            if (closing_ && model_->closable())
                close();
        } else if (closing_) {
            closeLosingMarks();
        }
        return;
    }
    if (closing_ && model_->closable())
        close();
}

bool ReviewWindow::askAboutFailure()
{
    if (!model_ || !model_->saveFailure())
        return true;
    asking_ = true;
    const QString message = QStringLiteral(u"評分無法寫入「%1」：\n%2\n\n有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？")
                                .arg(QDir::toNativeSeparators(model_->scoresPath()), texts::reason(*model_->saveFailure()))
                                .arg(model_->unsavedCount());
    const Dialogs::SaveAnswer answer = dialogs_->askAboutFailedSave(this, QStringLiteral(u"評分未儲存"), message);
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
    const QString path = dialogs_->saveFile(this, suggested, QStringLiteral("CSV (*.csv)"));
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
                                 if (asking_)
                                     return;
                                 if (askAboutFailure()) {
                                     if (closing_ && model_->closable())
                                         close();
                                 } else if (closing_) {
                                     closeLosingMarks();
                                 }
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
    if (dialogs_->askYesNo(this, QStringLiteral(u"評分未儲存"),
                           QStringLiteral(u"有 %1 筆評分尚未儲存，關閉後會遺失。仍要關閉嗎？").arg(model_->unsavedCount()))) {
        closeAnyway_ = true;
        close();
    }
}

void ReviewWindow::closeTimedOut()
{
    if (!closing_ || !model_ || !model_->writesPending())
        return;
    closing_ = false;
    if (dialogs_->askYesNo(this, QStringLiteral(u"評分寫入中"),
                           QStringLiteral(u"評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；"
                                          u"若寫入失敗，評分會另存一份並在標準錯誤輸出註明位置。")
                               .arg(QDir::toNativeSeparators(model_->scoresPath()))
                               .arg(std::chrono::seconds(closeWait).count()))) {
        closeAnyway_ = true;
        close();
    }
}

void ReviewWindow::rescueUnsaved()
{
    const QString name = QStringLiteral("scores-unsaved-%1.csv")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QByteArray bytes = model_->scoresBytes();
    for (const QString& dir : {folder_, QStandardPaths::writableLocation(QStandardPaths::TempLocation)}) {
        const QString path = QDir(dir).filePath(name);
        if (Status saved = writeFileAtomic(path, bytes); saved) {
            std::cerr << "review: " << model_->unsavedCount() << " marks could not be written to "
                      << model_->scoresPath().toStdString() << "; they were saved to " << path.toStdString()
                      << std::endl;
            return;
        } else {
            std::cerr << "review: " << saved.error().toStdString() << std::endl;
        }
    }
    std::cerr << "review: " << model_->unsavedCount() << " marks could not be written anywhere and are lost" << std::endl;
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
    worker_->run<Result<TakesNow>>([folder, before] { return readTakesNow(folder, before); },
                                   [this](Result<TakesNow> now) { takesRead(std::move(now)); });
}

void ReviewWindow::takesRead(Result<TakesNow> now)
{
    rescanning_ = false;
    // A journal rewritten whole (renamed over) is a new file to watch.
    const QString journal = folder_ + QStringLiteral("/journal.csv");
    if (watcher_ && !watcher_->files().contains(journal) && QFileInfo::exists(journal))
        watcher_->addPath(journal);
    if (!now) {
        std::cerr << "review: " << now.error().toStdString() << std::endl;
        status_->setText(QStringLiteral(u"無法重新讀取錄音：%1").arg(texts::reason(now.reason())));
    } else if (const ReviewModel::Changes changes = model_->takesChanged(std::move(now).value()); !changes.items.isEmpty()) {
        status_->setText(QStringLiteral(u"錄音有變更（題號 %1），已顯示目前的錄音。").arg(changes.items.join(u'、')));
        refreshList();
        if (changes.selectedChanged && model_->selected() >= 0) {
            takeList_->setCurrentRow(model_->selected());
            selectRow(model_->selected());
        }
    }
    if (rescanAgain_) {
        rescanAgain_ = false;
        rescan();
    }
}

void ReviewWindow::refreshLock()
{
    if (!model_ || !model_->lock())
        return;
    const QString who = examiner_->text().trimmed();
    worker_->run<Status>([lock = model_->lock(), who] { return lock->refresh(who); },
                         [this](Status refreshed) {
                             if (refreshed || !model_)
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
