#ifndef MAINWINDOW_FORM_RS485RUNNER_H
#define MAINWINDOW_FORM_RS485RUNNER_H

// The RS-485 power-control mode's runner: the 400 ms tick, the worker and the thread it runs
// its passes in, and the lamps that the running pass has reported so far. The thread must have
// finished before the worker object goes: stopWorker() asks a pass to stop, ends the thread and
// waits for it. The main window stops it when the mode ends and when it is destroyed; the
// runner's own destructor does so once more before its members go (the worker first, as it is
// declared after the thread), so that no order of destruction can leave a pass running.

#include "worker/read_vrk.h"

#include <QStringList>
#include <QThread>
#include <QTimer>

struct Rs485Runner
{
    QTimer *timer_rs_485 = nullptr; // made by the window's constructor, owned by the window
    QThread thread_read_vrk;
    read_vrk obj_read_vrk;
    QStringList workerLampsReported; // the lamps that the worker's pass has reported so far

    Rs485Runner() = default;
    Rs485Runner(const Rs485Runner &) = delete;
    Rs485Runner &operator=(const Rs485Runner &) = delete;
    ~Rs485Runner() { stopWorker(); }

    void stopWorker()
    {
        // A pass in progress sees the request before its next exchange, closes its port and ends.
        obj_read_vrk.setrunning(false);
        thread_read_vrk.quit();
        thread_read_vrk.wait();
    }
};

#endif // MAINWINDOW_FORM_RS485RUNNER_H
