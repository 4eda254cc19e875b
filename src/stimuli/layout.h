#pragma once
// The window's fixed layout, derived once from the screen size. Positions are
// content-area pixels (origin 50 px right of and below the client area's
// top-left corner; negative values reach into the margin) unless noted.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>

namespace orvanti {

inline constexpr int windowMargin = 50; // inner margin of the main window on every side

// Rounds to the nearest integer, a half upward (also for negative values).
int roundHalfUp(double v);

// Margin in pixels kept between a moved text block and the canvas's edges.
inline constexpr int textMargin = 4;

// Where a text block of `block` size, centred on `centre`, is drawn on a
// canvas of `canvas` size (all canvas coordinates): its top left corner.
// Centred on the point whenever the whole block fits inside the canvas
// there; otherwise moved only as far right and down as it takes for its
// left and top edges to lie textMargin inside the canvas, so that a long
// caption is never cut off at the left or top edge.
QPointF textBlockOrigin(QPointF centre, QSizeF block, QSizeF canvas);

struct TextItemPlace {
    QPoint point;  // centre of the text block, canvas coordinates
    int wrapWidth; // 0 means no wrapping
};

struct Layout {
    int swidth = 0;  // screen width less 20
    int sheight = 0; // screen height
    QRect canvas;    // at the top of the content area, centred horizontally
    TextItemPlace card_word1;
    TextItemPlace showno_text;
    TextItemPlace card_word;
    QPoint label_text;
    QPoint myentry;
    QRect ok_button;
    QRect next_button;
    QRect pre_button;
    QRect listen1_button; // left of ok_button where it would overlap next_button
    QRect picture; // Pic_w x Pic_h

    static Layout forScreen(QSize screen);
    static Layout forMetrics(int swidth, int sheight);

    // x of the canvas (content area) when the content area is `contentWidth` wide.
    int canvasXFor(int contentWidth) const;
};

} // namespace orvanti
