#ifndef DAYLOGS_WRITELOG_H
#define DAYLOGS_WRITELOG_H

#include <QString>

// The lines of the write log (LOGS/<date>/<date>-WRITE.txt). One block per write-all:
//
//     >>>> 01060010000149CF - запись в адрес 0x0010, значение 0x0001 (1)
//     <<<< 01060010000149CF - Запись прошла успешно
//
// and, for a register whose echo stayed incomplete or failed its checks,
//
//     >>>> 0106001200FF.... - запись в адрес 0x0012, значение <<<<  Timeout по адресу 010600
//
// and, for a request that a line busy with other traffic held back (it never went out), the
// time-out line alone, with the bytes that kept the line busy:
//
//     <<<<  Timeout по адресу 5555555555...
//

constexpr int writeLogHashes = 35;
extern const char writeLogSuffix[]; // "-WRITE.txt"

// Written for a request that went out, before anything else of its register.
QString writeRequestLineHead(const QString &request, const QString &address);
// The rest of the request line, from the complete echo: its data word and value.
QString writeRequestLineValue(const QString &echo);
QString writeReplyLine(const QString &echo);

#endif // DAYLOGS_WRITELOG_H
