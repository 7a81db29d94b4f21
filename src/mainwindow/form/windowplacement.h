#ifndef MAINWINDOW_FORM_WINDOWPLACEMENT_H
#define MAINWINDOW_FORM_WINDOWPLACEMENT_H

#include <QObject>

struct ScreenGeometry;
class QSize;
class QWidget;

// Centres the window's frame of the given size on the screen. A frame larger than the screen's
// free area is first made as large as that area; where that cuts its height, its width grows by
// the vertical scroll bar the form then shows, as far as the area allows (and its height by the
// horizontal one where its width is cut). A frame that runs past the area is moved into it, so
// that the menu and the status bar can be reached.
void placeOnScreen(QWidget &window, const ScreenGeometry &screen, const QSize &frameSize,
                   const QSize &scrollBars);

// The window system adds its frame (title bar, borders) only when the window is shown. This
// keeps the frame, so grown, inside the primary screen's free area each time the window is
// shown: the window is made smaller and moved by no more than needed. A child of the window.
class FrameInAvailableArea : public QObject
{
    Q_OBJECT

public:
    explicit FrameInAvailableArea(QWidget &window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
};

#endif // MAINWINDOW_FORM_WINDOWPLACEMENT_H
