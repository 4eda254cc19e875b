#include "app/picturearea.h"

#include <QPainter>

namespace orvanti {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void PictureArea::showImage(const QImage& image)
{
    image_ = image;
    fresh_ = true;
    show();
    update();
}

void PictureArea::showPlain()
{
    image_ = QImage();
    fresh_ = false;
    show();
    update();
}

void PictureArea::clear()
{
    image_ = QImage();
    fresh_ = false;
    hide();
}

void PictureArea::paintEvent(QPaintEvent*)
{
    {
        QPainter p(this);
        // A plain white ground, as in a printed picture book: the area paints
        // opaquely, so a transparent picture would otherwise show what was
        // painted there before (the previous item's picture, the canvas). A
        // picture smaller than the area (its proportions kept) is centred.
        p.fillRect(rect(), Qt::white);
        if (!image_.isNull())
            p.drawImage(QPoint((width() - image_.width()) / 2, (height() - image_.height()) / 2), image_);
    }
    if (fresh_) {
        fresh_ = false;
        if (painted_)
            painted_();
    }
}

} // namespace orvanti
