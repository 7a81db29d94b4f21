// Ends a test program whose current test function has run for longer than
// VRK_TEST_FUNCTION_TIMEOUT_MS (milliseconds; unset or 0: never), naming the function.
//
// QtTest's own QTEST_FUNCTION_TIMEOUT is not enough in Qt 5.15: its watchdog thread has to wake
// between the end of one function and the start of the next to see that a new one began, and
// when it does not (a busy machine, or two functions in quick succession) it keeps counting from
// the earlier start, so a green program that runs longer than the limit in all is stopped in
// whichever function it is in. This watchdog asks QtTest for the current function's own time.
// It is linked into every test program (tests/CMakeLists.txt) and starts before main().
#include <QtTest/private/qtestlog_p.h>
#include <QtTest/private/qtestresult_p.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

class FunctionWatchdog
{
public:
    FunctionWatchdog()
    {
        const char *limit = std::getenv("VRK_TEST_FUNCTION_TIMEOUT_MS");
        m_limitMs = limit ? std::atoll(limit) : 0;
        if (m_limitMs > 0)
            m_thread = std::thread([this] { watch(); });
    }

    ~FunctionWatchdog()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    FunctionWatchdog(const FunctionWatchdog &) = delete;
    FunctionWatchdog &operator=(const FunctionWatchdog &) = delete;

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return m_stopped; })) {
            // Before the first function the function clock has not been started.
            const char *function = QTestResult::currentTestFunction();
            if (!function)
                continue;
            const qint64 ms = QTestLog::nsecsFunctionTime() / 1000000;
            if (ms > m_limitMs) {
                std::fprintf(stderr, "QFATAL : %s() timed out after %lld ms (VRK_TEST_FUNCTION_TIMEOUT_MS)\n",
                             function, static_cast<long long>(ms));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    long long m_limitMs = 0;
    bool m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

FunctionWatchdog watchdog;

} // namespace
