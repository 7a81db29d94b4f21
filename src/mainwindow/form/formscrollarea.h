#ifndef MAINWINDOW_FORM_FORMSCROLLAREA_H
#define MAINWINDOW_FORM_FORMSCROLLAREA_H

#include <QSize>

class QMainWindow;

// Puts the window's central widget, the form, into a scroll area that takes its place. The form
// keeps the size it has in the window at the window's present size as its least: in a window
// that size or larger it fills the area as before, with no scroll bars; in a smaller one it
// scrolls both ways, while the menu and the status bar stay in view. Call once, after the form
// is built and before the window is shown. Returns the room the scroll bars take: the width of
// the vertical one and the height of the horizontal one.
QSize putFormInScrollArea(QMainWindow &window);

#endif // MAINWINDOW_FORM_FORMSCROLLAREA_H
