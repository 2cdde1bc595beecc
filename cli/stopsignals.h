#pragma once

#include <csignal>
#include <cstdint>

// Ctrl+C (SIGINT) and SIGTERM, caught for as long as one of these lives, so that a run on the
// tree can stop it cleanly instead of dying with the board mid-play. The handler only notes the
// first signal and writes a byte into a pipe of its own (both safe in a handler); the run looks
// at received() between its steps and sleeps in waitMs(), which the pipe wakes at once.
// One at a time; the handlers the process had come back when it goes.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The first signal that came, or 0; from any thread.
    int received() const;
    // Waits `ms` milliseconds (NeverMs, or a century: for ever), or less when a signal comes or
    // came; from any thread. Returns whether a signal came.
    bool waitMs(std::int64_t ms) const;
    // The exit status of a run a signal ended, as a shell reports it: 130 for SIGINT.
    static int exitStatusOf(int signal) { return 128 + signal; }

private:
    struct sigaction m_oldInterrupt;
    struct sigaction m_oldTerminate;
};
