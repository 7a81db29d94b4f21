// The CRC slot: the Modbus CRC-16 of a frame, as the exchange computes it.
// It changes no value of the window.

#include "exchange/crc16.h"
#include "mainwindow/mainwindow.h"

quint16 MainWindow::crc16_modbus(QByteArray array)
{
    return Exchange::crc16Modbus(array);
}
