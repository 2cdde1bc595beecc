#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// What the host knows of the board's clock: a line from host time to the board's timer counts
// (board/protocol.h: one count every 4 µs of the board's own clock, 250,000 a second at the
// nominal rate), fitted to samples taken over the serial line.
struct ClockFit {
    std::int64_t referenceNs = 0; // a host instant (steady_clock, ns)
    double countAtReference = 0; // the board's count then
    double countsPerNs = 0;
    double ppm = 0; // how fast the board's clock runs against the host's
    double ppmUncertainty = 0; // one standard error, at least what the line's jitter allows
    double spanSeconds = 0; // of host time, from the first sample kept to the last

    double countAt(std::int64_t hostNs) const
    {
        return countAtReference + double(hostNs - referenceNs) * countsPerNs;
    }
    double hostNsAt(double count) const
    {
        return double(referenceNs) + (count - countAtReference) / countsPerNs;
    }
};

// Measures the board's clock against the host's from pairs (host instant, board count). A
// sample is good to its round trip: the board read its clock somewhere between the request's
// arrival and the reply's departure, and a USB adapter adds about a millisecond of jitter each
// way. Samples of short round trips count most: each weighs as the inverse square of how much
// longer its round trip is than the shortest kept. The fit is a least-squares line over the
// last two minutes of samples, its slope shared across restarts of the board (each restart
// starts its counts afresh, its own intercept), so that the rate survives a board restart.
// Plain C++: no Qt, no clock of its own.
class ClockEstimator
{
public:
    // One reading: the board's count (unwrapped) read at some host instant within
    // [earliestNs, latestNs].
    void add(std::int64_t earliestNs, std::int64_t latestNs, std::int64_t boardCount);
    // The board restarted: its counts start afresh, the rate carries on.
    void restart();
    // The line, once two samples of the current run lie far enough apart.
    std::optional<ClockFit> fit() const;
    // How long the samples of the current run span, in seconds of host time.
    double runSeconds() const;
    void clear();

private:
    struct Sample {
        std::int64_t hostNs;
        std::int64_t uncertaintyNs; // the width of the interval it was read in
        std::int64_t count;
        int run;
    };
    std::deque<Sample> m_samples;
    int m_run = 0;
};

// The nominal rate: 16 MHz / 64.
inline constexpr double NominalCountsPerSecond = 250000.0;
