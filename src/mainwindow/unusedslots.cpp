// Two slots that do nothing the operator can see, kept because the window's slots stand at fixed
// places in its meta-object, by which other code reaches them. on_btn_import_conf_clicked is
// named after a button the form does not have, so the by-name connection finds no signal for it
// and Qt warns "No matching signal for on_btn_import_conf_clicked()" at every start; were it
// called, it would only trace the checked input-1 type. on_pushButton_clicked is connected to
// pushButton, which the constructor hides, so it never runs.
// They change no value of the window.

#include "ui_mainwindow.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDebug>
#include <QRadioButton>

void MainWindow::on_btn_import_conf_clicked()
{
    const QList<QRadioButton *> buttons = ui->group_vhod_1->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = grp_vhod1->button(i);
        if (button && button->isChecked())
            qDebug() << ("\"" + button->text() + "\"");
    }
}

void MainWindow::on_pushButton_clicked()
{
}
