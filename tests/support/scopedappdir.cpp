/*
 * Sets the app-dir override to the temporary folder, and to an empty string on destruction.
 */
#include "scopedappdir.h"

#include "host/appdir.h"

ScopedAppDir::ScopedAppDir()
{
    setAppDirPathOverride(m_dir.path());
}

ScopedAppDir::~ScopedAppDir()
{
    setAppDirPathOverride(QString());
}
