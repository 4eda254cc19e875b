#pragma once
// The picture area: shows the stimulus picture of the last step, or a notice
// when that step's picture could not be read. Hidden until the first step.
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace orvanti {

class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget* parent = nullptr);

    // Shows `image` over a white ground, so that its transparent parts are white.
    void showImage(const QImage& image);
    // Clears the picture and shows `notice` in its place, so that the
    // participant never names the previous item's picture.
    void showNotice(const QString& notice);

    // Back to the state before the first step: nothing held, hidden.
    void clear();

    // Called at the end of the first paint after showImage or showNotice:
    // the moment the new content was painted.
    void setPaintedHandler(std::function<void()> handler) { painted_ = std::move(handler); }

    const QImage& image() const { return image_; }
    const QString& notice() const { return notice_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QString notice_;
    std::function<void()> painted_;
    bool fresh_ = false; // the content has changed since the last paint
};

} // namespace orvanti
