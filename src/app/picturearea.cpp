#include "app/picturearea.h"

#include <QPainter>

#include <algorithm>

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
    fixation_ = false;
    show();
    update();
}

void PictureArea::showFixation()
{
    image_ = QImage();
    fresh_ = false;
    fixation_ = true;
    show();
    update();
}

void PictureArea::showPlain()
{
    image_ = QImage();
    fresh_ = false;
    fixation_ = false;
    show();
    update();
}

void PictureArea::clear()
{
    image_ = QImage();
    fresh_ = false;
    fixation_ = false;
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
        if (fixation_) {
            // A cross a tenth of the area's smaller side, 3 px thick.
            const int arm = std::max(8, std::min(width(), height()) / 20);
            const QPoint c = rect().center();
            p.fillRect(QRect(c.x() - arm, c.y() - 1, 2 * arm + 1, 3), Qt::black);
            p.fillRect(QRect(c.x() - 1, c.y() - arm, 3, 2 * arm + 1), Qt::black);
        }
    }
    if (fresh_) {
        fresh_ = false;
        if (painted_)
            painted_();
    }
}

} // namespace orvanti
