#ifndef DAYLOGS_DAYLOG_H
#define DAYLOGS_DAYLOG_H

#include <QDateTime>
#include <QString>

#include <functional>

class QFile;

// The read and write logs: one file a day in LOGS/<dd.MM.yyyy>/ beside the executable, appended
// to by every run. Each run begins with a header carrying the time of day:
//
//     <LF><LF>#####...<LF>
//     Время =>HH:mm:ss<LF>
//     #####...<LF><LF>

// The clock that dates the logs. Tests put their own in its place to make a new day.
using LogClock = std::function<QDateTime()>;
QDateTime logClockNow();
void setLogClock(LogClock clock); // an empty function restores the system clock

// A day's folder name, dd.MM.yyyy: the day folders of LOGS/ and of CONFIG/.
QString dayFolderName(const QDate &date);

// LOGS/<date>/<date><suffix> for the given moment's date, e.g. suffix "-READ.txt".
QString dayLogFolder(const QDate &date);
QString dayLogFilePath(const QDate &date, const QString &suffix);

// Makes the day's folder when missing (one level), opens the day's file for appending and
// writes the header with `hashCount` number signs. The caller owns the file object; when the
// file could not be opened it is returned closed, and writing to it does nothing.
QFile *openDayLog(const QString &suffix, int hashCount);

// Appends text as UTF-8; nothing happens for a null or closed file.
void writeLog(QFile *file, const QString &text);

// The line of either log for a reply that did not come complete (or failed its checks):
// "<<<<  Timeout по адресу " and the bytes that came, in upper case, then an empty line.
QString dayLogTimeoutLine(const QString &reply);

#endif // DAYLOGS_DAYLOG_H
