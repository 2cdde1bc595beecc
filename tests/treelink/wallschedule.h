#pragma once

#include "firmware/showcodec.h"
#include "simboard.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The host's schedule of a live play on the host's clock, and the simulated board's LED edges
// read back on wall time against it.
using WallClock = std::chrono::steady_clock;

// A switch of an LED at a host instant.
struct WallSwitch {
    int led;
    bool lit;
    WallClock::time_point at;
};

// A play as a transport asks for it: list position `fromMs` at `startsAt`, going on at
// rateNumerator / rateDenominator, once or in a loop, until `until`.
struct WallPlay {
    std::int64_t fromMs = 0;
    int rateNumerator = 1;
    int rateDenominator = 1;
    bool loop = false;
    WallClock::time_point startsAt;
    WallClock::time_point until;
};

// What the picture shows: the switches of scheduleFigureList from `fromMs` on, each at its
// moment on the host's clock, after those that take the LEDs from `before` to the list's state
// at `fromMs`, at `startsAt`. `before` becomes the LEDs' state at `until`.
std::vector<WallSwitch> wallSchedule(const std::vector<FigureState> &figures, const WallPlay &play,
                                     std::array<bool, 8> &before);

// The board's LED edges (on the wiring's pins) against `expected`, edge for edge, on wall time.
struct WallCheck {
    std::string failure; // empty when pins, levels and order match
    std::size_t edges = 0;
    double maxDeviationMs = 0; // the edge furthest from its moment, signed
    double firstEdgeMs = 0; // how far the first edge came after its moment, signed
};
WallCheck checkOnWallTime(const SimBoard &board, const SimBoard::Pace &pace,
                          const std::vector<PinEdge> &edges, const TreeWiring &wiring,
                          const std::vector<WallSwitch> &expected, WallClock::time_point from,
                          WallClock::time_point to);
