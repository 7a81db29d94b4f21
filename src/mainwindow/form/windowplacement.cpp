// The main window's place on the screen when it opens.

#include "mainwindow/form/windowplacement.h"

#include "host/screengeometry.h"

#include <QMargins>
#include <QStyle>
#include <QWidget>

namespace {

// The room a window manager's frame takes, as the style draws a frame for its own windows.
QMargins expectedFrameMargins(const QWidget &window)
{
    const QStyle *style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, titleBar, border, border);
}

} // namespace

void placeOnScreen(QWidget &window, const ScreenGeometry &screen, const QSize &size,
                   const QSize &scrollBars)
{
    window.setSizeIncrement(QSize());
    window.setBaseSize(QSize());
    if (!screen.geometry.isValid())
        return;

    const QMargins frame = expectedFrameMargins(window);
    const QSize framed = size.grownBy(frame);
    const QSize cut = fittedToAvailableArea(screen, framed);
    if (cut == framed) {
        const QRect centred(centredPosition(screen, size), size);
        const QRect centredFrame = centred.marginsAdded(frame);
        const QPoint inside = insideAvailableArea(screen, centredFrame);
        window.setGeometry(centred.translated(inside - centredFrame.topLeft()));
        return;
    }

    QSize wanted = framed;
    if (cut.height() < framed.height())
        wanted.rwidth() += scrollBars.width();
    if (cut.width() < framed.width())
        wanted.rheight() += scrollBars.height();
    const QSize normalFrame = fittedToAvailableArea(screen, wanted);
    const QPoint corner =
        insideAvailableArea(screen, QRect(centredPosition(screen, normalFrame), normalFrame));
    window.resize(normalFrame.shrunkBy(frame));
    // Moved before the window exists on the screen, a window is placed by its frame's corner: the
    // window manager is asked to put the frame there, whatever size the frame turns out to have.
    window.move(corner);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}
