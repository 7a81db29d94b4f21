#ifndef HOST_APPDIR_H
#define HOST_APPDIR_H

#include <QString>

// The folder that holds settings.ini, LOGS/ and CONFIG/: the executable's folder, unless a test
// has put its own temporary folder in its place.
QString appDirPath();
void setAppDirPathOverride(const QString &path); // an empty path restores the executable's folder

// The folders of the day logs and of the exported configurations in it, with a trailing slash.
QString logsFolderPath();   // appDirPath() + "/LOGS/"
QString configFolderPath(); // appDirPath() + "/CONFIG/"

#endif // HOST_APPDIR_H
