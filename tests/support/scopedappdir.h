#ifndef SCOPEDAPPDIR_H
#define SCOPEDAPPDIR_H

#include <QString>
#include <QTemporaryDir>

// Gives the program a fresh temporary folder in place of the executable's folder (settings.ini,
// LOGS/, CONFIG/) for the life of the object, and removes it afterwards.
class ScopedAppDir
{
public:
    ScopedAppDir();
    ~ScopedAppDir();
    ScopedAppDir(const ScopedAppDir &) = delete;
    ScopedAppDir &operator=(const ScopedAppDir &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

#endif // SCOPEDAPPDIR_H
