/*
 * Pairs the board's edges with the schedule's switches by index and stops at the first one that is
 * missing, extra, or wrong in pin or level. Timing is only measured, in the deviation fields, and
 * does not set the failure text. The two other functions cut a list of edges down to the part to
 * compare.
 */
#include "tests/treelink/boardschedule.h"

#include "firmwarecheck.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string describe(const PinEdge &edge)
{
    return std::string("P") + edge.pin.port + std::to_string(edge.pin.bit)
           + (edge.high ? " high" : " low") + " at cycle " + std::to_string(edge.cycle);
}

} // namespace

EdgeCheck checkEdges(const std::vector<PinEdge> &edges, const std::vector<LedSwitch> &switches,
                     const TreeWiring &wiring)
{
    EdgeCheck check;
    check.edges = edges.size();
    std::ostringstream failure;
    if (!edges.empty())
        check.firstEdgeCycle = edges.front().cycle;
    // Runs to the end of the longer list, so that a missing or an extra edge is both noticed.
    for (std::size_t i = 0; i < edges.size() || i < switches.size(); ++i) {
        if (i >= edges.size()) {
            failure << "edge " << i << " missing: LED " << switches[i].led << " at "
                    << switches[i].atMs << " ms; " << edges.size() << " edges in all";
            break;
        }
        if (i >= switches.size()) {
            failure << "edge " << i << " not in the schedule: " << describe(edges[i]);
            break;
        }
        const LedSwitch &expected = switches[i];
        const AvrPin pin = avrPinOf(wiring.pins[std::size_t(expected.led)]);
        // Where LEDs light on a low pin, lit gives low and dark gives high.
        const bool high = expected.lit == wiring.litWhenHigh;
        if (!(edges[i].pin == pin) || edges[i].high != high) {
            failure << "edge " << i << " is " << describe(edges[i]) << ", the schedule has LED "
                    << expected.led << (expected.lit ? " lit" : " dark") << " at " << expected.atMs
                    << " ms";
            break;
        }
        // Both sides count from their own first entry, so a constant offset drops out: with
        // switches at 10 and 25 ms, the second edge is due 15 ms after the first edge.
        const std::uint64_t due = edges.front().cycle
                                  + std::uint64_t(expected.atMs - switches.front().atMs)
                                            * AvrSimulator::CyclesPerMs;
        // An early edge wraps the unsigned difference, and the cast turns it negative: 5 cycles
        // early gives -5.
        const std::int64_t deviation = std::int64_t(edges[i].cycle - due);
        if (std::llabs(deviation) > std::llabs(check.maxDeviationCycles))
            check.maxDeviationCycles = deviation;
        // Overwritten at each matching edge, so the last one's deviation remains.
        check.driftCycles = deviation;
    }
    check.failure = failure.str();
    return check;
}

std::vector<PinEdge> edgesAfter(const std::vector<PinEdge> &edges, std::uint64_t cycle)
{
    std::vector<PinEdge> after;
    for (const PinEdge &edge : edges) {
        // An edge exactly at the cycle is left out.
        if (edge.cycle > cycle)
            after.push_back(edge);
    }
    return after;
}

std::vector<PinEdge> withoutLighting(std::vector<PinEdge> edges, const TreeWiring &wiring)
{
    std::size_t lighting = 0;
    // Stops at the first edge to the dark level: with LEDs lit when high, high, high, low, high
    // leaves low, high. A list without a dark edge ends up empty.
    while (lighting < edges.size() && edges[lighting].high == wiring.litWhenHigh)
        ++lighting;
    edges.erase(edges.begin(), edges.begin() + std::ptrdiff_t(lighting));
    return edges;
}
