// libFuzzer target: random byte streams, split at random points and gaps, through the reply
// collection and its checks (see replyfuzzdriver.h for how an input is read). A crash, or a
// reply accepted that fails the checks, stops the fuzzer.
#include "replyfuzzdriver.h"

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vrk.exchange.debug=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString error = ReplyFuzz::run(data, size);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}
