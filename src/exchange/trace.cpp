/*
 * Defines the lcExchange category that the header declares, under the name vrk.exchange.
 */
#include "exchange/trace.h"

Q_LOGGING_CATEGORY(lcExchange, "vrk.exchange")
