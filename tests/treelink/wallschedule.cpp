/*
 * Turns a play of a figure list into LED switches at moments of the host's steady clock, and
 * compares the edges recorded on the simulated board with such a list. wallSchedule works in list
 * milliseconds and converts to host time only when it emits a switch. Its `before` array carries
 * the LED states from one play to the next, so successive plays must be passed in the order they
 * happen. checkOnWallTime brings board cycles to the same clock and pairs edges with switches by
 * position.
 */
#include "tests/treelink/wallschedule.h"

#include "firmwarecheck.h"
#include "model/figurelistschedule.h"
#include "model/playschedule.h"

#include <cmath>
#include <sstream>

namespace {

// Length of one pass through the list. Figures that don't play on the tree add nothing, so a list
// without playing figures is 0 ms long.
std::int64_t listMsOf(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure))
            total += schedulePlayback(figure).durationMs();
    }
    return total;
}

WallClock::time_point atMs(WallClock::time_point start, double ms)
{
    return start
           + std::chrono::duration_cast<WallClock::duration>(
                   std::chrono::duration<double, std::milli>(ms));
}

double msBetween(WallClock::time_point from, WallClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

std::vector<WallSwitch> wallSchedule(const std::vector<FigureState> &figures, const WallPlay &play,
                                     std::array<bool, 8> &before)
{
    const double rate = double(play.rateNumerator) / double(play.rateDenominator);
    const std::int64_t listMs = listMsOf(figures);
    // The list position reached at `until`. From 1000 at rate 3/2, 501 ms later is 1751.5, rounded
    // up to 1752: with the strict comparison below, a switch at 1751 still counts and one at 1752
    // does not.
    auto endMs = static_cast<std::int64_t>(
            std::ceil(double(play.fromMs) + msBetween(play.startsAt, play.until) * rate));
    if (!play.loop)
        endMs = std::min(endMs, listMs);
    // A single play that starts beyond the list's end has endMs below fromMs. The larger of the
    // two is used so that the switches before fromMs are still there to build the starting state.
    const std::vector<LedSwitch> switches
            = scheduleFigureList(figures, std::max(endMs, play.fromMs) + 1);

    // The replay starts with all LEDs lit. At fromMs 0 no earlier switch changes that, so LEDs
    // dark in `before` are first switched on at startsAt, and the switches at position 0 follow at
    // the same moment.
    std::array<bool, 8> state { true, true, true, true, true, true, true, true };
    std::size_t next = 0;
    while (next < switches.size() && switches[next].atMs < play.fromMs) {
        state[std::size_t(switches[next].led)] = switches[next].lit;
        ++next;
    }
    std::vector<WallSwitch> wall;
    for (int led = 0; led < 8; ++led) {
        // An LED that already has the right state makes no edge on the board, so none may be
        // expected.
        if (state[std::size_t(led)] != before[std::size_t(led)])
            wall.push_back({ led, state[std::size_t(led)], play.startsAt });
    }
    for (; next < switches.size() && switches[next].atMs < endMs; ++next) {
        const LedSwitch &the = switches[next];
        if (!play.loop && the.atMs >= listMs)
            break;
        // At rate 3/2 from 1000, a switch at 1300 falls 200 ms after startsAt.
        wall.push_back(
                { the.led, the.lit, atMs(play.startsAt, double(the.atMs - play.fromMs) / rate) });
        state[std::size_t(the.led)] = the.lit;
    }
    before = state;
    return wall;
}

WallCheck checkOnWallTime(const SimBoard &board, const SimBoard::Pace &pace,
                          const std::vector<PinEdge> &edges, const TreeWiring &wiring,
                          const std::vector<WallSwitch> &expected, WallClock::time_point from,
                          WallClock::time_point to)
{
    std::vector<std::pair<int, const PinEdge *>> ledEdges;
    for (const PinEdge &edge : edges) {
        const WallClock::time_point at = board.wallTimeOf(pace, edge.cycle);
        // Edges and expected switches are each filtered by their own time. The window's ends must
        // therefore lie away from any switch, or an edge slightly late drops out and is reported
        // as missing.
        if (at < from || at >= to)
            continue;
        for (std::size_t led = 0; led < wiring.pins.size(); ++led) {
            if (avrPinOf(wiring.pins[led]) == edge.pin)
                ledEdges.emplace_back(int(led), &edge);
        }
    }
    std::vector<const WallSwitch *> wanted;
    for (const WallSwitch &the : expected) {
        if (the.at >= from && the.at < to)
            wanted.push_back(&the);
    }
    WallCheck check;
    check.edges = ledEdges.size();
    std::ostringstream failure;
    // Runs to the longer list so that a missing edge and a surplus one are both found. The first
    // mismatch ends the comparison, and the deviations then cover only the pairs before it.
    for (std::size_t i = 0; i < std::max(wanted.size(), ledEdges.size()); ++i) {
        if (i >= ledEdges.size()) {
            failure << "edge " << i << " missing: LED " << wanted[i]->led
                    << (wanted[i]->lit ? " lit" : " dark") << " at "
                    << msBetween(from, wanted[i]->at) << " ms; " << ledEdges.size() << " in all";
            break;
        }
        const auto [led, edge] = ledEdges[i];
        const double atMs = msBetween(from, board.wallTimeOf(pace, edge->cycle));
        if (i >= wanted.size()) {
            failure << "edge " << i << " not in the schedule: LED " << led
                    << (edge->high == wiring.litWhenHigh ? " lit" : " dark") << " at " << atMs
                    << " ms";
            break;
        }
        // With litWhenHigh false, a falling edge gives false == false, which is lit.
        const bool lit = edge->high == wiring.litWhenHigh;
        if (led != wanted[i]->led || lit != wanted[i]->lit) {
            failure << "edge " << i << " is LED " << led << (lit ? " lit" : " dark") << " at "
                    << atMs << " ms, the schedule has LED " << wanted[i]->led
                    << (wanted[i]->lit ? " lit" : " dark") << " at "
                    << msBetween(from, wanted[i]->at) << " ms";
            break;
        }
        const double deviation = atMs - msBetween(from, wanted[i]->at);
        if (i == 0)
            check.firstEdgeMs = deviation;
        // Compared by size but stored with its sign: after 3 and then -4 the result is -4.
        // Lateness alone never sets `failure`; judging it is left to the caller.
        if (std::abs(deviation) > std::abs(check.maxDeviationMs))
            check.maxDeviationMs = deviation;
    }
    check.failure = failure.str();
    return check;
}
