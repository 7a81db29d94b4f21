/*
 * Builds the write log's lines; the request line is finished only from the echo that came back.
 */
#include "daylogs/writelog.h"

#include "exchange/reply.h"

const char writeLogSuffix[] = "-WRITE.txt";

QString writeRequestLineHead(const QString &request, const QString &address)
{
    return QStringLiteral(">>>> ") + request.toUpper() + QStringLiteral(" - запись в адрес 0x")
           + address + QStringLiteral(", значение ");
}

QString writeRequestLineValue(const QString &echo)
{
    // Characters 8 to 11 of the echo's hex are the data word: 0001 in 01060010000149CF.
    return QStringLiteral("0x") + echo.mid(8, 4).toUpper() + QStringLiteral(" (")
           + QString::number(Exchange::echoValue(echo)) + QStringLiteral(")\n");
}

QString writeReplyLine(const QString &echo)
{
    return QStringLiteral("<<<< ") + echo.toUpper()
           + QStringLiteral(" - Запись прошла успешно\n\n");
}
