#include "cli/stopsignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace {

// Lock-free, hence safe to use in a handler.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> receivedSignal = 0;
std::atomic<int> wakeWrite = -1;
int wakeRead = -1;

void noteSignal(int signal)
{
    const int savedErrno = errno;
    int none = 0;
    receivedSignal.compare_exchange_strong(none, signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

// A signal the process was started ignoring (as a shell starts a command run in the background)
// stays ignored.
void catchSignal(int signal, struct sigaction *old)
{
    ::sigaction(signal, nullptr, old);
    if (old->sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, old);
}

} // namespace

StopSignals::StopSignals()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("no pipe for the signals");
    wakeRead = ends[0];
    wakeWrite = ends[1];
    receivedSignal = 0;
    catchSignal(SIGINT, &m_oldInterrupt);
    catchSignal(SIGTERM, &m_oldTerminate);
}

StopSignals::~StopSignals()
{
    ::sigaction(SIGINT, &m_oldInterrupt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerminate, nullptr);
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = wakeWrite = -1;
}

int StopSignals::received() const
{
    return receivedSignal;
}

bool StopSignals::waitMs(std::int64_t ms) const
{
    using Clock = std::chrono::steady_clock;
    // NeverMs, and any time the clock cannot reach.
    constexpr std::int64_t LongestMs
            = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count()
              / 2;
    const bool forEver = ms >= LongestMs;
    const Clock::time_point end = forEver ? Clock::time_point::max()
                                          : Clock::now() + std::chrono::milliseconds(ms);
    while (received() == 0) {
        std::int64_t leftMs = 60000; // a poll's timeout is an int
        if (!forEver) {
            leftMs = std::min(
                    leftMs,
                    std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count());
            if (leftMs <= 0)
                return false;
        }
        // The pipe is never read: once a signal wrote into it, every wait ends at once.
        pollfd wake { wakeRead, POLLIN, 0 };
        ::poll(&wake, 1, int(leftMs));
    }
    return true;
}
