/*
 * Resolves the application folder, preferring a process-wide override that setAppDirPathOverride()
 * stores in a function-local static, and builds the LOGS and CONFIG paths from it.
 */
#include "host/appdir.h"

#include <QCoreApplication>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}
} // namespace

QString appDirPath()
{
    const QString &path = overridePath();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() : path;
}

void setAppDirPathOverride(const QString &path)
{
    overridePath() = path;
}

QString logsFolderPath()
{
    return appDirPath() + QStringLiteral("/LOGS/");
}

QString configFolderPath()
{
    return appDirPath() + QStringLiteral("/CONFIG/");
}
