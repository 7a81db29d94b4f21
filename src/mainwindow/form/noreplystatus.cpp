// Form helper: the status line of a regulator that gave no answer (noreplystatus.h).

#include "mainwindow/form/noreplystatus.h"

#include "mainwindow/texts.h"

#include <QStatusBar>
#include <QString>

void showNoReply(QStatusBar &statusBar)
{
    statusBar.showMessage(QString::fromUtf8(texts::noReply));
}

void clearNoReply(QStatusBar &statusBar)
{
    if (statusBar.currentMessage() == QString::fromUtf8(texts::noReply))
        statusBar.clearMessage();
}
