#ifndef MAINWINDOW_FORM_LIVEPOLLPAUSE_H
#define MAINWINDOW_FORM_LIVEPOLLPAUSE_H

// The live poll's pause after a tick that ended at a request with no answer. Each such tick
// holds the window for a wait, and the next one would be due at once: a click or a close that
// the window system queued meanwhile would wait out that one too. So the next tick's exchanges
// wait until the event loop has been free for a while; the ticks in between only look at the live
// window. A tick whose requests got answers ends the pause, and so does the end of the display:
// a display switched on again polls from its first tick. The main window owns it beside its
// port, and clears it also when the link opens or closes.

#include <QElapsedTimer>

class LivePollPause
{
public:
    static constexpr int freeMs = 1000;

    void begin() { m_sinceSilentTick.start(); } // a tick ended at a silent request
    void clear() { m_sinceSilentTick.invalidate(); }
    bool holdsOff() const
    {
        return m_sinceSilentTick.isValid() && !m_sinceSilentTick.hasExpired(freeMs);
    }

private:
    QElapsedTimer m_sinceSilentTick; // invalid while the device answers
};

#endif // MAINWINDOW_FORM_LIVEPOLLPAUSE_H
