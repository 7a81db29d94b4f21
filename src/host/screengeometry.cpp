/*
 * Supplies the primary screen's full and available rectangles, from a replaceable source when one
 * is set, and fits or places a window frame within them.
 */
#include "host/screengeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
ScreenGeometrySource &replacement()
{
    static ScreenGeometrySource source;
    return source;
}
} // namespace

ScreenGeometry primaryScreenGeometry()
{
    if (replacement())
        return replacement()();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {screen->geometry(), screen->availableGeometry()};
}

void setScreenGeometrySource(ScreenGeometrySource source)
{
    replacement() = std::move(source);
}

QPoint centredPosition(const ScreenGeometry &screen, const QSize &frame)
{
    const QSize size = screen.geometry.size();
    // Computed from the size alone: a 1920 by 1080 screen and an 800 by 600 frame give (560, 240).
    return QPoint(size.width() / 2 - frame.width() / 2, size.height() / 2 - frame.height() / 2);
}

QSize fittedToAvailableArea(const ScreenGeometry &screen, const QSize &frame)
{
    if (screen.available.isEmpty())
        return frame;
    return frame.boundedTo(screen.available.size());
}

QPoint insideAvailableArea(const ScreenGeometry &screen, const QRect &frame)
{
    const QRect &free = screen.available;
    if (free.isEmpty())
        return frame.topLeft();
    // The last left edge that keeps the frame inside the area. A frame wider than the area gets
    // the area's left edge, which also keeps clamp's low bound at or below its high bound.
    const int lastX = std::max(free.left(), free.right() + 1 - frame.width());
    const int lastY = std::max(free.top(), free.bottom() + 1 - frame.height());
    return QPoint(std::clamp(frame.x(), free.left(), lastX),
                  std::clamp(frame.y(), free.top(), lastY));
}
