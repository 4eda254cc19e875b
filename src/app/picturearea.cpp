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
    show();
    update();
}

void PictureArea::showNotice(const QString& notice)
{
    image_ = QImage();
    notice_ = notice;
    show();
    update();
}

void PictureArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!image_.isNull()) {
        p.drawImage(QPoint(0, 0), image_);
        return;
    }
    p.fillRect(rect(), QGuiApplication::palette().color(QPalette::Window));
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWrapAnywhere, notice_);
}

} // namespace orvanti
