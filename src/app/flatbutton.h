#pragma once
// A button drawn flat in one background colour, with an optional
// focus-highlight frame drawn inside its placed size: the palette's highlight
// colour while the button holds the keyboard focus, the default background
// colour otherwise. Shows either a text or an image (unscaled, centred).
#include <QAbstractButton>
#include <QColor>
#include <QImage>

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

    QColor background() const { return background_; }
    int focusFrame() const { return focusFrame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QColor background_;
    int focusFrame_ = 0;
    QString busyText_;
};

} // namespace orvanti
