#include "stimuli/layout.h"

#include <cmath>

namespace orvanti {

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

Layout Layout::forScreen(QSize screen) { return forMetrics(screen.width() - 20, screen.height()); }

Layout Layout::forMetrics(int swidth, int sheight)
{
    const double w = swidth;
    const double h = sheight;
    Layout l;
    l.swidth = swidth;
    l.sheight = sheight;

    const int canvasW = roundHalfUp(w - w / 4);
    const int canvasH = sheight - 280;
    l.canvas = QRect(0, 0, canvasW, canvasH);
    l.canvas.moveLeft(l.canvasXFor(swidth - 2 * windowMargin));

    l.card_word1 = {QPoint(roundHalfUp(w / 2 - 120), 200), roundHalfUp(w / 2)};
    // Near the canvas's top right corner, so that the counter stays visible.
    l.showno_text = {QPoint(canvasW - 40, 10), 50};
    l.card_word = {QPoint(25, 10), 0};

    l.label_text = QPoint(-20, -10);
    l.myentry = QPoint(46, -10);
    l.ok_button = QRect(roundHalfUp(w / 2 + 100), sheight - 250, 160, 100);
    l.next_button = QRect(swidth - 220, sheight - 250, 140, 100);
    l.pre_button = QRect(-20, sheight - 250, 100, 80);
    l.listen1_button = QRect(roundHalfUp(w / 2 + 300), sheight - 250, 120, 90);
    // On screens narrower than about 1300 px it would cover next_button, the
    // main control, and a click there would play instead of step: it moves
    // to the left of ok_button, on the same row, 20 px apart.
    if (l.listen1_button.intersects(l.next_button))
        l.listen1_button.moveLeft(l.ok_button.left() - 20 - l.listen1_button.width());

    // Truncated toward zero, as the picture size has always been computed.
    const int picW = static_cast<int>(w / 2.8);
    const int picH = static_cast<int>(h / 1.8);
    l.picture = QRect(roundHalfUp(w / 2 - picW / 2.0 - 100), 50, picW, picH);
    return l;
}

QPointF textBlockOrigin(QPointF centre, QSizeF block, QSizeF canvas)
{
    QPointF origin = centre - QPointF(block.width() / 2, block.height() / 2);
    const QRectF placed(origin, block);
    if (QRectF(QPointF(0, 0), canvas).contains(placed))
        return origin;
    if (origin.x() < 0)
        origin.setX(textMargin);
    if (origin.y() < 0)
        origin.setY(textMargin);
    return origin;
}

int Layout::canvasXFor(int contentWidth) const
{
    return roundHalfUp((contentWidth - canvas.width()) / 2.0);
}

} // namespace orvanti
