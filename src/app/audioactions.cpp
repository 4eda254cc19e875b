// The two audio actions, rec and playrec: they read the window (the duration
// entry, next_button), show the busy state and the message boxes, and leave
// everything else to the headless audio library.
#include "app/mainwindow.h"

#include "app/flatbutton.h"
#include "audio/device.h"
#include "audio/duration.h"
#include "audio/itemfile.h"
#include "audio/level.h"
#include "audio/wavfile.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>

#include <cmath>
#include <iostream>

namespace orvanti {

namespace {

// While a take is captured or played, the window repaints but takes no input.
//
// Clicks and keys made meanwhile are dropped, not deferred: an examiner who
// presses "下一題" or the record button again during a take does not expect
// that press to run later, after the take, when the screen may already show
// something else. Input that reaches the application during the take is
// swallowed by an application-wide event filter; since the capture loop
// processes only non-input events, such input would otherwise still wait in
// the window system queue, so the filter stays in place until that queue has
// been emptied once more at the end. Closing the window is refused the same
// way, so that a take is never cut off.
class InputBlocker final : public QObject {
public:
    explicit InputBlocker(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~InputBlocker() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        qApp->removeEventFilter(this);
    }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            event->ignore();
            return true;
        case QEvent::Close:
            if (watched == window_) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    QWidget* window_;
};

// The busy face of one button with a countdown of whole seconds left, and
// the input block, for the length of one capture or playback.
class BusyState {
public:
    BusyState(QWidget* window, FlatButton* button, QString format)
        : blocker_(window), button_(button), format_(std::move(format))
    {
    }
    ~BusyState()
    {
        if (button_)
            button_->setBusyText(QString());
    }
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

    // Shows the countdown and lets the window repaint; user input stays queued
    // for the blocker.
    void show(double secondsLeft)
    {
        const int whole = static_cast<int>(std::ceil(secondsLeft));
        if (button_ && whole > 0 && whole != shown_) {
            button_->setBusyText(format_.arg(whole));
            shown_ = whole;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    BlockHook hook()
    {
        return [this](double secondsLeft) { show(secondsLeft); };
    }

private:
    InputBlocker blocker_;
    FlatButton* button_;
    QString format_;
    int shown_ = -1;
};

void diagnose(const char* action, const QString& message)
{
    std::cerr << action << ": " << message.toStdString() << std::endl;
}

// A text as a message box quotes it (the duration entry, an item number):
// a long one is cut after 20 characters, so that the box stays readable.
// The stderr line keeps it whole.
QString shortened(const QString& text)
{
    constexpr qsizetype shown = 20;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral(u"…");
}

const QString recTitle = QStringLiteral(u"錄音");
const QString playTitle = QStringLiteral(u"播放");

} // namespace

void MainWindow::renewAudioSession()
{
    audioRenewalPosted = false;
    // A capture reads on a thread of its own while this thread runs the
    // event loop for the countdown; PortAudio's session count is not
    // thread-safe, so the session is left alone until the action has ended
    // (the action asks for a renewal then).
    if (audioActionRunning)
        return;
    // The old session ends first: inside it a new one would only count up
    // and keep the old device list.
    audioSession.reset();
    if (auto session = PaSession::open())
        audioSession.emplace(std::move(session).value());
}

void MainWindow::renewAudioSessionLater()
{
    if (audioRenewalPosted)
        return;
    audioRenewalPosted = true;
    QTimer::singleShot(0, this, [this] { renewAudioSession(); });
}

void MainWindow::rec()
{
    const auto started = std::chrono::steady_clock::now();
    // The duration entry; an empty entry keeps the last duration.
    const DurationEntry entry = parseDuration(myentry->text());
    switch (entry.kind) {
    case DurationEntry::Kind::Empty:
        break;
    case DurationEntry::Kind::Seconds:
        st.seconds = entry.seconds;
        break;
    case DurationEntry::Kind::NotInteger:
    case DurationEntry::Kind::OutOfRange: {
        const QString problem = entry.kind == DurationEntry::Kind::NotInteger
            ? QStringLiteral(u"不是整數")
            : QStringLiteral(u"超出範圍");
        diagnose("rec", entry.diagnostic);
        dialogs.warn(this, recTitle,
                     QStringLiteral(u"錄音秒數「%1」%2，未錄音。\n請輸入 1 到 %3 的整數；目前仍為 %4 秒。")
                         .arg(shortened(myentry->text()), problem)
                         .arg(maxSeconds)
                         .arg(st.seconds));
        return;
    }
    }

    // Nothing is captured unless the take can be stored.
    if (const Status name = checkItemName(st.itemno); !name) {
        diagnose("rec", name.error());
        dialogs.warn(this, recTitle,
                     QStringLiteral(u"題號「%1」無法作為錄音檔名，未錄音。").arg(shortened(st.itemno)));
        return;
    }
    if (const Status dir = checkRecordingDir(wavpath); !dir) {
        diagnose("rec", dir.error());
        dialogs.warn(this, recTitle,
                     QStringLiteral(u"錄音目錄「%1」不存在或無法寫入，未錄音。\n請先建立此目錄。").arg(wavpath));
        return;
    }
    const QString path = recordingPath(wavpath, st.itemno);

    lastTake.reset();
    audioActionRunning = true;
    const auto renew = qScopeGuard([this] {
        audioActionRunning = false;
        renewAudioSessionLater();
    });
    Result<Capture> captured = [&] {
        BusyState busy(this, ok_button, QStringLiteral(u"錄音中\n%1"));
        busy.show(st.seconds);
        return captureTake(st.seconds, fs, busy.hook());
    }();
    if (!captured) {
        diagnose("rec", captured.error());
        dialogs.warn(this, recTitle, QStringLiteral(u"無法錄音：錄音裝置無法開啟或發生錯誤，未存檔。"));
        return;
    }
    const Capture& cap = captured.value();
    lastTake = TakeTiming{cap.streamRunning - started, cap.firstFrame - started, cap.overflows};

    // A take that cannot be written stays in memory while the examiner may
    // try again (e.g. after freeing disk space). A take that replaced its
    // file but may not be on disk yet is saved: it is the one to play back,
    // and the examiner is told.
    QString notOnDisk;
    for (;;) {
        Result<SavedTake> saved = saveWavAtomic(path, cap.take.samples, cap.take.rate);
        if (saved) {
            notOnDisk = std::move(saved).value().warning;
            break;
        }
        diagnose("rec", saved.error());
        if (!dialogs.askRetry(this, QStringLiteral(u"存檔失敗"),
                              QStringLiteral(u"錄音已完成，但無法存入「%1」。\n要再試一次存檔嗎？").arg(path))) {
            diagnose("rec", QStringLiteral("take for \"%1\" discarded after a failed save").arg(path));
            return;
        }
    }
    st.filename1 = path;
    if (!notOnDisk.isEmpty()) {
        diagnose("rec", notOnDisk);
        dialogs.warn(this, recTitle,
                     QStringLiteral(u"錄音已存入「%1」，但可能尚未完全寫入磁碟。\n若電腦此時斷電或當機，這段錄音可能遺失。")
                         .arg(path));
    }

    if (cap.overflows > 0) {
        diagnose("rec", QStringLiteral("\"%1\": %2 input overflows, frames were lost")
                            .arg(path)
                            .arg(cap.overflows));
        dialogs.warn(this, recTitle, QStringLiteral(u"錄音時有部分聲音遺失，建議重錄此題。"));
    }
    const TakeLevel level = measureTake(cap.take.samples);
    switch (judgeTake(level)) {
    case TakeVerdict::Silent:
        diagnose("rec", QStringLiteral("\"%1\" may be silent: peak %2 dBFS").arg(path).arg(level.peakDbfs, 0, 'f', 1));
        dialogs.warn(this, recTitle, QStringLiteral(u"錄音可能無聲，請檢查麥克風後重錄。"));
        break;
    case TakeVerdict::Clipped:
        diagnose("rec", QStringLiteral("\"%1\" may be clipped: %2 % of samples at full scale")
                            .arg(path)
                            .arg(level.clippedFraction * 100, 0, 'f', 1));
        dialogs.warn(this, recTitle, QStringLiteral(u"錄音音量過大，可能失真，請調低音量後重錄。"));
        break;
    case TakeVerdict::Ok:
        break;
    }
}

void MainWindow::playrec()
{
    if (st.filename1.isEmpty()) {
        diagnose("playrec", QStringLiteral("no recording has been made in this run"));
        dialogs.warn(this, playTitle, QStringLiteral(u"尚未錄音，沒有可播放的錄音。"));
        return;
    }
    Result<Take> take = readWav(st.filename1);
    if (!take) {
        diagnose("playrec", take.error());
        dialogs.warn(this, playTitle, QStringLiteral(u"無法讀取錄音檔「%1」。").arg(st.filename1));
        return;
    }

    audioActionRunning = true;
    const auto renew = qScopeGuard([this] {
        audioActionRunning = false;
        renewAudioSessionLater();
    });
    Result<Playback> played = [&] {
        BusyState busy(this, listen1_button, QStringLiteral(u"播放中\n%1"));
        busy.show(static_cast<double>(take.value().frames()) / take.value().rate);
        return playTake(take.value(), busy.hook());
    }();
    if (!played) {
        diagnose("playrec", played.error());
        dialogs.warn(this, playTitle, QStringLiteral(u"無法播放：播放裝置無法開啟或發生錯誤。"));
        return;
    }
    if (next_button && !next_button->isEnabled())
        dialogs.inform(this, QStringLiteral("The end"), QStringLiteral(u"測試完畢，請檢視錄音音檔!"));
}

} // namespace orvanti
