#pragma once
// The picture area: shows the stimulus picture of the last step on a white
// ground, or the white ground alone while the picture is on its way or when
// it could not be read. Hidden until the first step.
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace orvanti {

class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget* parent = nullptr);

    // Shows `image` over a white ground, so that its transparent parts are
    // white; centred when it is smaller than the area.
    void showImage(const QImage& image);
    // The white ground alone, so that the participant never names the
    // previous item's picture.
    void showPlain();

    // The white ground with a fixation cross ("+") in its middle, before the
    // next picture of a list that runs by itself.
    void showFixation();

    // Back to the state before the first step: nothing held, hidden.
    void clear();

    // Called at the end of the first paint after showImage: the moment the
    // new picture was painted.
    void setPaintedHandler(std::function<void()> handler) { painted_ = std::move(handler); }

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::function<void()> painted_;
    bool fresh_ = false; // a new picture has not been painted yet
    bool fixation_ = false;
};

} // namespace orvanti
