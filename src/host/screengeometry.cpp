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
    return QPoint(size.width() / 2 - frame.width() / 2, size.height() / 2 - frame.height() / 2);
}

QPoint insideAvailableArea(const ScreenGeometry &screen, const QPoint &point)
{
    const QRect &free = screen.available;
    if (free.isEmpty())
        return point;
    return QPoint(std::clamp(point.x(), free.left(), free.right()),
                  std::clamp(point.y(), free.top(), free.bottom()));
}
