#pragma once
// A button drawn flat in one background colour, with an optional
// focus-highlight frame drawn inside its placed size: the palette's highlight
// colour while the button holds the keyboard focus, the default background
// colour otherwise. Shows either a text or an image (unscaled, centred).
#include <QAbstractButton>
#include <QColor>
#include <QImage>

class QPainter;

namespace orvanti {

class FlatButton : public QAbstractButton {
public:
    FlatButton(const QString& text, const QFont& font, QColor background, int focusFrame,
               QWidget* parent);
    FlatButton(const QImage& image, int focusFrame, QWidget* parent);

    // While `text` is not empty the button shows it in place of its normal
    // face, in a busy colour (recording, playing). Empty restores the face.
    void setBusyText(const QString& text);
    const QString& busyText() const { return busyText_; }

    // The live input level under the busy text, while recording: `peak` is
    // the last block's peak as a share of full scale (0..1), drawn on a
    // decibel scale from -60 dBFS; a negative value hides the meter. Once a
    // block reaches full scale, a mark at the meter's end stays until the
    // meter is hidden.
    void setLevel(double peak);
    double level() const { return level_; }
    bool fullScaleSeen() const { return fullScaleSeen_; }

    // Dimmed, the button looks unavailable while another action runs: its
    // face under a white veil. The busy face is never dimmed.
    void setDimmed(bool dimmed);
    bool dimmed() const { return dimmed_; }

    QColor background() const { return background_; }
    int focusFrame() const { return focusFrame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintMeter(QPainter& p, const QRect& inner) const;

    QImage image_;
    QColor background_;
    int focusFrame_ = 0;
    QString busyText_;
    double level_ = -1;
    bool fullScaleSeen_ = false;
    bool dimmed_ = false;
};

} // namespace orvanti
