#include "app/picturearea.h"

#include <QGuiApplication>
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
    notice_.clear();
    fresh_ = true;
    show();
    update();
}

void PictureArea::showNotice(const QString& notice)
{
    image_ = QImage();
    notice_ = notice;
    fresh_ = true;
    show();
    update();
}

void PictureArea::clear()
{
    image_ = QImage();
    notice_.clear();
    fresh_ = false;
    hide();
}

void PictureArea::paintEvent(QPaintEvent*)
{
    {
        QPainter p(this);
        if (!image_.isNull()) {
            // A plain white ground, as in a printed picture book: the area paints
            // opaquely, so a transparent picture would otherwise show what was
            // painted there before (the previous item's picture, the canvas).
            p.fillRect(rect(), Qt::white);
            p.drawImage(QPoint(0, 0), image_);
        } else {
            p.fillRect(rect(), QGuiApplication::palette().color(QPalette::Window));
            p.setPen(Qt::black);
            p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWrapAnywhere, notice_);
        }
    }
    if (fresh_) {
        fresh_ = false;
        if (painted_)
            painted_();
    }
}

} // namespace orvanti
