#ifndef DAYLOGS_READLOG_H
#define DAYLOGS_READLOG_H

#include <QString>

// The lines of the read log (LOGS/<date>/<date>-READ.txt). One block per read-all:
//
//     >>>> 01030010000185CF - чтение адреса 0x0010
//     <<<< 0103020003F845   - значение 0x0003 (3)
//
// and, when the device sent only part of a reply (or one that failed its checks),
//
//     >>>> 01030011000..... - чтение адреса 0x0011
//     <<<<  Timeout по адресу 010302
//

constexpr int readLogHashes = 41;
extern const char readLogSuffix[]; // "-READ.txt"

QString readRequestLine(const QString &request, const QString &address);
// The reply line in its two pieces: up to "значение ", then the value to the line end.
QString readReplyLineHead(const QString &reply);
QString readReplyLineValue(const QString &reply, int value);

namespace Device {
struct InputsInUse;
}

// Whether read-all logs the register at `index`, by the inputs in use as they stand after the
// register's own flags were taken from its value: the registers of an input that is off or has
// no role are left out, and so is the setpoint while it is not in use.
bool registerInReadLog(int index, const Device::InputsInUse &inputs);

#endif // DAYLOGS_READLOG_H
