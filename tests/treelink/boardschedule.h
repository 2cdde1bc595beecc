#pragma once

#include "avrsimulator.h"
#include "firmware/showcodec.h"
#include "model/figurelistschedule.h"

#include <cstdint>
#include <string>
#include <vector>

// The simulated board's pin edges set against the window's schedule of the same figures.
struct EdgeCheck {
    std::string failure; // empty when pin, level and order all match
    std::size_t edges = 0;
    // From the first edge on, how far an edge came from its moment, at most, and the last one.
    std::int64_t maxDeviationCycles = 0;
    std::int64_t driftCycles = 0;
    std::uint64_t firstEdgeCycle = 0;
};

// Compares `edges` (the board's, oldest first) with `switches`, edge for edge: the LED's pin
// as `wiring` says, its level, the order, and each edge's time from the first edge.
EdgeCheck checkEdges(const std::vector<PinEdge> &edges, const std::vector<LedSwitch> &switches,
                     const TreeWiring &wiring);

// The edges after `cycle`.
std::vector<PinEdge> edgesAfter(const std::vector<PinEdge> &edges, std::uint64_t cycle);

// `edges` without those before the first LED goes dark: the player lighting every LED as it
// starts up or starts a play, before the schedule's first switch.
std::vector<PinEdge> withoutLighting(std::vector<PinEdge> edges, const TreeWiring &wiring);
