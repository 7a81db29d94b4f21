// Menu icons: a sheet of configuration with an arrow going into it (import) or out of it
// (export), and a help sign. Shapes are bold so that they still read at 16 x 16.
#include "draw.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A page with a folded upper-right corner and a few text lines, in a 256-unit square.
void drawPage(QPainter &p, const QRectF &page)
{
    const qreal fold = page.width() * 0.30;
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    QLinearGradient paper(page.topLeft(), page.bottomRight());
    paper.setColorAt(0.0, QColor("#ffffff"));
    paper.setColorAt(1.0, QColor("#dfe4ea"));
    p.setPen(QPen(QColor("#3d4754"), 13, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(paper);
    p.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    corner.closeSubpath();
    p.setBrush(QColor("#b8c2cd"));
    p.drawPath(corner);

    p.setPen(QPen(QColor("#7d8998"), 12, Qt::SolidLine, Qt::RoundCap));
    const qreal left = page.left() + page.width() * 0.18;
    for (int i = 0; i < 4; ++i) {
        const qreal y = page.top() + page.height() * (0.40 + i * 0.15);
        const qreal right = page.right() - page.width() * (i == 3 ? 0.45 : 0.18);
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

// A thick arrow pointing right, from tail x to tip x, centred on y.
void drawArrow(QPainter &p, qreal tailX, qreal tipX, qreal y, const QColor &light, const QColor &dark)
{
    const qreal shaft = 30;
    const qreal head = 62;
    const qreal headLength = 70;
    QPainterPath arrow;
    arrow.moveTo(tailX, y - shaft);
    arrow.lineTo(tipX - headLength, y - shaft);
    arrow.lineTo(tipX - headLength, y - head);
    arrow.lineTo(tipX, y);
    arrow.lineTo(tipX - headLength, y + head);
    arrow.lineTo(tipX - headLength, y + shaft);
    arrow.lineTo(tailX, y + shaft);
    arrow.closeSubpath();
    QLinearGradient fill(0, y - head, 0, y + head);
    fill.setColorAt(0.0, light);
    fill.setColorAt(1.0, dark);
    // White rim first, so the arrow stands off the page it overlaps.
    p.setPen(QPen(Qt::white, 22, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.setPen(QPen(dark.darker(140), 7, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(arrow);
}

QImage drawPageWithArrow(int size, bool import)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    setUpPainter(p);
    p.scale(size / 256.0, size / 256.0);
    if (import) {
        drawPage(p, QRectF(96, 14, 146, 228));
        drawArrow(p, 8, 176, 150, QColor("#7ee36f"), QColor("#1f8a27"));
    } else {
        drawPage(p, QRectF(14, 14, 146, 228));
        drawArrow(p, 84, 250, 150, QColor("#6cc4ff"), QColor("#1460b8"));
    }
    return image;
}

} // namespace

QImage drawImportIcon(int size)
{
    return drawPageWithArrow(size, true);
}

QImage drawExportIcon(int size)
{
    return drawPageWithArrow(size, false);
}

QImage drawHelpIcon(int size)
{
    QImage image = transparentImage(size, size);
    QPainter p(&image);
    setUpPainter(p);
    p.scale(size / 256.0, size / 256.0);
    const QPointF c(128, 128);
    QRadialGradient disc(c, 120, QPointF(90, 70));
    disc.setColorAt(0.0, QColor("#8fd0ff"));
    disc.setColorAt(0.6, QColor("#2379d6"));
    disc.setColorAt(1.0, QColor("#0d3f82"));
    p.setPen(QPen(QColor("#0a2f63"), 6));
    p.setBrush(disc);
    p.drawEllipse(c, 118, 118);

    // The question mark: a hook, a stem and a dot.
    QPainterPath hook;
    hook.moveTo(84, 98);
    hook.cubicTo(84, 56, 172, 52, 172, 100);
    hook.cubicTo(172, 130, 128, 132, 128, 162);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 32, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(128, 205), 19, 19);
    return image;
}
