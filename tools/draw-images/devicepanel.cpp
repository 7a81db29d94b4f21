// The regulator's blue front label: name, model, a four-digit LED display, status LEDs and keys.
#include "draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

// Segments a..g of a seven-segment digit, as bits 0..6.
const int kDigitSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

// Hexagonal segment with pointed tips at from and to, thickness t, flat sides starting t/2 in from
// each tip; only horizontal or vertical segments work, chosen by whether the y values match.
// Example: (0,0) to (20,0), t = 4 gives (0,0), (2,−2), (18,−2), (20,0), (18,2), (2,2).
QPolygonF segment(QPointF from, QPointF to, qreal t)
{
    const bool horizontal = qFuzzyCompare(from.y(), to.y());
    const QPointF along = horizontal ? QPointF(t / 2, 0) : QPointF(0, t / 2);
    const QPointF across = horizontal ? QPointF(0, t / 2) : QPointF(t / 2, 0);
    return QPolygonF({from, from + along - across, to - along - across, to, to - along + across,
                      from + along + across});
}

void drawDigit(QPainter &p, const QRectF &cell, int digit, bool point, const QColor &lit, const QColor &unlit)
{
    // Centre lines run t/2 inside the cell so strokes stay within it, and g shortens both ends of
    // every segment so neighbours do not touch.
    const qreal t = cell.width() * 0.17;
    const qreal g = t * 0.22; // gap between neighbouring segments
    const qreal l = cell.left() + t / 2, r = cell.right() - t / 2;
    const qreal top = cell.top() + t / 2, mid = cell.center().y(), bottom = cell.bottom() - t / 2;
    const QPolygonF segments[7] = {
        segment({l + g, top}, {r - g, top}, t),       // a
        segment({r, top + g}, {r, mid - g}, t),       // b
        segment({r, mid + g}, {r, bottom - g}, t),    // c
        segment({l + g, bottom}, {r - g, bottom}, t), // d
        segment({l, mid + g}, {l, bottom - g}, t),    // e
        segment({l, top + g}, {l, mid - g}, t),       // f
        segment({l + g, mid}, {r - g, mid}, t),       // g
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // digit must be 0 to 9, since it indexes kDigitSegments directly; bit i of its entry
        // lights segment i.
        p.setBrush((kDigitSegments[digit] >> i) & 1 ? lit : unlit);
        p.drawPolygon(segments[i]);
    }
    p.setBrush(point ? lit : unlit);
    // The point is drawn for every digit, right of the cell and level with its bottom stroke, lit
    // only when point is true.
    p.drawEllipse(QPointF(cell.right() + t * 1.1, cell.bottom() - t / 2), t * 0.55, t * 0.55);
}

void drawDisplay(QPainter &p, const QRectF &window)
{
    p.save();
    QLinearGradient bezel(window.topLeft(), window.bottomLeft());
    bezel.setColorAt(0.0, QColor("#0c0f12"));
    bezel.setColorAt(1.0, QColor("#3b4350"));
    p.setPen(QPen(QColor("#08090b"), 3));
    p.setBrush(bezel);
    p.drawRoundedRect(window, 10, 10);
    const QRectF glass = window.adjusted(12, 12, -12, -12);
    p.setBrush(QColor("#1a0506"));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(glass, 5, 5);

    // "75.0" in slanted red segments; the unlit segments glow faintly as on a real display.
    const QColor lit("#ff3b2a");
    const QColor unlit(255, 60, 40, 16);
    // −1 marks a blank position, drawn as an 8 with every segment unlit.
    const int digits[4] = {-1, 7, 5, 0};
    const qreal pitch = glass.width() / 4.4;
    const qreal cellWidth = pitch * 0.66;
    const qreal cellHeight = glass.height() * 0.74;
    const qreal slant = 0.08;
    // With the 372 × 104 glass from drawFrontPanel, pitch ≈ 84.5 and cells ≈ 55.8 × 77. The shear
    // moves lower rows left by up to slant·cellHeight ≈ 6.2, so that is added before halving the
    // free width: (372 − 309.4 + 6.2) / 2 ≈ 34.4.
    p.translate(glass.left() + (glass.width() - 3 * pitch - cellWidth + slant * cellHeight) / 2,
                glass.top() + (glass.height() - cellHeight) / 2);
    p.shear(-slant, 0);
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(i * pitch, 0, cellWidth, cellHeight);
        if (digits[i] < 0) {
            drawDigit(p, cell, 8, false, unlit, unlit);
            continue;
        }
        drawDigit(p, cell, digits[i], i == 2, lit, unlit);
    }
    // Restoring here undoes the translate and shear, so the reflection lands on the unsheared
    // glass.
    p.restore();

    // Reflection on the glass.
    p.save();
    QLinearGradient shine(glass.topLeft(), glass.bottomLeft());
    shine.setColorAt(0.0, QColor(255, 255, 255, 45));
    shine.setColorAt(0.45, QColor(255, 255, 255, 8));
    // The drop from alpha 8 to 0 between 45% and 46% gives the sheen a sharp lower edge.
    shine.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRoundedRect(glass, 5, 5);
    p.restore();
}

void drawLed(QPainter &p, QPointF c, const QColor &colour, bool lit)
{
    p.save();
    // A lit LED gets a halo twice the bezel radius; the lens then uses a lighter or darker shade
    // of the same colour, so an unlit LED still shows its hue.
    if (lit) {
        QRadialGradient glow(c, 26);
        QColor halo = colour;
        halo.setAlpha(110);
        glow.setColorAt(0.0, halo);
        glow.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 26, 26);
    }
    p.setPen(QPen(QColor("#0d1420"), 2));
    p.setBrush(QColor("#c9ced6"));
    p.drawEllipse(c, 13, 13);
    QRadialGradient lens(c, 10, c - QPointF(3, 3));
    lens.setColorAt(0.0, lit ? colour.lighter(170) : colour.darker(180));
    lens.setColorAt(1.0, lit ? colour : colour.darker(320));
    p.setPen(Qt::NoPen);
    p.setBrush(lens);
    p.drawEllipse(c, 10, 10);
    p.restore();
}

void drawKey(QPainter &p, QPointF c, const QColor &colour)
{
    p.save();
    p.setPen(QPen(QColor("#0d1420"), 2));
    p.setBrush(QColor("#aeb5bf"));
    p.drawEllipse(c, 25, 25);
    QRadialGradient cap(c, 21, c - QPointF(6, 7));
    cap.setColorAt(0.0, colour.lighter(160));
    cap.setColorAt(1.0, colour.darker(150));
    p.setPen(QPen(colour.darker(220), 1.5));
    p.setBrush(cap);
    p.drawEllipse(c, 20, 20);
    p.restore();
}

// Thyristor sign: a diode (triangle onto a bar) with the gate lead, inside a ring.
void drawThyristorMark(QPainter &p, QPointF c, qreal r)
{
    p.save();
    p.setPen(QPen(Qt::white, r * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    // h places the downward triangle between c.y ± h/2 with the bar on its base; at r = 50, h =
    // 27.5.
    const qreal h = r * 0.55;
    QPainterPath diode;
    diode.moveTo(c.x() - h * 0.7, c.y() - h * 0.5);
    diode.lineTo(c.x() + h * 0.7, c.y() - h * 0.5);
    diode.lineTo(c.x(), c.y() + h * 0.5);
    diode.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawPath(diode);
    p.setPen(QPen(Qt::white, r * 0.09, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - h * 0.75, c.y() + h * 0.5), QPointF(c.x() + h * 0.75, c.y() + h * 0.5));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() - h * 0.5));
    p.drawLine(QPointF(c.x(), c.y() + h * 0.5), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() + h * 0.3, c.y() + h * 0.25), QPointF(c.x() + h * 0.85, c.y() + h * 0.85));
    p.restore();
}

} // namespace

// Positions are fixed offsets from the panel's top-left and only the rule and display follow its
// width; the last labels end 462 below the top, inside the 492-unit panel drawDevice passes.
void drawFrontPanel(QPainter &p, const QRectF &panel)
{
    p.save();
    QLinearGradient blue(panel.topLeft(), panel.bottomRight());
    blue.setColorAt(0.0, QColor("#2a62a8"));
    blue.setColorAt(1.0, QColor("#163766"));
    p.setPen(QPen(QColor("#0e2443"), 3));
    p.setBrush(blue);
    p.drawRoundedRect(panel, 16, 16);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(14, 14, -14, -14), 8, 8);

    const qreal x = panel.left();
    const qreal y = panel.top();
    const qreal w = panel.width();

    QFont logo("DejaVu Sans");
    logo.setPixelSize(104);
    logo.setBold(true);
    logo.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(logo);
    p.setPen(QColor(0, 0, 0, 90));
    // The first pass is a translucent black shadow offset 4 units right and down.
    p.drawText(QRectF(x + 44, y + 26, w, 120), Qt::AlignLeft | Qt::AlignVCenter, "VRK");
    p.setPen(Qt::white);
    p.drawText(QRectF(x + 40, y + 22, w, 120), Qt::AlignLeft | Qt::AlignVCenter, "VRK");
    drawThyristorMark(p, QPointF(x + w - 96, y + 82), 50);

    p.setPen(QPen(QColor("#f2b81c"), 5));
    p.drawLine(QPointF(x + 40, y + 150), QPointF(x + w - 40, y + 150));
    drawCentredText(p, QRectF(x, y + 158, w, 36), "ТИРИСТОРНЫЙ РЕГУЛЯТОР МОЩНОСТИ", 21, true, Qt::white);
    drawCentredText(p, QRectF(x, y + 196, w, 44), "VRK-5P-400", 36, true, QColor("#d7e7ff"));

    // Of the 180 units held back, 70 are the left margin and the rest hold the 60-wide "%" box 4
    // units right of the display.
    const QRectF display(x + 70, y + 252, w - 180, 128);
    drawDisplay(p, display);
    drawCentredText(p, QRectF(display.right() + 4, display.top(), 60, display.height()), "%", 40, true, Qt::white);

    const qreal ledY = y + 418;
    const struct { qreal dx; const char *text; QColor colour; bool lit; } leds[] = {
        {90, "СЕТЬ", QColor("#39e639"), true},
        {200, "РАБОТА", QColor("#39e639"), true},
        {310, "АВАРИЯ", QColor("#ff3020"), false},
    };
    for (const auto &led : leds) {
        drawLed(p, QPointF(x + led.dx, ledY), led.colour, led.lit);
        // Labels are centred under the LEDs, starting 18 below centre, clear of the 13-unit bezel.
        drawCentredText(p, QRectF(x + led.dx - 55, ledY + 18, 110, 26), led.text, 17, true, Qt::white);
    }
    drawKey(p, QPointF(x + w - 150, ledY), QColor("#3db34a"));
    drawKey(p, QPointF(x + w - 80, ledY), QColor("#d8322a"));
    // These 90-wide boxes are centred on the keys at w − 150 and w − 80.
    drawCentredText(p, QRectF(x + w - 195, ledY + 18, 90, 26), "ПУСК", 17, true, Qt::white);
    drawCentredText(p, QRectF(x + w - 125, ledY + 18, 90, 26), "СТОП", 17, true, Qt::white);

    p.restore();
}
