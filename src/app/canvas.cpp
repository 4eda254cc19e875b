/*
 * Keeps a list of text items and draws them over a plain background. Painting and the bounds query
 * both lay the text out afresh and place it with textBlockOrigin, so the reported area follows the
 * drawn one through resizes and text changes. An item's id is its index in the list, so removing
 * or reordering items would break ids already handed out.
 */
#include "app/canvas.h"

#include "stimuli/layout.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace orvanti {
namespace {

struct Block {
    QList<QTextLayout*> paragraphs;
    QSizeF size;
    // The block owns its layouts. A copy would delete them twice, so blocks are passed by
    // reference.
    ~Block() { qDeleteAll(paragraphs); }
};

// Lays the item's text out at the origin; one QTextLayout per paragraph.
void layoutBlock(const Canvas::Item& item, Block& block, QPaintDevice* device)
{
    QTextOption option;
    option.setWrapMode(item.wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                          : QTextOption::NoWrap);
    option.setAlignment(Qt::AlignLeft);
    const qreal width = item.wrapWidth > 0 ? item.wrapWidth : 1e6;
    qreal y = 0;
    qreal widest = 0;
    for (const QString& paragraph : item.text.split(u'\n')) {
        auto* layout = new QTextLayout(paragraph, item.font, device);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The width comes first, since it is what breaks the line and gives it a height.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        block.paragraphs.append(layout);
    }
    block.size = QSizeF(widest, y);
}

} // namespace

Canvas::Canvas(QWidget* parent)
    : QWidget(parent), background_(QGuiApplication::palette().color(QPalette::Window))
{
    // Qt then skips erasing the background, so paintEvent must fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Canvas::createText(QPoint point, const QString& text, const QFont& font, int wrapWidth,
                       const QString& name)
{
    items_.append(Item{point, text, font, wrapWidth, name});
    update();
    return static_cast<int>(items_.size() - 1);
}

int Canvas::idOf(const QString& name) const
{
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_.at(i).name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Canvas::setText(int id, const QString& text)
{
    items_[id].text = text;
    update();
}

QRect Canvas::textBounds(int id) const
{
    Block block;
    layoutBlock(items_.at(id), block, const_cast<Canvas*>(this));
    // Rounds outwards to whole pixels, so no fraction of the block is cut off.
    return QRectF(textBlockOrigin(items_.at(id).point, block.size, size()), block.size).toAlignedRect();
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setPen(Qt::black);
    for (const Item& item : items_) {
        if (item.text.isEmpty())
            continue;
        Block block;
        layoutBlock(item, block, this);
        const QPointF origin = textBlockOrigin(item.point, block.size, size());
        for (QTextLayout* layout : block.paragraphs)
            layout->draw(&p, origin);
    }
}

} // namespace orvanti
