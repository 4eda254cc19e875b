#include "app/flatbutton.h"

#include <QGuiApplication>
#include <QPainter>

namespace orvanti {
namespace {
QColor defaultBackground() { return QGuiApplication::palette().color(QPalette::Window); }
} // namespace

FlatButton::FlatButton(const QString& text, const QFont& font, QColor background, int focusFrame,
                       QWidget* parent)
    : QAbstractButton(parent), background_(background), focusFrame_(focusFrame)
{
    setText(text);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
}

FlatButton::FlatButton(const QImage& image, int focusFrame, QWidget* parent)
    : QAbstractButton(parent), image_(image), background_(defaultBackground()),
      focusFrame_(focusFrame)
{
    setFocusPolicy(Qt::StrongFocus);
}

void FlatButton::setBusyText(const QString& text)
{
    busyText_ = text;
    update();
}

void FlatButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (focusFrame_ > 0)
        p.fillRect(rect(), hasFocus() ? palette().color(QPalette::Highlight) : defaultBackground());
    const QRect inner = rect().adjusted(focusFrame_, focusFrame_, -focusFrame_, -focusFrame_);

    if (!busyText_.isEmpty()) {
        p.fillRect(inner, QColor(0xc6, 0x28, 0x28));
        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, busyText_);
        return;
    }

    p.fillRect(inner, isDown() ? background_.darker(115) : background_);
    if (!image_.isNull()) {
        const QPoint at = inner.center() - QPoint(image_.width() / 2, image_.height() / 2);
        p.setClipRect(inner);
        p.drawImage(at, image_);
        if (!isEnabled())
            p.fillRect(inner, QColor(255, 255, 255, 140));
        return;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::ButtonText));
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
}

} // namespace orvanti
