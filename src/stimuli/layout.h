#pragma once
// The window's fixed layout, derived once from the screen size. Positions are
// content-area pixels (origin 50 px right of and below the client area's
// top-left corner; negative values reach into the margin) unless noted.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace orvanti {

inline constexpr int windowMargin = 50; // inner margin of the main window on every side

// Rounds to the nearest integer, a half upward (also for negative values).
int roundHalfUp(double v);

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
    QRect listen1_button;
    QRect picture; // Pic_w x Pic_h

    static Layout forScreen(QSize screen);
    static Layout forMetrics(int swidth, int sheight);

    // x of the canvas (content area) when the content area is `contentWidth` wide.
    int canvasXFor(int contentWidth) const;
};

} // namespace orvanti
