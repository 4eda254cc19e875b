#pragma once
// The demo's drawings. Each draw* function paints in the pixel coordinates of
// a canvas of the size given beside it, which the caller supplies (the demo's
// item table pairs them); paint() provides the antialiased painter. Nothing
// draws text, so the pixels do not depend on installed fonts and come out the
// same on every run.

#include <QImage>
#include <QPainter>
#include <QSize>

namespace orvanti::demo {

// Stimulus pictures, drawn on a white canvas. Sizes are width x height in px.
void drawApple(QPainter& p);    // 400 x 400
void drawHouse(QPainter& p);    // 640 x 480
void drawFish(QPainter& p);     // 640 x 480
void drawSun(QPainter& p);      // 400 x 400
void drawCup(QPainter& p);      // 400 x 400
void drawUmbrella(QPainter& p); // 300 x 500
void drawKey(QPainter& p);      // 500 x 300
void drawTree(QPainter& p);     // 300 x 500
void drawStar(QPainter& p);     // 400 x 400
void drawCar(QPainter& p);      // 640 x 480
void drawGlasses(QPainter& p);  // 600 x 300
void drawPencil(QPainter& p);   // 1200 x 200

// The record button's image: a green tick, 90 x 80 px, on a transparent canvas.
void drawTick(QPainter& p);

// The window icon, `size` x `size` px on a transparent canvas: a round badge in
// the window colour #B1DDC6 with a dark outline, holding a dark microphone.
// The badge keeps the microphone readable on light and dark title bars alike.
void drawMicrophone(QPainter& p, int size);

// A canvas of `size` px in Format_RGB32, filled white.
QImage whiteCanvas(QSize size);
// A canvas of `size` px in Format_ARGB32_Premultiplied, fully transparent.
QImage clearCanvas(QSize size);

// Runs `draw(QPainter&)` on `image` with antialiasing on and returns the
// painted image; `image` is taken by value, so the caller's copy is untouched.
template <class Draw>
QImage paint(QImage image, Draw draw)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return image;
}

} // namespace orvanti::demo
