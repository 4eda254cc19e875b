/*
 * Paints a button by hand, while the clicks, the keys and the pressed state come from
 * QAbstractButton. The setters only store state and ask for a repaint; paintEvent then picks the
 * face from that state. A busy text wins over the image, and the image over the normal text. The
 * meter belongs to the busy face alone, so a level set without a busy text stays unseen.
 */
#include "app/flatbutton.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvanti {
namespace {
QColor defaultBackground() { return QGuiApplication::palette().color(QPalette::Window); }
// Laid over a face that is unavailable.
const QColor veil(255, 255, 255, 140);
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

void FlatButton::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    update();
}

void FlatButton::setLevel(double peak)
{
    // 32767 of 32768: the largest positive sample is full scale too.
    constexpr double fullScale = 32767.0 / 32768.0;
    // A negative peak also clears the full-scale mark, so it has to come between two takes, or the
    // second would start with the mark of the first.
    if (peak < 0) {
        level_ = -1;
        fullScaleSeen_ = false;
    } else {
        level_ = std::min(peak, 1.0);
        fullScaleSeen_ = fullScaleSeen_ || peak >= fullScale;
    }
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
        if (level_ >= 0)
            paintMeter(p, inner);
        return;
    }

    p.fillRect(inner, isDown() ? background_.darker(115) : background_);
    if (!image_.isNull()) {
        const QPoint at = inner.center() - QPoint(image_.width() / 2, image_.height() / 2);
        // An image larger than the face is cut at its edge, or it would cover the focus frame.
        p.setClipRect(inner);
        p.drawImage(at, image_);
        if (!isEnabled() || dimmed_)
            p.fillRect(inner, veil);
        return;
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::ButtonText));
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text());
    if (dimmed_)
        p.fillRect(inner, veil);
}

void FlatButton::paintMeter(QPainter& p, const QRect& inner) const
{
    constexpr double floorDb = -60.0;
    // A face 200 wide and 80 high gives a meter 10 high, a mark 14 wide and a track of 200 - 8 -
    // 14 - 2 = 176, with 4 pixels free on either side.
    const int height = std::max(6, inner.height() / 8);
    const int markWidth = height + 4;
    const QRect track(inner.left() + 4, inner.bottom() - 3 - height, inner.width() - 8 - markWidth - 2, height);
    p.fillRect(track, QColor(0x30, 0x0a, 0x0a));
    // Silence is set to the floor because the logarithm of 0 is minus infinity. A peak of 0.1 is
    // -20 dB, so (−20 + 60) / 60 fills two thirds of the track.
    const double db = level_ > 0 ? 20.0 * std::log10(level_) : floorDb;
    const double share = std::clamp((db - floorDb) / -floorDb, 0.0, 1.0);
    QRect filled = track;
    filled.setWidth(static_cast<int>(std::lround(share * track.width())));
    p.fillRect(filled, QColor(0x66, 0xdd, 0x66));
    // The full-scale mark: empty until a block reaches full scale, then a
    // bright yellow box that stays for the rest of the take.
    const QRect mark(track.right() + 3, track.top(), markWidth, height);
    p.setPen(QColor(0xff, 0xeb, 0x3b));
    // The outline runs one pixel past its rectangle on the right and below, hence the -1: both
    // forms of the mark cover the same area.
    if (fullScaleSeen_)
        p.fillRect(mark, QColor(0xff, 0xeb, 0x3b));
    else
        p.drawRect(mark.adjusted(0, 0, -1, -1));
}

} // namespace orvanti
