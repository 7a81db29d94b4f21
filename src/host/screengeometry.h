#ifndef SCREENGEOMETRY_H
#define SCREENGEOMETRY_H

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

// The primary screen as the main window places itself on it: the whole screen, and the part of
// it that panels and task bars leave free.
struct ScreenGeometry
{
    QRect geometry;
    QRect available;
};

using ScreenGeometrySource = std::function<ScreenGeometry()>;

// The primary screen's geometry (null rectangles when there is no screen). Tests put screens of
// other sizes in its place; the offscreen platform has only one of 800 x 600.
ScreenGeometry primaryScreenGeometry();
void setScreenGeometrySource(ScreenGeometrySource source); // an empty function restores the screen

// The top-left corner that centres a frame of the given size on the screen (integer halves).
QPoint centredPosition(const ScreenGeometry &screen, const QSize &frame);

// The point moved the least into the available area (unchanged when that area is empty).
QPoint insideAvailableArea(const ScreenGeometry &screen, const QPoint &point);

#endif // SCREENGEOMETRY_H
