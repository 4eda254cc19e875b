#pragma once
#include "core/result.h"
#include "study/takesignal.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace orvanti {

// The waveform above the spectrogram, the time axis below them, the onset
// (red; dashed while it is the voice key's) and the end of speech (blue),
// over the span the model shows. The waveform is drawn at the gain that fits
// the take's peak, its top edge's level written beside it. A click sets the
// onset; Ctrl+wheel zooms.
class SignalView final : public QWidget {
public:
    explicit SignalView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signal_view"));
        setMinimumSize(600, 320);
        setFocusPolicy(Qt::ClickFocus);
    }

    // `signal` stays the caller's; the view keeps the pointer until the next
    // call. The spectrogram goes with it.
    void setSignal(const TakeSignal* signal);
    // The spectrogram of the part from span.first to span.second ms
    // (reviewdrawing.h, spectrumView), or why it could not be drawn. Until a
    // new one comes, the one before is drawn where its span and the shown
    // one overlap.
    void setSpectrum(Result<QImage> spectrum, std::pair<double, double> span);
    void setMarks(std::optional<double> onsetMs, bool checked, std::optional<double> endMs, std::pair<double, double> span)
    {
        onsetMs_ = onsetMs;
        checked_ = checked;
        endMs_ = endMs;
        span_ = span;
        update();
    }
    std::function<void(double x, int width, double startMs, double endMs)> clicked;
    std::function<void(int steps)> zoomed;
    // The drawing's width changed: the spectrogram wants drawing again.
    std::function<void()> resized;

    // The drawing's area, left of which nothing is drawn.
    QRect plot() const { return rect().adjusted(4, 4, -4, -axisHeight); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int axisHeight = 28;
    // The drawing's area and the span it shows, in ms.
    struct Shown {
        QRect area;
        double from = 0, to = 0;
        double x(double t) const; // the x of time t
    };
    void paintWaveform(QPainter& p, const Shown& shown, const QRect& wave) const;
    void paintSpectrum(QPainter& p, const Shown& shown, const QRect& spec) const;
    void paintAxis(QPainter& p, const Shown& shown) const;
    // The onset's or the end of speech's line at `at` ms, when in view.
    static void paintLine(QPainter& p, const Shown& shown, std::optional<double> at, QColor colour, Qt::PenStyle style);
    const TakeSignal* signal_ = nullptr;
    QImage spectrum_;
    std::pair<double, double> spectrumSpan_;
    QString spectrumFailure_; // in the examiner's words; empty when drawn
    double gain_ = 1;
    std::optional<double> onsetMs_;
    bool checked_ = false;
    std::optional<double> endMs_;
    std::pair<double, double> span_;
};

} // namespace orvanti
