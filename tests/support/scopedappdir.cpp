#include "scopedappdir.h"

#include "mainwindow/appdir.h"

ScopedAppDir::ScopedAppDir()
{
    setAppDirPathOverride(m_dir.path());
}

ScopedAppDir::~ScopedAppDir()
{
    setAppDirPathOverride(QString());
}
