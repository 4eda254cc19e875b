/*
 * Paints simple coloured pictures and a microphone icon from fixed coordinates, and makes blank
 * images to paint on. Each picture assumes its own canvas size, with the origin at the top left
 * and y growing downwards. Shapes are laid back to front, so later ones hide the ends and joins of
 * earlier ones and the order of the calls matters. The helpers set the pen they need, but nothing
 * puts the caller's pen and brush back afterwards.
 */
#include "drawings.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanti::demo {
namespace {

// Round caps reach half the width past a line's ends, so a 16 px line is 8 px longer at each end.
// Round joins keep sharp corners from growing spikes.
QPen outlinePen(const QColor& colour, qreal width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The outline is centred on the path's edge: a width of 8 covers 4 px of the fill and adds 4 px
// outside it.
void fillShape(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line,
               qreal width)
{
    p.setPen(outlinePen(line, width));
    p.setBrush(fill);
    p.drawPath(path);
}

void strokeLine(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width)
{
    p.setPen(outlinePen(colour, width));
    p.drawLine(a, b);
}

void strokePath(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width)
{
    p.setPen(outlinePen(colour, width));
    // drawPath fills even an open path with the current brush, so the brush left by an earlier
    // fillShape must be cleared here.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath polygonPath(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    // addPolygon does not close the path; without this the outline would lack the edge from the
    // last point back to the first.
    path.closeSubpath();
    return path;
}

QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

} // namespace

void drawApple(QPainter& p) // 400 x 400
{
    // Drawn before the body, which hides the stem's lower end: the stem starts at y 135, below the
    // notch at y 118.
    QPainterPath stem;
    stem.moveTo(200, 135);
    stem.cubicTo(199, 100, 204, 70, 222, 42);
    strokePath(p, stem, QColor(0x5b, 0x3a, 0x1a), 16);

    QPainterPath body;
    // The four curves mirror each other about x = 200 (control points 150 and 250, 62 and 338), so
    // a point moved on one side needs its partner moved too.
    body.moveTo(200, 118);
    body.cubicTo(150, 72, 58, 95, 62, 195);
    body.cubicTo(66, 290, 140, 362, 200, 335);
    body.cubicTo(260, 362, 334, 290, 338, 195);
    body.cubicTo(342, 95, 250, 72, 200, 118);
    fillShape(p, body, QColor(0xd7, 0x26, 0x2b), QColor(0x5a, 0x0d, 0x10), 8);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    // The origin moves to the highlight's centre so that the ellipse turns about itself; restore()
    // keeps the turn off the leaf.
    p.save();
    p.translate(125, 185);
    p.rotate(20);
    p.drawEllipse(QPointF(0, 0), 18, 38);
    p.restore();

    QPainterPath leaf;
    leaf.moveTo(214, 84);
    leaf.cubicTo(232, 42, 290, 34, 318, 52);
    leaf.cubicTo(295, 92, 244, 102, 214, 84);
    fillShape(p, leaf, QColor(0x3c, 0x9d, 0x3c), QColor(0x1d, 0x4d, 0x1d), 6);
    QPainterPath rib;
    rib.moveTo(222, 80);
    rib.quadTo(262, 62, 304, 56);
    strokePath(p, rib, QColor(0x1d, 0x4d, 0x1d), 3);
}

void drawHouse(QPainter& p) // 640 x 480
{
    const QColor ink(0x2b, 0x1d, 0x14);
    p.fillRect(QRectF(0, 420, 640, 60), QColor(0x9b, 0xd7, 0x7a));
    strokeLine(p, {0, 420}, {640, 420}, QColor(0x3d, 0x7a, 0x2a), 6);

    // The roof, drawn later, cuts the chimney off along its slope, at about y 130 on the left side
    // and y 163 on the right.
    QPainterPath chimney;
    chimney.addRect(QRectF(398, 88, 42, 100));
    fillShape(p, chimney, QColor(0xa0, 0x52, 0x2d), ink, 7);

    QPainterPath wall;
    wall.addRect(QRectF(170, 200, 300, 220));
    fillShape(p, wall, QColor(0xf4, 0xd5, 0x8d), ink, 8);

    // The roof's base lies 15 px below the wall's top edge and hides it, with eaves of 35 px on
    // both sides.
    fillShape(p, polygonPath(QPolygonF({{135, 215}, {320, 68}, {505, 215}})),
              QColor(0xc0, 0x39, 0x2b), ink, 8);

    QPainterPath door;
    door.addRect(QRectF(289, 300, 62, 120));
    fillShape(p, door, QColor(0x8b, 0x5a, 0x2b), ink, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf1, 0xc4, 0x0f));
    p.drawEllipse(QPointF(337, 362), 6, 6);

    // Both windows stand 30 px in from their side of the wall: 200 - 170 on the left, 470 - (378 +
    // 62) on the right.
    for (const qreal x : {200.0, 378.0}) {
        QPainterPath window;
        window.addRect(QRectF(x, 248, 62, 62));
        fillShape(p, window, QColor(0xbf, 0xe6, 0xff), ink, 6);
        strokeLine(p, {x + 31, 248}, {x + 31, 310}, ink, 4);
        strokeLine(p, {x, 279}, {x + 62, 279}, ink, 4);
    }
}

void drawFish(QPainter& p) // 640 x 480
{
    const QColor ink(0x5a, 0x2a, 0x05);
    const QColor fin(0xe0, 0x6c, 0x10);
    // Fins and tail come before the body so that its ellipse covers their inner edges and they
    // seem to grow out of it.
    fillShape(p, polygonPath(QPolygonF({{250, 150}, {330, 78}, {400, 150}})), fin, ink, 7);
    fillShape(p, polygonPath(QPolygonF({{270, 330}, {320, 385}, {350, 330}})), fin, ink, 7);
    fillShape(p, polygonPath(QPolygonF({{455, 240}, {595, 135}, {562, 240}, {595, 345}})), fin,
              ink, 7);

    fillShape(p, ellipsePath({300, 240}, 190, 110), QColor(0xf5, 0x94, 0x2e), ink, 8);

    QPainterPath gill;
    gill.moveTo(225, 170);
    gill.quadTo(265, 240, 225, 310);
    strokePath(p, gill, ink, 6);
    for (const qreal x : {300.0, 350.0, 400.0}) {
        for (const qreal y : {205.0, 265.0}) {
            QPainterPath scale;
            scale.moveTo(x, y - 22);
            // A quadratic curve goes only halfway to its control point, so each scale bulges 12
            // px, not 24.
            scale.quadTo(x + 24, y, x, y + 22);
            strokePath(p, scale, QColor(0xc8, 0x6a, 0x12), 4);
        }
    }

    fillShape(p, ellipsePath({180, 212}, 22, 22), Qt::white, ink, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x11, 0x11, 0x11));
    p.drawEllipse(QPointF(174, 212), 10, 10);

    QPainterPath mouth;
    mouth.moveTo(118, 262);
    mouth.quadTo(135, 275, 155, 266);
    strokePath(p, mouth, ink, 5);

    const QColor bubble(0x3f, 0x8f, 0xd8);
    // drawEllipse fills with the current brush, so without this the bubbles would be as dark as
    // the pupil.
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(bubble, 4));
    p.drawEllipse(QPointF(80, 190), 14, 14);
    p.drawEllipse(QPointF(60, 135), 10, 10);
    p.drawEllipse(QPointF(78, 88), 7, 7);
}

void drawSun(QPainter& p) // 400 x 400
{
    const QPointF centre(200, 200);
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees; as y grows downwards, i = 3 points down.
        const double a = i * std::numbers::pi / 6.0;
        const QPointF dir(std::cos(a), std::sin(a));
        // The round caps take a ray from 104 to 180 px off the centre. The disc with its outline
        // ends at 92, which leaves a gap of 12 px.
        strokeLine(p, centre + 112 * dir, centre + 172 * dir, QColor(0xf3, 0x9c, 0x12), 16);
    }
    fillShape(p, ellipsePath(centre, 88, 88), QColor(0xff, 0xcc, 0x33), QColor(0xc7, 0x6a, 0x00),
              8);
}

void drawCup(QPainter& p) // 400 x 400
{
    const QColor ink(0x1d, 0x3f, 0x66);
    const QColor blue(0x4a, 0x90, 0xd9);
    const QColor steam(0xa8, 0xa8, 0xa8);
    for (const qreal x : {160.0, 200.0, 240.0}) {
        QPainterPath s;
        s.moveTo(x, 85);
        s.cubicTo(x - 18, 70, x + 18, 55, x, 40);
        s.cubicTo(x - 18, 28, x + 10, 18, x, 10);
        strokePath(p, s, steam, 6);
    }

    fillShape(p, ellipsePath({200, 338}, 135, 22), QColor(0xdd, 0xe7, 0xf2), ink, 6);

    QPainterPath handle;
    // With the odd-even rule the inner ellipse becomes a hole, and both edges are outlined. The
    // body drawn next hides the left part of the ring.
    handle.setFillRule(Qt::OddEvenFill);
    handle.addEllipse(QRectF(245, 145, 112, 132));
    handle.addEllipse(QRectF(270, 172, 62, 78));
    fillShape(p, handle, blue, ink, 7);

    QPainterPath body;
    body.moveTo(100, 110);
    body.lineTo(300, 110);
    body.lineTo(283, 300);
    body.quadTo(280, 332, 250, 332);
    body.lineTo(150, 332);
    body.quadTo(120, 332, 117, 300);
    body.closeSubpath();
    fillShape(p, body, blue, ink, 8);

    // As wide as the body's top edge (x 100 to 300), so it covers that straight line and gives the
    // cup a round rim.
    fillShape(p, ellipsePath({200, 110}, 100, 16), QColor(0x6f, 0x4e, 0x37), ink, 7);
}

void drawUmbrella(QPainter& p) // 300 x 500
{
    const QColor ink(0x2e, 0x12, 0x3d);
    strokeLine(p, {150, 190}, {150, 425}, QColor(0x44, 0x44, 0x44), 10);
    QPainterPath hook;
    hook.moveTo(150, 420);
    hook.lineTo(150, 445);
    // Angle 0 is the rectangle's rightmost point, (150, 445), where the path already stands. The
    // negative sweep runs clockwise through the bottom to (100, 445).
    hook.arcTo(QRectF(100, 420, 50, 50), 0, -180);
    hook.lineTo(100, 432);
    strokePath(p, hook, QColor(0x7a, 0x4a, 0x1e), 14);

    strokeLine(p, {150, 72}, {150, 42}, ink, 9);

    QPainterPath canopy;
    canopy.moveTo(20, 200);
    // Runs clockwise from (20, 200) over the top at y 70 to (280, 200), where the scallops take
    // over.
    canopy.arcTo(QRectF(20, 70, 260, 260), 180, -180);
    for (int i = 0; i < 4; ++i) {
        // The scallops run from right to left, 65 px each: the first from 280 to 215, the last
        // from 85 back to 20. Their middles rise to y 186.
        const qreal x0 = 280 - 65.0 * i;
        canopy.quadTo(x0 - 32.5, 172, x0 - 65, 200);
    }
    canopy.closeSubpath();
    fillShape(p, canopy, QColor(0x9b, 0x4d, 0xca), ink, 7);

    // The ribs end at the inner points where two scallops meet, so these values must change along
    // with the scallop width.
    for (const qreal x : {85.0, 150.0, 215.0}) {
        QPainterPath rib;
        rib.moveTo(150, 72);
        rib.quadTo(150 + (x - 150) * 0.45, 120, x, 200);
        strokePath(p, rib, ink, 4);
    }
}

void drawKey(QPainter& p) // 500 x 300
{
    QPainterPath key = ellipsePath({118, 150}, 78, 78);
    QPainterPath part;
    part.addRect(QRectF(180, 131, 290, 38));
    // Uniting the parts gives one outline around the whole key, with no lines across the joints.
    // For that the parts must overlap: the shaft starts at 180, inside the ring's edge at 196, and
    // the teeth start 9 px above the shaft's lower edge.
    key = key.united(part);
    for (const QRectF& tooth :
         {QRectF(362, 160, 26, 58), QRectF(404, 160, 24, 40), QRectF(444, 160, 26, 62)}) {
        QPainterPath t;
        t.addRect(tooth);
        key = key.united(t);
    }
    // Cut out after the unions, so the hole gets an outline too and shows the background.
    key = key.subtracted(ellipsePath({103, 150}, 30, 30));
    fillShape(p, key, QColor(0xe5, 0xb9, 0x3c), QColor(0x6b, 0x50, 0x00), 7);
    strokeLine(p, {200, 150}, {340, 150}, QColor(0xb0, 0x86, 0x1c), 5);
}

void drawTree(QPainter& p) // 300 x 500
{
    strokeLine(p, {25, 470}, {275, 470}, QColor(0x3d, 0x7a, 0x2a), 8);
    fillShape(p, polygonPath(QPolygonF({{116, 472}, {133, 280}, {167, 280}, {184, 472}})),
              QColor(0x8b, 0x5a, 0x2b), QColor(0x3b, 0x22, 0x0e), 7);

    QPainterPath crown;
    struct Blob { qreal x, y, r; };
    for (const Blob b : {Blob{150, 110, 72}, Blob{92, 160, 58}, Blob{208, 160, 58},
                         Blob{85, 235, 58}, Blob{215, 235, 58}, Blob{150, 250, 72},
                         Blob{150, 180, 80}}) {
        // Merged before drawing so that the circles' edges do not show inside the crown. The crown
        // reaches down to y 322 and hides the trunk's top at 280.
        crown = crown.united(ellipsePath({b.x, b.y}, b.r, b.r));
    }
    fillShape(p, crown, QColor(0x3f, 0xa3, 0x4d), QColor(0x1e, 0x5a, 0x26), 7);
}

void drawStar(QPainter& p) // 400 x 400
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, straight up, and alternates outer and inner corners every 36
        // degrees: i = 0 gives (200, 40), i = 1 about (242, 157).
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = (i % 2 == 0) ? 175.0 : 72.0;
        // The centre lies at y 215 because the lower tips reach down only about 142 px against 175
        // for the top one; the margins come to 40 and about 43 px.
        star << QPointF(200 + r * std::cos(a), 215 + r * std::sin(a));
    }
    fillShape(p, polygonPath(star), QColor(0xff, 0xd2, 0x3f), QColor(0xa8, 0x74, 0x00), 9);
}

void drawCar(QPainter& p) // 640 x 480
{
    const QColor ink(0x12, 0x3a, 0x63);
    strokeLine(p, {20, 396}, {620, 396}, QColor(0x88, 0x88, 0x88), 6);

    QPainterPath body;
    body.addRoundedRect(QRectF(55, 222, 530, 118), 32, 32);
    // The cabin dips 8 px into the lower body, so the union leaves one outline without a seam.
    body = body.united(polygonPath(QPolygonF({{165, 230}, {232, 135}, {428, 135}, {510, 230}})));
    fillShape(p, body, QColor(0x2e, 0x86, 0xde), ink, 8);

    const QColor glass(0xd6, 0xf0, 0xff);
    fillShape(p, polygonPath(QPolygonF({{192, 222}, {244, 152}, {320, 152}, {320, 222}})), glass,
              ink, 5);
    fillShape(p, polygonPath(QPolygonF({{340, 222}, {340, 152}, {418, 152}, {472, 222}})), glass,
              ink, 5);
    strokeLine(p, {330, 232}, {330, 330}, ink, 4);
    strokeLine(p, {348, 250}, {372, 250}, ink, 5);

    fillShape(p, ellipsePath({568, 258}, 12, 18), QColor(0xff, 0xe0, 0x66), ink, 4);
    QPainterPath tail;
    tail.addRect(QRectF(58, 245, 14, 30));
    fillShape(p, tail, QColor(0xe7, 0x4c, 0x3c), ink, 4);

    for (const qreal x : {170.0, 470.0}) {
        // The wheel centres lie on the body's lower edge, y 340; radius 54 plus half the outline
        // reaches the road line at 396.
        fillShape(p, ellipsePath({x, 340}, 54, 54), QColor(0x22, 0x22, 0x22), Qt::black, 4);
        fillShape(p, ellipsePath({x, 340}, 22, 22), QColor(0xbb, 0xbb, 0xbb), Qt::black, 4);
    }
}

void drawGlasses(QPainter& p) // 600 x 300
{
    const QColor frame(0x22, 0x22, 0x22);
    strokeLine(p, {62, 128}, {16, 100}, frame, 12);
    strokeLine(p, {538, 128}, {584, 100}, frame, 12);

    QPainterPath bridge;
    bridge.moveTo(258, 140);
    bridge.quadTo(300, 98, 342, 140);
    strokePath(p, bridge, frame, 14);

    // Drawn last so that the lenses cover the inner ends of the side arms and both ends of the
    // bridge.
    for (const qreal x : {60.0, 340.0}) {
        QPainterPath lens;
        lens.addRoundedRect(QRectF(x, 95, 200, 140), 60, 60);
        fillShape(p, lens, QColor(0xdf, 0xf1, 0xff), frame, 14);
        strokeLine(p, {x + 40, 140}, {x + 75, 118}, Qt::white, 10);
        strokeLine(p, {x + 45, 170}, {x + 105, 128}, Qt::white, 8);
    }
}

void drawPencil(QPainter& p) // 1200 x 200
{
    const QColor ink(0x3a, 0x2a, 0x10);

    fillShape(p, polygonPath(QPolygonF({{236, 55}, {70, 100}, {236, 145}})),
              QColor(0xf3, 0xcf, 0x9b), ink, 6);
    // Graphite point: the part of the cone left of x = 118.
    const qreal spread = 45.0 * (118 - 70) / (236 - 70);
    // `spread` is the cone's half height at x = 118: 45 * 48 / 166, about 13. The corners at y 87
    // and 113 therefore lie on the cone's edges.
    fillShape(p, polygonPath(QPolygonF({{70, 100}, {118, 100 - spread}, {118, 100 + spread}})),
              QColor(0x33, 0x33, 0x33), ink, 6);

    QPainterPath eraser;
    // Starts 15 px inside the ferrule, which is drawn later and hides the eraser's left end.
    eraser.addRoundedRect(QRectF(1080, 57, 95, 86), 22, 22);
    fillShape(p, eraser, QColor(0xf4, 0x9a, 0xc1), ink, 6);

    // The painted body ends in three scallops, one per visible facet.
    QPainterPath body;
    body.moveTo(1050, 55);
    body.lineTo(236, 55);
    body.quadTo(208, 70, 236, 85);
    body.quadTo(208, 100, 236, 115);
    body.quadTo(208, 130, 236, 145);
    body.lineTo(1050, 145);
    body.closeSubpath();
    // The stops come in pairs 0.001 apart, which makes hard steps instead of a blend. Over the 90
    // px height they fall at about y 85 and 115, where the scallops meet and the facet lines run.
    QLinearGradient facets(0, 55, 0, 145);
    const QColor top(0xfb, 0xdc, 0x5a), middle(0xf2, 0xb8, 0x24), bottom(0xd9, 0x98, 0x14);
    facets.setColorAt(0.0, top);
    facets.setColorAt(0.333, top);
    facets.setColorAt(0.334, middle);
    facets.setColorAt(0.666, middle);
    facets.setColorAt(0.667, bottom);
    facets.setColorAt(1.0, bottom);
    // Set by hand because fillShape takes a plain colour, not a gradient.
    p.setPen(outlinePen(ink, 6));
    p.setBrush(facets);
    p.drawPath(body);
    strokeLine(p, {240, 85}, {1050, 85}, QColor(0xb8, 0x80, 0x10), 2);
    strokeLine(p, {240, 115}, {1050, 115}, QColor(0xb8, 0x80, 0x10), 2);

    QPainterPath ferrule;
    ferrule.addRect(QRectF(1050, 51, 45, 98));
    fillShape(p, ferrule, QColor(0xc8, 0xc8, 0xc8), ink, 6);
    for (const qreal x : {1064.0, 1080.0})
        strokeLine(p, {x, 54}, {x, 146}, QColor(0x80, 0x80, 0x80), 3);
}

void drawTick(QPainter& p) // 90 x 80
{
    QPainterPath tick;
    tick.moveTo(14, 44);
    tick.lineTo(35, 65);
    tick.lineTo(77, 15);
    // The same path is stroked twice; the narrower light stroke leaves a dark rim of (19 - 11) / 2
    // = 4 px on each side.
    strokePath(p, tick, QColor(0x1b, 0x6b, 0x2a), 19);
    strokePath(p, tick, QColor(0x3c, 0xba, 0x54), 11);
}

// Drawn in a 64-unit square scaled to `size` px. Strokes never get thinner
// than 1.5 px, so the 16 px icon stays crisp; the grille lines appear only
// from 32 px up, where they can be told apart.
void drawMicrophone(QPainter& p, int size)
{
    const QColor ink(0x1b, 0x3a, 0x2d);
    const QColor mint(0xb1, 0xdd, 0xc6);
    const qreal unitsPerPixel = 64.0 / size;
    // At 16 px one pixel is 4 units, so stroke(4) gives 6 units, or 1.5 px; at 64 px it stays at
    // 4.
    const auto stroke = [unitsPerPixel](qreal units) {
        return std::max(units, 1.5 * unitsPerPixel);
    };
    // The scale stays on the painter after the return, so a caller that goes on drawing must save
    // and restore it.
    p.scale(1 / unitsPerPixel, 1 / unitsPerPixel);

    fillShape(p, ellipsePath({32, 32}, 29.5, 29.5), mint, ink, stroke(4));

    QPainterPath stand;
    stand.moveTo(18, 26);
    stand.lineTo(18, 30);
    // The positive sweep runs anticlockwise from (18, 30) through the bottom at (32, 44), where
    // the pole starts, to (46, 30).
    stand.arcTo(QRectF(18, 16, 28, 28), 180, 180);
    stand.lineTo(46, 26);
    strokePath(p, stand, ink, stroke(4.5));
    strokeLine(p, {32, 44}, {32, 50}, ink, stroke(4.5));
    strokeLine(p, {24, 51}, {40, 51}, ink, stroke(4.5));

    QPainterPath head;
    head.addRoundedRect(QRectF(24.5, 10, 15, 27), 7.5, 7.5);
    fillShape(p, head, ink, ink, stroke(2));
    if (size >= 32) {
        for (const qreal y : {18.0, 23.0, 28.0})
            strokeLine(p, {28.5, y}, {35.5, y}, mint, 2);
    }
}

QImage whiteCanvas(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is needed before painting.
    image.fill(Qt::white);
    return image;
}

QImage clearCanvas(QSize size)
{
    // The alpha channel keeps unpainted areas see-through, which RGB32 cannot do.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace orvanti::demo
