// The main window's place on the screen: centred at start, and kept inside the free area.

#include "mainwindow/form/windowplacement.h"

#include "host/screengeometry.h"

#include <QEvent>
#include <QWidget>

namespace {

// The frame made no larger than the free area, then moved into it.
void keepFrameInAvailableArea(QWidget &window, const ScreenGeometry &screen)
{
    const QRect frame = window.frameGeometry();
    const QSize fitted = fittedToAvailableArea(screen, frame.size());
    if (fitted != frame.size())
        window.resize(window.size() - (frame.size() - fitted));
    const QPoint inside = insideAvailableArea(screen, QRect(frame.topLeft(), fitted));
    if (inside != frame.topLeft())
        window.move(inside);
}

} // namespace

void placeOnScreen(QWidget &window, const ScreenGeometry &screen, const QSize &frameSize,
                   const QSize &scrollBars)
{
    if (!screen.geometry.isValid())
        return;
    QSize wanted = frameSize;
    const QSize cut = fittedToAvailableArea(screen, frameSize);
    if (cut.height() < frameSize.height())
        wanted.rwidth() += scrollBars.width();
    if (cut.width() < frameSize.width())
        wanted.rheight() += scrollBars.height();
    const QSize fitted = fittedToAvailableArea(screen, wanted);
    const QPoint centred = centredPosition(screen, fitted);
    window.setGeometry(centred.x(), centred.y(), fitted.width(), fitted.height());
    keepFrameInAvailableArea(window, screen);
}

FrameInAvailableArea::FrameInAvailableArea(QWidget &window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
}

bool FrameInAvailableArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Show) {
        const ScreenGeometry screen = primaryScreenGeometry();
        if (screen.geometry.isValid())
            keepFrameInAvailableArea(m_window, screen);
    }
    return QObject::eventFilter(watched, event);
}
