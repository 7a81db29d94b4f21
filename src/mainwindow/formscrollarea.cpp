#include "mainwindow/formscrollarea.h"

#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>

QSize putFormInScrollArea(QMainWindow &window)
{
    // Laid out at the window's size, hidden as it is, the form gets the area it has today.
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
