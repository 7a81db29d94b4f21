// Form helper: the status line of a regulator that gave no answer, or did not take the
// setpoint (noreplystatus.h).

#include "mainwindow/form/noreplystatus.h"

#include "mainwindow/texts.h"

#include <QStatusBar>
#include <QString>

namespace {

void clearIfShown(QStatusBar &statusBar, const char *text)
{
    if (statusBar.currentMessage() == QString::fromUtf8(text))
        statusBar.clearMessage();
}

} // namespace

void showNoReply(QStatusBar &statusBar)
{
    statusBar.showMessage(QString::fromUtf8(texts::noReply));
}

void clearNoReply(QStatusBar &statusBar)
{
    clearIfShown(statusBar, texts::noReply);
}

void showSetpointRefused(QStatusBar &statusBar)
{
    statusBar.showMessage(QString::fromUtf8(texts::setpointRefused));
}

void clearSetpointRefused(QStatusBar &statusBar)
{
    clearIfShown(statusBar, texts::setpointRefused);
}
