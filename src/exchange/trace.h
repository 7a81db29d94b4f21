#ifndef EXCHANGE_TRACE_H
#define EXCHANGE_TRACE_H

#include <QLoggingCategory>

// Debug trace of the exchange (requests, replies). On by default; tests and benchmarks that make
// thousands of exchanges may switch it off with the rule "vrk.exchange.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcExchange)

namespace Exchange {

// Leads the Reply text of a request that got no complete reply, in the traces and on the
// main window's status line.
constexpr char timeoutAtAddress[] = "Timeout по адресу = ";

} // namespace Exchange

#endif // EXCHANGE_TRACE_H
