#ifndef LOGLINES_H
#define LOGLINES_H

#include "vrkstandin.h"

#include <QString>

// The log lines the program owes for one exchange that the stand-in recorded: the request it
// received and the answer it sent, as the read log and the write log write them.
namespace LogLines {

// The register a recorded request names, as 4 hex digits ("0010").
QString registerOf(const VrkStandIn::Frame &frame);
// The function code of a recorded request (3, 6, ...).
int functionOf(const VrkStandIn::Frame &frame);

// A read-log entry for a complete function-03 answer: the request line and the reply line.
QString readEntry(const VrkStandIn::Frame &frame);
// A write-log entry for a complete echo: the request line with the echoed value, the reply line.
QString writeEntry(const VrkStandIn::Frame &frame);

} // namespace LogLines

#endif // LOGLINES_H
