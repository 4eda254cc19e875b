/*
 * Draws a take as a waveform above a spectrogram with a time axis and marker lines, and passes
 * clicks and Ctrl+wheel turns to handlers that may be unset. The setters only store state and call
 * update(); the drawing is done in paintEvent, which fixes the area and the time span once and
 * hands both to the painting helpers, so that waveform, spectrogram, ticks and lines agree on
 * where a time lies. The signal and its spectrogram arrive separately, so painting copes with
 * either one absent.
 */
#include "app/signalview.h"

#include "session/texts.h"
#include "study/reviewdrawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace orvanti {

void SignalView::setSignal(const TakeSignal* signal)
{
    // The gain is worked out only here, so a waveform changed in place needs another call. With
    // null the gain falls back to 1 and paintEvent stops after the white background.
    signal_ = signal;
    spectrum_ = QImage();
    spectrumFailure_.clear();
    gain_ = signal ? waveformGain(signal->waveform) : 1;
    update();
}

void SignalView::setSpectrum(Result<QImage> spectrum, std::pair<double, double> span)
{
    if (spectrum) {
        spectrum_ = std::move(spectrum).value();
        spectrumSpan_ = span;
        spectrumFailure_.clear();
    } else {
        // Dropping the old image lets paintSpectrum reach the failure text, which it draws only
        // when it has no image.
        spectrum_ = QImage();
        spectrumFailure_ = texts::review::cannotDrawSpectrum(spectrum.reason());
    }
    update();
}

void SignalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (resized)
        resized();
}

// Needs to > from, which paintEvent ensures. With area.left() 4, a width of 592 and a span of 1000
// to 3000 ms, 1500 ms lands at 4 + 0.25 * 592 = 152.
double SignalView::Shown::x(double t) const { return area.left() + (t - from) / (to - from) * area.width(); }

void SignalView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!signal_ || signal_->lengthMs <= 0)
        return;
    // An empty or reversed span_ means the whole take, 0 to lengthMs; the early return above keeps
    // that span longer than zero.
    const Shown shown{plot(), span_.second > span_.first ? span_.first : 0,
                      span_.second > span_.first ? span_.second : signal_->lengthMs};
    const QRect& area = shown.area;
    const QRect wave(area.left(), area.top(), area.width(), area.height() * 2 / 5);
    const QRect spec(area.left(), wave.bottom() + 4, area.width(), area.bottom() - wave.bottom() - 4);
    paintWaveform(p, shown, wave);
    paintSpectrum(p, shown, spec);
    paintAxis(p, shown);
    // Drawn before the onset, so the onset's line lies on top where the two meet.
    paintLine(p, shown, endMs_, QColor(0x20, 0x60, 0xd0), Qt::SolidLine);
    paintLine(p, shown, onsetMs_, QColor(0xd0, 0x20, 0x20), checked_ ? Qt::SolidLine : Qt::DashLine);
}

// One vertical line per pixel column from its lowest to its highest
// sample, the peak filling the height.
void SignalView::paintWaveform(QPainter& p, const Shown& shown, const QRect& wave) const
{
    const double from = shown.from, to = shown.to;
    p.setPen(QColor(0x20, 0x40, 0x80));
    const auto& columns = signal_->waveform;
    const double mid = wave.center().y();
    // Pixels per sample unit: at gain 2 a sample of 16384 reaches the full half height.
    const double half = wave.height() / 2.0 * gain_ / 32768.0;
    const double perMs = static_cast<double>(columns.size()) / signal_->lengthMs;
    for (int x = 0; x < wave.width() && !columns.empty(); ++x) {
        // The lowest and highest of the columns under this pixel.
        const auto at = [&](int px) {
            // The time at px == wave.width() can index one past the last column, hence the clamp.
            // On an empty waveform size() - 1 would wrap, but the loop's condition keeps this from
            // being called then.
            return std::min(columns.size() - 1,
                            static_cast<std::size_t>((from + (to - from) * px / wave.width()) * perMs));
        };
        // Starting both at 0 makes the line touch the middle even where all samples lie on one
        // side of it.
        int low = 0, high = 0;
        // Stops before the next pixel's first column: with at(x) 10 and at(x + 1) 14 it reads 10
        // to 13. Zoomed in so far that both are 10, it reads column 10 alone.
        for (std::size_t c = at(x), last = std::max(at(x), at(x + 1) - (at(x + 1) > at(x) ? 1 : 0)); c <= last; ++c) {
            low = std::min(low, static_cast<int>(columns[c].min));
            high = std::max(high, static_cast<int>(columns[c].max));
        }
        p.drawLine(QPointF(wave.left() + x, mid - high * half), QPointF(wave.left() + x, mid - low * half));
    }
    p.setPen(QColor(0x70, 0x70, 0x70));
    p.drawText(wave.adjusted(4, 2, -4, 0), Qt::AlignRight | Qt::AlignTop, texts::review::waveformTop(waveformTopDbfs(gain_)));
}

// The spectrogram drawn for spectrumSpan_, where it overlaps the span
// shown: the whole of it once the one for this span has come.
void SignalView::paintSpectrum(QPainter& p, const Shown& shown, const QRect& spec) const
{
    const double drawnFrom = std::max(shown.from, spectrumSpan_.first), drawnTo = std::min(shown.to, spectrumSpan_.second);
    // A positive overlap also implies a positive spectrumSpan_, so the division below is never by
    // zero.
    if (!spectrum_.isNull() && drawnTo > drawnFrom) {
        const double perMs = spectrum_.width() / (spectrumSpan_.second - spectrumSpan_.first);
        // An image 600 pixels wide for 0 to 3000 ms has 0.2 pixels per ms; showing 1000 to 2000 ms
        // takes 200 pixels from x 200 and stretches them over the full width.
        const QRectF source((drawnFrom - spectrumSpan_.first) * perMs, 0, (drawnTo - drawnFrom) * perMs,
                            spectrum_.height());
        const QRectF target(shown.x(drawnFrom), spec.top(), shown.x(drawnTo) - shown.x(drawnFrom), spec.height());
        p.drawImage(target, spectrum_, source);
        // Sets no pen of its own: the text takes the grey paintWaveform left, so the order of
        // calls in paintEvent matters.
        p.drawText(spec.adjusted(4, 2, -4, 0), Qt::AlignRight | Qt::AlignTop,
                   texts::review::spectrumRange(spectrumFloorDb, spectrumTopDb));
    } else if (!spectrumFailure_.isEmpty()) {
        p.drawText(spec.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, spectrumFailure_);
    }
}

// The time axis in ms, its labels never touching.
void SignalView::paintAxis(QPainter& p, const Shown& shown) const
{
    const QRect& area = shown.area;
    p.setPen(Qt::black);
    const int labelPx = fontMetrics().horizontalAdvance(QString::number(std::ceil(shown.to)));
    // Far enough left that the first label is never skipped.
    int lastRight = -1000;
    for (const double t : axisTicks(shown.from, shown.to, area.width(), labelPx)) {
        const int x = static_cast<int>(std::lround(shown.x(t)));
        p.drawLine(x, area.bottom() + 1, x, area.bottom() + 5);
        // Centred under its tick, but kept inside the view at both ends;
        // one pushed onto its neighbour there is left out.
        QRect label(x - labelPx / 2 - 2, area.bottom() + 6, labelPx + 4, axisHeight - 8);
        label.moveLeft(std::clamp(label.left(), 0, width() - label.width()));
        // The tick is already drawn and stays without its label. After a label ending at 40, one
        // starting at 44 is skipped and one at 45 is drawn.
        if (label.left() <= lastRight + 4)
            continue;
        lastRight = label.right();
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(t, 'f', 0));
    }
}

void SignalView::paintLine(QPainter& p, const Shown& shown, std::optional<double> at, QColor colour, Qt::PenStyle style)
{
    if (!at || *at < shown.from || *at > shown.to)
        return;
    const double x = shown.x(*at);
    p.setPen(QPen(colour, 2, style));
    p.drawLine(QPointF(x, shown.area.top()), QPointF(x, shown.area.bottom()));
}

void SignalView::mousePressEvent(QMouseEvent* event)
{
    const QRect area = plot();
    if (event->button() == Qt::LeftButton && clicked && area.contains(event->position().toPoint()))
        clicked(event->position().x() - area.left(), area.width(), span_.first, span_.second);
}

void SignalView::wheelEvent(QWheelEvent* event)
{
    // A wheel turn not meant for zooming goes to QWidget, which ignores it so that a parent can
    // scroll.
    if (!(event->modifiers() & Qt::ControlModifier) || !zoomed || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // One step per event, however large the delta.
    zoomed(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
}

} // namespace orvanti
