#ifndef HOST_SCREENGEOMETRY_H
#define HOST_SCREENGEOMETRY_H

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

// The frame's size, no larger than the available area (unchanged when that area is empty).
QSize fittedToAvailableArea(const ScreenGeometry &screen, const QSize &frame);

// The frame's top-left corner moved the least so that the frame lies in the available area, or,
// where the frame is larger, so that its top-left corner does (unchanged when the area is empty).
QPoint insideAvailableArea(const ScreenGeometry &screen, const QRect &frame);

#endif // HOST_SCREENGEOMETRY_H
