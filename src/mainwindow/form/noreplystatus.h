#ifndef MAINWINDOW_FORM_NOREPLYSTATUS_H
#define MAINWINDOW_FORM_NOREPLYSTATUS_H

// Form helper: the status line of a regulator that gave no answer to the live poll or to the
// RS-485 worker. Answers again take back that text and no other.

class QStatusBar;

void showNoReply(QStatusBar &statusBar);
void clearNoReply(QStatusBar &statusBar);

#endif // MAINWINDOW_FORM_NOREPLYSTATUS_H
