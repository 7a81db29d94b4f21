/*
 * Reads the program's log files from disk and splits a log into blocks, one per run, with the time
 * masked. Tests can then compare each block with fixed text.
 */
#include "programfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace ProgramFiles {

namespace {

QString logs(const QString &appDir, const QString &suffix)
{
    QStringList files;
    QDirIterator it(appDir + "/LOGS", {"*" + suffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Files are joined in the sorted order of their full paths.
    files.sort();
    QString text;
    for (const QString &file : files)
        text += fileText(file);
    return text;
}

} // namespace

QString fileText(const QString &path)
{
    QFile file(path);
    // An unreadable file adds nothing to the joined text.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString readLog(const QString &appDir)
{
    return logs(appDir, "-READ.txt");
}

QString writeLog(const QString &appDir)
{
    return logs(appDir, "-WRITE.txt");
}

QString logHeader(int hashes)
{
    const QString line(hashes, QLatin1Char('#'));
    return "\n\n" + line + "\nВремя =>HH:mm:ss\n" + line + "\n\n";
}

QStringList logBlocks(const QString &log, int hashes)
{
    const QString line(hashes, QLatin1Char('#'));
    QString text = log;
    // Every time line is masked first, so each header equals logHeader exactly. A time not written
    // as two-digit HH:mm:ss stays unmasked, and its block is not found.
    text.replace(QRegularExpression(QStringLiteral("Время =>\\d\\d:\\d\\d:\\d\\d\\n")),
                 QStringLiteral("Время =>HH:mm:ss\n"));
    const QString header = logHeader(hashes);
    QStringList blocks;
    int at = text.indexOf(header);
    // Text before the first header is dropped. Each block runs up to the next header or to the end
    // of the text.
    while (at >= 0) {
        const int next = text.indexOf(header, at + header.size());
        blocks << text.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return blocks;
}

} // namespace ProgramFiles
