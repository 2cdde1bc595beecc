/*
 * Judges a flash image by the pins of the simulated board. After the power-up time it checks the
 * port registers, then lets the program run on and compares the pin edges that follow, one by one,
 * with the switches of the figures' schedule. The first mismatch ends the comparison and becomes
 * the failure text; an empty text means a match. Timing errors are only measured here, in cycles,
 * and the caller decides how many are too many.
 */
#include "firmwarecheck.h"

#include "model/figurelistschedule.h"

#include <cstdlib>
#include <sstream>

namespace {

// The program sets its pins up well within its first half millisecond, and its first tick,
// the schedule's moment 0, comes a millisecond after the timer starts.
constexpr std::uint64_t PowerUpCycles = AvrSimulator::CyclesPerMs / 2;

std::string describe(const AvrPin &pin)
{
    return std::string("P") + pin.port + std::to_string(pin.bit);
}

std::string describe(const PinEdge &edge)
{
    return describe(edge.pin) + (edge.high ? " high" : " low") + " at cycle "
           + std::to_string(edge.cycle);
}

// Returns -1 for a pin without an LED, which checkPowerUp takes as a pin the program must leave
// alone.
int ledOnPin(const LedWiring &wiring, const AvrPin &pin)
{
    for (int led = 0; led < 8; ++led) {
        if (avrPinOf(wiring.arduinoPins[std::size_t(led)]) == pin)
            return led;
    }
    return -1;
}

} // namespace

std::array<PortState, 3> portStates(const AvrSimulator &simulator)
{
    std::array<PortState, 3> states {};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = simulator.portState(AvrSimulator::Ports[i]);
    return states;
}

std::string checkPowerUp(const std::array<PortState, 3> &ports, const LedWiring &wiring)
{
    for (std::size_t index = 0; index < ports.size(); ++index) {
        const char port = AvrSimulator::Ports[index];
        const PortState state = ports[index];
        for (int bit = 0; bit < 8; ++bit) {
            const AvrPin pin { port, bit };
            const bool output = state.ddr >> bit & 1;
            const bool high = state.port >> bit & 1;
            const int led = ledOnPin(wiring, pin);
            // A set port bit on an input switches its pull-up on, so a pin without an LED needs
            // both bits clear.
            if (led < 0 && (output || high))
                return "power-up touched " + describe(pin) + ", which holds no LED";
            // The pin must be an output as well, since a pull-up alone gives a high level too.
            // With litWhenHigh false, a lit LED has its port bit at 0.
            if (led >= 0 && (!output || high != wiring.litWhenHigh))
                return "power-up left LED " + std::to_string(led) + " on " + describe(pin)
                       + " unlit";
        }
    }
    return {};
}

// Pin 13 gives B5 and pin 14 gives C0. The number is not checked, so the caller must keep it
// within 0 to 19.
AvrPin avrPinOf(int arduinoPin)
{
    if (arduinoPin < 8)
        return { 'D', arduinoPin };
    if (arduinoPin < 14)
        return { 'B', arduinoPin - 8 };
    return { 'C', arduinoPin - 14 };
}

FirmwareTiming checkFirmware(const std::vector<std::uint8_t> &flash,
                             const std::vector<FigureState> &figures, const LedWiring &wiring,
                             std::int64_t windowMs)
{
    FirmwareTiming timing;
    AvrSimulator simulator(flash);
    simulator.runUntil(PowerUpCycles);
    timing.failure = checkPowerUp(portStates(simulator), wiring);
    if (!timing.failure.empty())
        return timing;
    // The edges logged so far come from setting the pins up, which the schedule doesn't hold; they
    // are left out of the comparison below.
    const std::size_t powerUpEdges = simulator.edges().size();
    // Moment windowMs - 1 comes about a millisecond after cycle windowMs * CyclesPerMs, moment
    // windowMs another one later: stop half-way between them.
    simulator.runUntil(std::uint64_t(windowMs) * AvrSimulator::CyclesPerMs + PowerUpCycles);

    const std::vector<PinEdge> edges(simulator.edges().begin() + std::ptrdiff_t(powerUpEdges),
                                     simulator.edges().end());
    return compareWithSchedule(edges, figures, wiring, windowMs);
}

FirmwareTiming compareWithSchedule(const std::vector<PinEdge> &edges,
                                   const std::vector<FigureState> &figures, const LedWiring &wiring,
                                   std::int64_t windowMs)
{
    FirmwareTiming timing;
    const std::vector<LedSwitch> switches = scheduleFigureList(figures, windowMs);
    timing.edges = edges.size();

    std::ostringstream failure;
    // Runs to the end of the longer list, so that a missing edge and a surplus one both show up.
    for (std::size_t i = 0; i < edges.size() || i < switches.size(); ++i) {
        if (i >= edges.size()) {
            failure << "edge " << i << " missing: LED " << switches[i].led
                    << (switches[i].lit ? " lit" : " dark") << " at " << switches[i].atMs << " ms; "
                    << edges.size() << " edges in all";
            break;
        }
        const PinEdge &edge = edges[i];
        if (i >= switches.size()) {
            failure << "edge " << i << " not in the schedule: " << describe(edge);
            break;
        }
        const LedSwitch &expected = switches[i];
        const AvrPin pin = avrPinOf(wiring.arduinoPins[std::size_t(expected.led)]);
        // Lit and litWhenHigh agree for a high pin: with litWhenHigh false, a lit LED is low and a
        // dark one high.
        const bool high = expected.lit == wiring.litWhenHigh;
        if (!(edge.pin == pin) || edge.high != high) {
            failure << "edge " << i << " is " << describe(edge) << ", the schedule has LED "
                    << expected.led << (expected.lit ? " lit" : " dark") << " at " << expected.atMs
                    << " ms: " << describe(pin) << (high ? " high" : " low");
            break;
        }
        // The first edge sets the zero point, so its own deviation is 0. With it at cycle 16100
        // and a switch 200 ms after the first, the due cycle is 16100 + 200 * 16000 = 3216100.
        const std::uint64_t due = edges.front().cycle
                                  + std::uint64_t(expected.atMs - switches.front().atMs)
                                            * AvrSimulator::CyclesPerMs;
        // An early edge makes the unsigned difference wrap, and the cast turns it back into a
        // negative number: 3 cycles early gives -3.
        const std::int64_t deviation = std::int64_t(edge.cycle - due);
        // Sizes are compared without their sign but stored with it, so the caller can tell late
        // from early.
        if (std::llabs(deviation) > std::llabs(timing.maxDeviationCycles))
            timing.maxDeviationCycles = deviation;
        // Overwritten by each matching edge, so the last one's deviation remains.
        timing.driftCycles = deviation;
    }
    timing.failure = failure.str();
    return timing;
}
