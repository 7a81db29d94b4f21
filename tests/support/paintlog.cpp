/*
 * Writes each recorded paint operation as one line of space-separated tokens and compares two such
 * lists token by token. The geometry, pen, brush and transform writers each add their part of the
 * line, with numbers at four decimals. difference compares numbers within a tolerance, so small
 * rounding differences do not count as changes.
 */
#include "paintlog.h"

#include <QGradient>
#include <QUrl>

#include <cmath>

namespace {

QString num(qreal value)
{
    // Four fixed decimals keep the text the same from run to run, and the 1e-3 tolerance in
    // sameToken lies above this rounding.
    return QString::number(value, 'f', 4);
}

QString point(const QPointF &p)
{
    return num(p.x()) + ' ' + num(p.y());
}

QString rect(const QRectF &r)
{
    return point(r.topLeft()) + ' ' + num(r.width()) + ' ' + num(r.height());
}

QString colour(const QColor &c)
{
    // HexArgb includes alpha, so a change in transparency alone shows up in the log.
    return c.name(QColor::HexArgb);
}

QString pen(const QPen &p)
{
    // Enum values are written as integers, one token per field.
    return QStringLiteral("pen %1 %2 %3 %4 %5")
        .arg(int(p.style())).arg(colour(p.color())).arg(num(p.widthF()))
        .arg(int(p.capStyle())).arg(int(p.joinStyle()));
}

QString brush(const QBrush &b)
{
    QString text = QStringLiteral("brush %1 %2").arg(int(b.style())).arg(colour(b.color()));
    // Only gradient brushes add the gradient type and every stop as a position and a colour.
    // Linear gradients also add their two end points; other gradient kinds log their stops without
    // their geometry.
    if (const QGradient *gradient = b.gradient()) {
        text += QStringLiteral(" gradient %1").arg(int(gradient->type()));
        if (gradient->type() == QGradient::LinearGradient) {
            const auto *linear = static_cast<const QLinearGradient *>(gradient);
            text += ' ' + point(linear->start()) + ' ' + point(linear->finalStop());
        }
        for (const QGradientStop &stop : gradient->stops())
            text += ' ' + num(stop.first) + ' ' + colour(stop.second);
    }
    return text;
}

QString transform(const QTransform &t)
{
    return QStringLiteral("transform ") + num(t.m11()) + ' ' + num(t.m12()) + ' ' + num(t.m21())
           + ' ' + num(t.m22()) + ' ' + num(t.dx()) + ' ' + num(t.dy());
}

QString geometry(const RecordingPaintDevice::Op &op)
{
    using Op = RecordingPaintDevice::Op;
    switch (op.kind) {
    case Op::Line:
        return QStringLiteral("line ") + point(op.line.p1()) + ' ' + point(op.line.p2());
    case Op::Polygon:
    // Point operations are written like polygons, with the same count, fill, convex and polyline
    // fields, so their lines do not differ in the first word.
    case Op::Point: {
        QString text = QStringLiteral("polygon %1 %2 %3 %4")
                           .arg(op.polygon.size()).arg(op.oddEvenFill).arg(op.convex).arg(op.polyline);
        for (const QPointF &p : op.polygon)
            text += ' ' + point(p);
        return text;
    }
    case Op::Ellipse:
        return QStringLiteral("ellipse ") + rect(op.rect);
    case Op::Rect:
        return QStringLiteral("rect ") + rect(op.rect);
    case Op::Pixmap:
        return QStringLiteral("pixmap ") + rect(op.rect);
    case Op::Image:
        return QStringLiteral("image ") + rect(op.rect);
    case Op::Path: {
        // Each element is written as its type number followed by its point.
        QString text = QStringLiteral("path %1 %2").arg(op.path.elementCount()).arg(int(op.path.fillRule()));
        for (int i = 0; i < op.path.elementCount(); ++i) {
            const QPainterPath::Element e = op.path.elementAt(i);
            text += QStringLiteral(" %1 ").arg(int(e.type)) + point(e);
        }
        return text;
    }
    case Op::Text: {
        const QPointF centre = op.rect.center();
        // The text and the font family are percent-encoded, so spaces in them cannot split tokens.
        // The centre coordinates get a leading "~" that selects the loose comparison.
        return QStringLiteral("text ") + QString::fromLatin1(QUrl::toPercentEncoding(op.text))
               + " ~" + num(centre.x()) + " ~" + num(centre.y()) + " font "
               + QString::fromLatin1(QUrl::toPercentEncoding(op.font.family())) + ' '
               + num(op.font.pointSizeF()) + ' ' + QString::number(op.font.weight());
    }
    }
    // Reached for any kind the switch does not handle, and gives an empty geometry.
    return QString();
}

bool sameToken(const QString &expected, const QString &actual)
{
    // Tokens that differ must both parse as numbers. Pairs that both start with "~" may differ by
    // up to 1.5, any others by up to 1e-3. For example, "~100.0000" and "~101.2000" match, while
    // "0.5000" and "0.5020" do not. A token "~5" against "5" fails, because "~5" does not parse.
    if (expected == actual)
        return true;
    const bool rough = expected.startsWith('~') && actual.startsWith('~');
    bool ok1 = false, ok2 = false;
    const double a = (rough ? expected.mid(1) : expected).toDouble(&ok1);
    const double b = (rough ? actual.mid(1) : actual).toDouble(&ok2);
    return ok1 && ok2 && std::fabs(a - b) <= (rough ? 1.5 : 1e-3);
}

} // namespace

namespace PaintLog {

QStringList describe(const RecordingPaintDevice &device)
{
    QStringList lines;
    for (const RecordingPaintDevice::Op &op : device.ops()) {
        lines << geometry(op) + " | " + pen(op.pen) + " | " + brush(op.brush) + " | "
                     + transform(op.transform);
    }
    return lines;
}

QString difference(const QStringList &expected, const QStringList &actual)
{
    for (int i = 0; i < qMin(expected.size(), actual.size()); ++i) {
        // Because text and family are percent-encoded, splitting at single spaces gives the same
        // tokens that were written.
        const QStringList want = expected.at(i).split(' ');
        const QStringList got = actual.at(i).split(' ');
        // Different token counts fail before any token is compared, as with polygons that have
        // different point counts.
        bool same = want.size() == got.size();
        for (int t = 0; same && t < want.size(); ++t)
            same = sameToken(want.at(t), got.at(t));
        if (!same)
            return QStringLiteral("operation %1:\n expected %2\n actual   %3").arg(i).arg(expected.at(i), actual.at(i));
    }
    // A count mismatch is reported only after the shared prefix agrees, so the first differing
    // operation is named first.
    if (expected.size() != actual.size())
        return QStringLiteral("%1 operations expected, %2 recorded").arg(expected.size()).arg(actual.size());
    return QString();
}

} // namespace PaintLog
