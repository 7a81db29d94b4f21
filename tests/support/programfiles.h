#ifndef PROGRAMFILES_H
#define PROGRAMFILES_H

#include <QString>
#include <QStringList>

// The files the program keeps beside its executable (here: the folder a test gave it), read back.
namespace ProgramFiles {

// Every read log or write log under LOGS/ (LOGS/<dd.MM.yyyy>/<dd.MM.yyyy>-READ.txt or
// -WRITE.txt), read as UTF-8 and joined in the order of their names. Empty when there is none.
QString readLog(const QString &appDir);
QString writeLog(const QString &appDir);

// The blocks of a log, one per run: each begins with its header ("\n\n", a line of `hashes` "#",
// the time line, the "#" line again, an empty line). The time in each header is replaced by
// "HH:mm:ss", so that a block can be compared with an expected text.
QStringList logBlocks(const QString &log, int hashes);

// The header of one block as logBlocks() gives it.
QString logHeader(int hashes);

// The whole file, as bytes read as UTF-8; an empty text when it cannot be read.
QString fileText(const QString &path);

} // namespace ProgramFiles

#endif // PROGRAMFILES_H
