// The save-settings command: the device stores its present settings.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "exchange/exchange.h"
#include "exchange/registermap.h"
#include "mainwindow/texts.h"

#include <QDebug>
#include <QMessageBox>
#include <QSerialPort>

void MainWindow::on_btn_save_settings_clicked()
{
    response.clear();

    if (!serial->isOpen()) {
        QMessageBox::warning(this, QStringLiteral("Ошибка чтения."),
                             QStringLiteral("Проверьте,  настройки COM порта"), QMessageBox::Ok);
        ui->statusBar->showMessage(QStringLiteral("Ошибка чтения данных"));
        return;
    }

    showLinkOpen();

    serial->clear(QSerialPort::AllDirections);

    const QString address = lst_addr_all.value(reg_command);
    const QString first = Exchange::writeRequestText(ui->spin_address_device->text(), address,
                                                     saveCommandFirstWord, &crc_hex);
    qDebug() << crc_hex.mid(2, 2) << crc_hex.mid(0, 2) << first;
    const Exchange::Result firstEcho = Exchange::exchange(
        *serial, serialLine, first, ui->spin_tm->value(), Exchange::WriteReplyLength, false);
    if (!firstEcho.isComplete()) {
        qDebug() << "Timeout";
        QMessageBox::information(this, QString::fromUtf8(texts::errorTitle), QString::fromUtf8(texts::noReply),
                                 QMessageBox::Ok);
        ui->group_glav->setEnabled(true);
        return;
    }
    qDebug() << firstEcho.reply;
    response.clear();
    ui->statusBar->showMessage(QStringLiteral("Настройки сохранены"));

    const QString second = Exchange::writeRequestText(ui->spin_address_device->text(), address,
                                                      saveCommandSecondWord, &crc_hex);
    qDebug() << crc_hex.mid(2, 2) << crc_hex.mid(0, 2) << second;
    const Exchange::Result secondEcho = Exchange::exchange(
        *serial, serialLine, second, ui->spin_tm->value(), Exchange::WriteReplyLength, false);
    if (!secondEcho.isComplete()) {
        qDebug() << "Timeout";
        ui->statusBar->showMessage(QStringLiteral("TimeOut"));
        return;
    }
    qDebug() << secondEcho.reply;
    response.clear();
    ui->statusBar->showMessage(QStringLiteral("Настройки сохранены"));
}
