#ifndef MAINWINDOW_FORM_WHEELWITHFOCUS_H
#define MAINWINDOW_FORM_WHEELWITHFOCUS_H

class QWidget;

// In a form that scrolls, a wheel turn meant to scroll would change whatever spin box or slider
// lies under the pointer. This lets every spin box and slider inside `form` take the wheel only
// while it has the keyboard focus (a click or Tab gives it, as their focus policy says); otherwise
// the wheel goes on to the widgets around it, and so to the scroll area that holds the form.
// Call once, after the form is built.
void takeWheelOnlyWithFocus(QWidget &form);

#endif // MAINWINDOW_FORM_WHEELWITHFOCUS_H
