#ifndef MAINWINDOW_FORM_WINDOWPLACEMENT_H
#define MAINWINDOW_FORM_WINDOWPLACEMENT_H

struct ScreenGeometry;
class QSize;
class QWidget;

// Places the main window, of the given size, before it is first shown. Once shown, the window is
// the operator's and the window manager's: the program never moves or resizes it again.
//
// The window takes away its size increment and base size, so that a window manager that honours
// them does not step the size down to their grid.
//
// Where the screen's free area holds the window with a window manager's frame around it, the
// window keeps its size and is centred on the screen, then moved so that the frame lies in the
// free area. Where it does not, the window opens maximised. Its normal geometry, the one it takes
// when the operator un-maximises it, is then fitted to the free area frame included, and placed
// by the frame's corner, so that the title bar is on the screen; where that cuts its height, its
// width grows by the vertical scroll bar the form then shows, as far as the area allows (and its
// height by the horizontal one where its width is cut). The window manager frames the window only
// once it is shown, so until then the frame is taken to be a title bar and borders as the style
// draws them for windows of its own.
void placeOnScreen(QWidget &window, const ScreenGeometry &screen, const QSize &size,
                   const QSize &scrollBars);

#endif // MAINWINDOW_FORM_WINDOWPLACEMENT_H
