// The form in a scroll area, for a screen smaller than the form.

#include "mainwindow/form/formscrollarea.h"

#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

QSize putFormInScrollArea(QMainWindow &window)
{
    // Laid out now, hidden as the window is, the form gets the area the window gives it at its
    // own size.
    window.layout()->activate();
    QWidget *form = window.takeCentralWidget();
    form->setMinimumSize(form->size());

    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(form);
    window.setCentralWidget(area);
    return QSize(area->verticalScrollBar()->sizeHint().width(),
                 area->horizontalScrollBar()->sizeHint().height());
}
