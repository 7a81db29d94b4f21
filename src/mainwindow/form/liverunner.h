#ifndef MAINWINDOW_FORM_LIVERUNNER_H
#define MAINWINDOW_FORM_LIVERUNNER_H

// The live display's runner: the 200 ms poll's timer, the live window that the last switch-on
// made, the poll's list and its pause after a silent tick. The main window owns them; the timer
// runs while the display is on, and the pause belongs to the display that is on: stopping the
// poll ends it, so a display switched on again polls from its first tick. The link's open and
// close also end the pause.

#include "mainwindow/form/livepollpause.h"

#include <QMap>
#include <QTimer>

class RealTimes;

struct LiveRunner
{
    QTimer *timer_real_time = nullptr; // made by the window's constructor, owned by the window
    RealTimes *real_times = nullptr;   // the live window of the last switch-on, null before it
    QMap<int, int> lst_addr_real_time; // position in the live poll to register index
    LivePollPause livePollPause;

    void stop()
    {
        timer_real_time->stop();
        livePollPause.clear();
    }
};

#endif // MAINWINDOW_FORM_LIVERUNNER_H
