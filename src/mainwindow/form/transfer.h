#ifndef MAINWINDOW_FORM_TRANSFER_H
#define MAINWINDOW_FORM_TRANSFER_H

// The transfer in progress on the window's port: the reply text of its exchange, the CRC text of
// the request being built, the read log's pending request line and the log being written. A
// transfer (read-all, write-all, the save command, the input-2 exchange) empties the reply text
// when it starts; read-all and write-all open a log of their own in place of the last one, and
// close it when they end. The main window owns the file object, and deletes it with itself.

#include <QFile>
#include <QString>

struct Transfer
{
    QString response;          // the Reply text being collected
    QString response_complete; // the last complete reply kept by read()
    QString crc_hex;           // the CRC text of the request being built
    QString log_send;          // the pending read-log line
    QFile *file = nullptr;     // the log being written, or the last one, closed

    Transfer() = default;
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;
    ~Transfer() { delete file; }

    // The file object goes (a file still open is closed); the next log takes its place.
    void dropFile()
    {
        delete file;
        file = nullptr;
    }
};

#endif // MAINWINDOW_FORM_TRANSFER_H
