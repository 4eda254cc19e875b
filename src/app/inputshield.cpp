#include "app/inputshield.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <optional>

namespace orvanti {

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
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
        return true;
    default:
        return false;
    }
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The window system stamps every input event with the time it was made, in
// its own clock (X server time, Windows' tick count). The application's
// filter learns that clock's offset from the steady clock as the smallest
// difference seen between an event's arrival and its stamp (the arrival
// comes a little after the event), and after an action drops the input
// stamped before the action's end that arrives only then: a click made in
// the last moments of a take, still in the window system's queue. It
// watches the window's own QWindow, which receives the window system's input
// before any widget does; an application-wide filter would also look at
// the mailboxes' wake events, written by other threads. Qt's
// offscreen platform delivers synchronously and stamps with a clock of its
// own: there nothing is in flight, and nothing is dropped by stamp.
class LateInputFilter : public QObject {
public:
    explicit LateInputFilter(QObject* parent) : QObject(parent) {}
    // Watches `window` (once).
    void watch(QWindow* window)
    {
        if (!window || window == watched_)
            return;
        if (watched_)
            watched_->removeEventFilter(this);
        watched_ = window;
        window->installEventFilter(this);
    }

    // The action ends now: what was made before is dropped when it comes.
    void actionEnded()
    {
        if (offset_ && stampsFollowTheClock())
            dropBefore_ = static_cast<quint64>(steadyMs() - *offset_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!isInput(event->type()))
            return QObject::eventFilter(watched, event);
        auto* input = dynamic_cast<QInputEvent*>(event);
        if (!input || input->timestamp() == 0)
            return QObject::eventFilter(watched, event);
        const quint64 stamp = input->timestamp();
        const qint64 offset = steadyMs() - static_cast<qint64>(stamp);
        if (!offset_ || offset < *offset_)
            offset_ = offset;
        if (dropBefore_) {
            if (stamp < *dropBefore_) {
                event->accept();
                return true;
            }
            dropBefore_.reset(); // the first input made after the action
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool stampsFollowTheClock()
    {
        const QString platform = QGuiApplication::platformName();
        return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    }

    QPointer<QWindow> watched_;
    std::optional<qint64> offset_;      // steady ms less the window system's stamp
    std::optional<quint64> dropBefore_; // in the window system's clock
};

} // namespace

class InputShield::LateInput : public LateInputFilter {
    using LateInputFilter::LateInputFilter;
};

InputShield::InputShield(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("input_shield"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BusyCursor);
    lateInput_ = new LateInput(this);
    hide();
}

void InputShield::watchWindow() { lateInput_->watch(window()->windowHandle()); }

void InputShield::raiseShield()
{
    // The stamps are learnt from the input of the window, from the click
    // that started the action on.
    lateInput_->watch(window()->windowHandle());
    setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void InputShield::lowerShield()
{
    if (isHidden())
        return;
    lateInput_->actionEnded();
    hide();
}

bool InputShield::event(QEvent* event)
{
    if (isInput(event->type())) {
        if (event->type() == QEvent::KeyPress && passKey_ != 0 && passAction_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == passKey_ && !key->isAutoRepeat())
                passAction_();
        }
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

} // namespace orvanti
