#ifndef EXCHANGE_LINESTATE_H
#define EXCHANGE_LINESTATE_H

#include <QtGlobal>

namespace Exchange {

// What the exchanges on one port leave for the next exchange there: whether the last wait ended
// without an answer from the device, so that a late reply may still be on the way. One object
// lives beside each port, with the port's owner, and is handed to every exchange on that port.
// Opening or closing the port ends whatever was pending on it: its owner clears the state then.
struct LineState
{
    // clockMs() at which the last wait ended without an answer; -1 while the line is settled.
    qint64 unsettledSinceMs = -1;

    bool isSettled() const { return unsettledSinceMs < 0; }
    void clear() { unsettledSinceMs = -1; }
};

} // namespace Exchange

#endif // EXCHANGE_LINESTATE_H
