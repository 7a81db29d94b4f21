#ifndef MAINWINDOW_FORM_NOREPLYSTATUS_H
#define MAINWINDOW_FORM_NOREPLYSTATUS_H

// Form helper: the status line of a regulator that gave no answer to the live poll or to the
// RS-485 worker, or that did not take the worker's setpoint. Answers again (a confirmed setpoint)
// take back that text and no other.

class QStatusBar;

void showNoReply(QStatusBar &statusBar);
void clearNoReply(QStatusBar &statusBar);

void showSetpointRefused(QStatusBar &statusBar);
void clearSetpointRefused(QStatusBar &statusBar);

#endif // MAINWINDOW_FORM_NOREPLYSTATUS_H
