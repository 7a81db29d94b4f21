// The regulator seen from the front: a grey steel enclosure with heat-sink fins on top, the blue
// front label, a rating plate, the terminal area and cable glands underneath. Drawn for a
// 700 x 1138 canvas; other sizes scale the same drawing.
#include "draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Soft drop shadow made of ten rounded rectangles offset (8, 10) from the body, the i-th grown by
// i units on every side, each black at alpha 7. Overlaps add up, so the middle gets all ten layers
// and the outermost ring gets one. drawDevice paints it before the body, which then hides all of
// it except the strip the offset pushes out right and below.
void drawShadow(QPainter &p, const QRectF &body)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        p.setBrush(QColor(0, 0, 0, 7));
        p.drawRoundedRect(body.translated(8, 10).adjusted(-i, -i, i, i), 22 + i, 22 + i);
    }
    p.restore();
}

// drawDevice paints the tab before the body, so only the part sticking out past the body's edge
// stays visible. The slot's corner radius is half its 18-unit height, which gives it fully round
// ends.
void drawMountingTab(QPainter &p, const QRectF &tab)
{
    p.save();
    QLinearGradient steel(tab.topLeft(), tab.topRight());
    steel.setColorAt(0.0, QColor("#9da3aa"));
    steel.setColorAt(0.5, QColor("#e1e4e8"));
    steel.setColorAt(1.0, QColor("#8b9198"));
    p.setPen(QPen(QColor("#4d5258"), 2));
    p.setBrush(steel);
    p.drawRoundedRect(tab, 10, 10);
    // Slotted hole for the fixing screw.
    const QRectF slot(tab.center().x() - 22, tab.center().y() - 9, 44, 18);
    p.setBrush(QColor("#2a2d31"));
    p.drawRoundedRect(slot, 9, 9);
    p.restore();
}

// The paint gradient runs left to right with its brightest stop at 18% of the width; the unfilled
// outline 12 units inside the 3-unit border draws the cover seam.
void drawBody(QPainter &p, const QRectF &body)
{
    p.save();
    QLinearGradient paint(body.topLeft(), body.topRight());
    paint.setColorAt(0.0, QColor("#a9aeb5"));
    paint.setColorAt(0.18, QColor("#dde0e4"));
    paint.setColorAt(0.55, QColor("#cfd3d8"));
    paint.setColorAt(1.0, QColor("#9ca2a9"));
    p.setPen(QPen(QColor("#50555c"), 3));
    p.setBrush(paint);
    p.drawRoundedRect(body, 22, 22);
    // The front cover's seam, a little inside the outline.
    p.setPen(QPen(QColor(60, 64, 70, 120), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body.adjusted(12, 12, -12, -12), 14, 14);
    p.restore();
}

// Aluminium heat-sink fins seen end-on through the top of the enclosure.
void drawFins(QPainter &p, const QRectF &area)
{
    p.save();
    p.setPen(QPen(QColor("#3f444a"), 2));
    p.setBrush(QColor("#2d3136"));
    p.drawRoundedRect(area, 8, 8);
    // The fins share the width left after an 8-unit margin each side, and a fin fills the middle
    // 64% of its pitch. For the 576-unit area, pitch = 560 / 21 ≈ 26.7, so fins are about 17.1
    // wide with 9.6 gaps, and 124 high.
    const int count = 21;
    const qreal pitch = (area.width() - 16) / count;
    for (int i = 0; i < count; ++i) {
        const QRectF fin(area.left() + 8 + i * pitch + pitch * 0.18, area.top() + 8, pitch * 0.64, area.height() - 16);
        QLinearGradient metal(fin.topLeft(), fin.topRight());
        metal.setColorAt(0.0, QColor("#f3f5f7"));
        metal.setColorAt(0.5, QColor("#c3c8cd"));
        metal.setColorAt(1.0, QColor("#7d838a"));
        p.setPen(Qt::NoPen);
        p.setBrush(metal);
        p.drawRoundedRect(fin, 3, 3);
    }
    // Shade at the top of the opening.
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    // The overlay fades from alpha 110 to clear by 30% of the height, and it has no outline
    // because the pen is still NoPen from the fin loop.
    shade.setColorAt(0.0, QColor(0, 0, 0, 110));
    shade.setColorAt(0.3, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawRoundedRect(area, 8, 8);
    p.restore();
}

// Apex 0.55·size above c, base 0.50·size below and 1.24·size wide; at the plate's size 66 the
// triangle is about 69 high and 82 wide.
void drawWarningSign(QPainter &p, QPointF c, qreal size)
{
    p.save();
    QPainterPath triangle;
    triangle.moveTo(c.x(), c.y() - size * 0.55);
    triangle.lineTo(c.x() + size * 0.62, c.y() + size * 0.50);
    triangle.lineTo(c.x() - size * 0.62, c.y() + size * 0.50);
    triangle.closeSubpath();
    p.setPen(QPen(QColor("#111111"), size * 0.07, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(QColor("#f7c81e"));
    p.drawPath(triangle);
    QPainterPath bolt;
    bolt.moveTo(c.x() + size * 0.06, c.y() - size * 0.30);
    bolt.lineTo(c.x() - size * 0.14, c.y() + size * 0.08);
    bolt.lineTo(c.x() + size * 0.02, c.y() + size * 0.08);
    bolt.lineTo(c.x() - size * 0.08, c.y() + size * 0.40);
    bolt.lineTo(c.x() + size * 0.16, c.y() - size * 0.02);
    bolt.lineTo(c.x(), c.y() - size * 0.02);
    bolt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#111111"));
    p.drawPath(bolt);
    p.restore();
}

// Below the stem, three bars with half-widths 0.30, 0.20 and 0.10 of size step 0.12·size lower
// each; at size 46 they are 27.6, 18.4 and 9.2 wide.
void drawEarthSign(QPainter &p, QPointF c, qreal size)
{
    p.save();
    p.setPen(QPen(QColor("#1c8a2e"), size * 0.08));
    p.setBrush(Qt::white);
    p.drawEllipse(c, size * 0.5, size * 0.5);
    p.setPen(QPen(QColor("#111111"), size * 0.07, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x(), c.y() - size * 0.32), QPointF(c.x(), c.y() + size * 0.02));
    for (int i = 0; i < 3; ++i) {
        const qreal half = size * (0.30 - i * 0.10);
        const qreal y = c.y() + size * (0.05 + i * 0.12);
        p.drawLine(QPointF(c.x() - half, y), QPointF(c.x() + half, y));
    }
    p.restore();
}

void drawRatingPlate(QPainter &p, const QRectF &plate)
{
    p.save();
    QLinearGradient silver(plate.topLeft(), plate.bottomRight());
    silver.setColorAt(0.0, QColor("#fafafa"));
    silver.setColorAt(1.0, QColor("#d5d9de"));
    p.setPen(QPen(QColor("#6d737a"), 2));
    p.setBrush(silver);
    p.drawRoundedRect(plate, 6, 6);
    const QColor ink("#1e2530");
    // The text column leaves the right 150 units for the two signs, centred 100 and 34 from the
    // right edge. Three 26-unit rows from 8 below the top end at 86, inside the 92-unit plate.
    const qreal textWidth = plate.width() - 150;
    const QRectF text(plate.left() + 16, plate.top() + 8, textWidth, 26);
    drawCentredText(p, text, "VRK-5P-400   зав. № 0418", 17, true, ink);
    drawCentredText(p, text.translated(0, 26), "3~ 380 В   50 Гц   Iном 400 А", 17, false, ink);
    drawCentredText(p, text.translated(0, 52), "Modbus RTU / RS-485     IP20     2018", 16, false, ink);
    drawWarningSign(p, QPointF(plate.right() - 100, plate.center().y() + 2), 66);
    drawEarthSign(p, QPointF(plate.right() - 34, plate.center().y()), 46);
    p.restore();
}

void drawPowerTerminal(QPainter &p, const QRectF &cell, const QString &name)
{
    p.save();
    drawCentredText(p, QRectF(cell.left(), cell.top(), cell.width(), 26), name, 20, true, Qt::white);
    // For the 70 × 120 cells from drawTerminalArea: housing 62 × 90 under the 26-unit label,
    // copper bus 46 × 70, screw radius about 14.7.
    const QRectF housing(cell.left() + 4, cell.top() + 30, cell.width() - 8, cell.height() - 30);
    p.setPen(QPen(QColor("#15171a"), 2));
    p.setBrush(QColor("#5a6068"));
    p.drawRoundedRect(housing, 6, 6);
    const QRectF bus(housing.adjusted(8, 10, -8, -10));
    QLinearGradient copper(bus.topLeft(), bus.topRight());
    copper.setColorAt(0.0, QColor("#9c5b28"));
    copper.setColorAt(0.45, QColor("#f0b074"));
    copper.setColorAt(1.0, QColor("#8a4b1c"));
    p.setPen(QPen(QColor("#5b300f"), 1.5));
    p.setBrush(copper);
    p.drawRoundedRect(bus, 3, 3);
    drawScrew(p, QPointF(bus.center().x(), bus.center().y() - 2), bus.width() * 0.32);
    p.restore();
}

void drawControlTerminal(QPainter &p, const QRectF &cell, int number)
{
    p.save();
    drawCentredText(p, QRectF(cell.left(), cell.top(), cell.width(), 20), QString::number(number), 15, true, Qt::white);
    // The block starts under the 20-unit number; the screw sits 30% down it and the square wire
    // entry, 52% of the block width on a side, ends 6 above its bottom.
    const QRectF block(cell.left() + 2, cell.top() + 22, cell.width() - 4, cell.height() - 22);
    QLinearGradient green(block.topLeft(), block.topRight());
    green.setColorAt(0.0, QColor("#1d7a3a"));
    green.setColorAt(0.5, QColor("#34b25a"));
    green.setColorAt(1.0, QColor("#176630"));
    p.setPen(QPen(QColor("#0c3a1a"), 1.5));
    p.setBrush(green);
    p.drawRect(block);
    drawScrew(p, QPointF(block.center().x(), block.top() + block.height() * 0.30), block.width() * 0.30);
    // Wire entry.
    const qreal side = block.width() * 0.52;
    p.setPen(QPen(QColor("#0c3a1a"), 1.5));
    p.setBrush(QColor("#0d1f14"));
    p.drawRect(QRectF(block.center().x() - side / 2, block.bottom() - side - 6, side, side));
    p.restore();
}

void drawTerminalArea(QPainter &p, const QRectF &area)
{
    p.save();
    QLinearGradient plastic(area.topLeft(), area.bottomLeft());
    plastic.setColorAt(0.0, QColor("#3d4249"));
    plastic.setColorAt(1.0, QColor("#262a2f"));
    p.setPen(QPen(QColor("#15171a"), 3));
    p.setBrush(plastic);
    p.drawRoundedRect(area, 12, 12);

    // Inputs step right from the left edge and outputs are mirrored from the right. For the
    // 576-wide area at x 62, L1–L3 start at 84, 166, 248 and T1–T3 at 382, 464, 546, so the
    // divider at x 350 falls in the gap between L3, ending at 318, and T1.
    const qreal pitch = 82;
    const qreal width = 70;
    const QString inputs[3] = {"L1", "L2", "L3"};
    const QString outputs[3] = {"T1", "T2", "T3"};
    const qreal top = area.top() + 12;
    const qreal height = 120;
    for (int i = 0; i < 3; ++i) {
        drawPowerTerminal(p, QRectF(area.left() + 22 + i * pitch, top, width, height), inputs[i]);
        drawPowerTerminal(p, QRectF(area.right() - 22 - width - (2 - i) * pitch, top, width, height), outputs[i]);
    }
    p.setPen(QPen(QColor("#8c939b"), 2, Qt::DashLine));
    p.drawLine(QPointF(area.center().x(), top + 6), QPointF(area.center().x(), top + height));

    // For 576 units each control cell is (576 − 80) / 12 ≈ 41.3 wide; in drawDevice's layout the
    // strip runs from y 984 to 1074, 78 high.
    const int count = 12;
    const qreal stripLeft = area.left() + 40;
    const qreal cellWidth = (area.width() - 80) / count;
    const qreal stripTop = top + height + 14;
    for (int i = 0; i < count; ++i)
        drawControlTerminal(p, QRectF(stripLeft + i * cellWidth, stripTop, cellWidth, area.bottom() - stripTop - 12), i + 1);
    p.restore();
}

// A cable gland screwed into the bottom wall: hex nut, tapered sealing cap, cable.
void drawGland(QPainter &p, QPointF top)
{
    p.save();
    // The cable stub, 26 to 40 below top, is painted first so the cap reaching 28 overlaps its
    // upper end; the cap tapers from half-width 26 to 15.
    QLinearGradient cable(top - QPointF(13, 0), top + QPointF(13, 0));
    cable.setColorAt(0.0, QColor("#0e0e0f"));
    cable.setColorAt(0.5, QColor("#4d4f52"));
    cable.setColorAt(1.0, QColor("#0e0e0f"));
    p.setPen(Qt::NoPen);
    p.setBrush(cable);
    p.drawRect(QRectF(top.x() - 13, top.y() + 26, 26, 14));

    QLinearGradient plastic(top - QPointF(32, 0), top + QPointF(32, 0));
    plastic.setColorAt(0.0, QColor("#161719"));
    plastic.setColorAt(0.35, QColor("#6a6d72"));
    plastic.setColorAt(1.0, QColor("#111214"));
    p.setPen(QPen(QColor("#050506"), 1.5));
    p.setBrush(plastic);
    const QRectF nut(top.x() - 32, top.y(), 64, 13);
    p.drawRect(nut);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1.5));
    for (qreal dx : {-11.0, 11.0})
        p.drawLine(QPointF(top.x() + dx, nut.top() + 1), QPointF(top.x() + dx, nut.bottom() - 1));
    QPainterPath cap;
    cap.moveTo(top.x() - 26, top.y() + 13);
    cap.lineTo(top.x() + 26, top.y() + 13);
    cap.quadTo(top.x() + 24, top.y() + 27, top.x() + 15, top.y() + 28);
    cap.lineTo(top.x() - 15, top.y() + 28);
    cap.quadTo(top.x() - 24, top.y() + 27, top.x() - 26, top.y() + 13);
    p.setPen(QPen(QColor("#050506"), 1.5));
    p.setBrush(plastic);
    p.drawPath(cap);
    p.restore();
}

} // namespace

QImage drawDevice(int width, int height)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    setUpPainter(p);
    // x and y scale separately, so sizes with another aspect ratio stretch the drawing.
    p.scale(width / 700.0, height / 1138.0);

    const QRectF body(30, 40, 640, 1058);
    // Top tabs span y 6–62 and the body starts at 40; bottom tabs span 1076–1132 and the body ends
    // at 1098, so the body painted after them hides their inner ends.
    for (qreal x : {70.0, 530.0}) {
        drawMountingTab(p, QRectF(x, 6, 100, 56));
        drawMountingTab(p, QRectF(x, 1076, 100, 56));
    }
    drawShadow(p, body);
    drawBody(p, body);
    // y 1099.5 is half the body's 3-unit outline below its edge, so the nuts start at the outside
    // of the stroke.
    for (qreal x : {230.0, 350.0, 470.0})
        drawGland(p, QPointF(x, body.bottom() + 1.5));

    // The four parts share x 62 and width 576 and stack with 16-unit gaps: 64–204, 222–714,
    // 730–822, 838–1074.
    drawFins(p, QRectF(62, 64, 576, 140));
    drawFrontPanel(p, QRectF(62, 222, 576, 492));
    drawRatingPlate(p, QRectF(62, 730, 576, 92));
    drawTerminalArea(p, QRectF(62, 838, 576, 236));

    // The screws sit 22 units in from the body's edges, matching its corner radius, and come last
    // so nothing covers them.
    for (QPointF corner : {QPointF(52, 62), QPointF(648, 62), QPointF(52, 1076), QPointF(648, 1076)})
        drawScrew(p, corner, 10);
    return image;
}
