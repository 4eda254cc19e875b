#include "app/inputshield.h"

#include <QEvent>
#include <QGuiApplication>

namespace orvanti {

InputShield::InputShield(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("input_shield"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BusyCursor);
    hide();
}

void InputShield::raiseShield()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void InputShield::lowerShield()
{
    if (isHidden())
        return;
    // The input events the window system holds for this program, read or
    // not yet read, are delivered now, while the shield still covers the
    // window: a click made in the last moments of the action is dropped
    // here, instead of landing on the uncovered controls after it. This is
    // one synchronisation with the window system, the only way Qt offers
    // to reach the events it has not read yet.
    QGuiApplication::sync();
    hide();
}

bool InputShield::event(QEvent* event)
{
    switch (event->type()) {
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
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace orvanti
