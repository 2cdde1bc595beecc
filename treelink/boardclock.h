#pragma once

#include "treelink/clockestimator.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class PlayerChannel;

// One reading of the board's clock (the clock block of board/protocol.h), tick numbers and
// counts as the board has them.
struct ClockReading {
    std::int64_t hostNs = 0; // the host instant the board read its clock, at best
    std::uint32_t tick = 0; // the last tick
    std::int64_t tickCount = 0; // the timer count it fell on, unwrapped
    int tickLength = 0; // of the tick under way, in counts
    int stepLeft = 0; // counts the grid still moves earlier
    std::uint32_t period = 0; // in 1/65536 counts
};

// Keeps the board's tick to the host's millisecond over the player's channel: measures the
// board's clock (ClockEstimator) at every reading, and with each reading sets the tick's period
// so that the mean tick lasts a millisecond of the host's (a board the measure cannot tell from
// a true one keeps its nominal tick). While a live list plays, the ticks also keep to a grid of
// the host's instants: past a quarter of a millisecond off, the period leans by at most 2,000
// ppm to take the phase error out within about half a second, so that no tick is more than a
// few microseconds off its neighbours.
class BoardClock
{
public:
    using Clock = std::chrono::steady_clock;

    BoardClock(PlayerChannel &channel, std::string portName);

    // Reads the clock, setting the period the measure so far asks for. Throws TreeLinkError
    // as the channel does.
    ClockReading read();
    // Reads it every `intervalMs` until the current run of the board spans `seconds`, or
    // `keepGoing` says no.
    void measure(double seconds, int intervalMs, const std::function<bool()> &keepGoing = {});
    // The board restarted (its counts start afresh); the rate carries on.
    void boardRestarted();

    std::optional<ClockFit> fit() const { return m_estimator.fit(); }
    double runSeconds() const { return m_estimator.runSeconds(); }
    const std::optional<ClockReading> &lastReading() const { return m_last; }
    // The period that makes the mean tick a millisecond of the host's, for the board to keep
    // alone: nominal until the measure is good to 100 ppm, or at least far better than
    // nominal would be.
    std::uint32_t measuredPeriod() const;
    // Throws TreeLinkError (ClockFarOff) once the measure says the board runs more than 2%
    // off: not a 16 MHz board, and beyond what the period can trim.
    void checkPlausible() const;

    // Where a live list starts: tick `tick` at `startNs`, `step` counts earlier than the ticks
    // fall now, `lateMs` whole milliseconds after the instant wanted, which had passed or
    // came too soon for the list to reach the board first.
    struct Start {
        std::uint32_t tick = 0;
        int step = 0;
        std::int64_t startNs = 0;
        std::int64_t lateMs = 0;
    };
    // Plans a start at `wantedNs` or a whole number of milliseconds after it, on a tick at
    // least `leadTicks` after the last reading's, from a reading taken now; without an instant,
    // on that tick as it falls.
    Start planStart(std::optional<std::int64_t> wantedNs, int leadTicks);
    // From now on the ticks keep to the grid of the start: its tick at its instant, a tick
    // every millisecond of the host's after it; or to none.
    void keepGrid(const Start &start);
    // The host instant of a tick near the last reading, as the measure places it.
    std::optional<std::int64_t> hostNsOfTick(std::uint32_t tick) const;
    void releaseGrid();

    static std::int64_t nowNs();

private:
    std::uint32_t nextPeriod();

    PlayerChannel &m_channel;
    std::string m_portName;
    ClockEstimator m_estimator;
    std::optional<ClockReading> m_last;
    std::int64_t m_lastCount = 0; // unwrapped
    std::optional<Start> m_grid;
    int m_offReadings = 0; // readings in a row that found the ticks off the grid
};
