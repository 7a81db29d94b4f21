#include "daylogs/daylog.h"

#include "host/appdir.h"

#include <QDir>
#include <QFile>

namespace {

LogClock &clockOverride()
{
    static LogClock clock;
    return clock;
}

const char dateFormat[] = "dd.MM.yyyy";

// Both logs' line for a reply that did not come complete, before the bytes that came.
constexpr char logTimeout[] = "<<<<  Timeout по адресу ";

} // namespace

QDateTime logClockNow()
{
    const LogClock &clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setLogClock(LogClock clock)
{
    clockOverride() = std::move(clock);
}

QString dayFolderName(const QDate &date)
{
    return date.toString(QLatin1String(dateFormat));
}

QString dayLogFolder(const QDate &date)
{
    return logsFolderPath() + dayFolderName(date);
}

QString dayLogFilePath(const QDate &date, const QString &suffix)
{
    return dayLogFolder(date) + QLatin1Char('/') + dayFolderName(date) + suffix;
}

QFile *openDayLog(const QString &suffix, int hashCount)
{
    // One moment for the folder, the file name and the header, so that a run started at
    // midnight does not put a header of the new day into yesterday's file.
    const QDateTime now = logClockNow();
    const QString folder = dayLogFolder(now.date());
    QDir dir(folder);
    if (!dir.exists())
        dir.mkdir(folder);

    auto *file = new QFile(dayLogFilePath(now.date(), suffix));
    file->open(QIODevice::WriteOnly | QIODevice::Append);

    const QString hashes(hashCount, QLatin1Char('#'));
    writeLog(file, QStringLiteral("\n\n") + hashes + QLatin1Char('\n'));
    writeLog(file, QStringLiteral("Время =>") + now.toString(QStringLiteral("HH:mm:ss"))
                       + QLatin1Char('\n'));
    writeLog(file, hashes + QStringLiteral("\n\n"));
    return file;
}

void writeLog(QFile *file, const QString &text)
{
    if (file && file->isOpen())
        file->write(text.toUtf8());
}

QString dayLogTimeoutLine(const QString &reply)
{
    return QString::fromUtf8(logTimeout) + reply.toUpper() + QStringLiteral("\n\n");
}
