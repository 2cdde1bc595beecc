/*
 * Runs the player's firmware on a simulated board and judges its LED switching. PlayerBench loads
 * the image, opens the port and keeps the first frame the player sends after each start as hello.
 * The simulated time is counted in cycles, while waits on the host are limited in real
 * milliseconds. checkPlayback() takes recorded pin edges, looks for the one at which a playback
 * began and compares what follows with the figures' schedule.
 */
#include "playerbench.h"

#include "firmware/showslot.h"

#include <QTest>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// A limit on the host's patience, not on simulated time.
constexpr int WallTimeoutMs = 30000;
// A playback starts on the second tick after the player read its request, which takes it at
// most a few milliseconds (it checks the whole list first).
constexpr std::uint64_t StartLatencyCycles = 5 * AvrSimulator::CyclesPerMs;

} // namespace

namespace {

std::vector<std::uint8_t> imageFile(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), {} };
    // A missing file and an empty one both yield no bytes, so this one check catches either.
    if (bytes.empty())
        throw std::runtime_error(std::string("no player image in ") + path);
    return bytes;
}

} // namespace

std::vector<std::uint8_t> playerImage()
{
    return imageFile(PLAYER_IMAGE);
}

std::vector<std::uint8_t> playerWrapImage()
{
    return imageFile(PLAYER_WRAP_IMAGE);
}

std::uint32_t playerWrapStartMs()
{
    return PLAYER_WRAP_START;
}

PlayerBench::PlayerBench(Start start, const std::vector<std::uint8_t> &player)
{
    board.loadFlash(player);
    // Must be set before the port is opened, because opening it is what triggers the reset.
    board.setResetOnOpen(start == Start::ThroughBootloader);
    port = std::make_unique<BoardPort>(board.portName());
    if (start == Start::AtPowerOn) {
        // The power cycle waits until the board has seen the port open, so that the first frame
        // finds a listener.
        if (!board.waitForPortOpen(WallTimeoutMs))
            throw std::runtime_error("the simulated board did not see its port opened");
        board.powerCycle();
    }
    hello = port->nextFrame(WallTimeoutMs);
}

// Returns the cycle of the restart, and hello is replaced by the new start's frame.
std::uint64_t PlayerBench::storeAndPowerCycle(const std::vector<std::uint8_t> &image, int slot,
                                              std::uint32_t generation)
{
    board.loadFlash(showSlotBytes(image, generation), showSlotAddress(slot));
    return powerCycle();
}

std::uint64_t PlayerBench::powerCycle()
{
    const std::uint64_t cycle = board.powerCycle();
    hello = port->nextFrame(WallTimeoutMs);
    return cycle;
}

// Waits for an absolute moment, ms after the given cycle, not ms from now.
void PlayerBench::runFor(std::uint64_t cycle, std::int64_t ms)
{
    if (!board.waitForCycle(cycle + std::uint64_t(ms) * AvrSimulator::CyclesPerMs, WallTimeoutMs))
        throw std::runtime_error("the simulated board stopped: " + board.failure());
}

// Zero when nothing has been received yet.
std::uint64_t PlayerBench::lastReceivedCycle() const
{
    const std::vector<UartByte> received = board.received();
    return received.empty() ? 0 : received.back().cycle;
}

LedWiring ledWiringOf(const TreeWiring &wiring)
{
    LedWiring led;
    led.arduinoPins = wiring.pins;
    led.litWhenHigh = wiring.litWhenHigh;
    return led;
}

// Both ends are excluded: from 100 to 200 keeps cycles 101 to 199. The order is kept.
std::vector<PinEdge> edgesBetween(const std::vector<PinEdge> &edges, std::uint64_t from,
                                  std::uint64_t to)
{
    std::vector<PinEdge> between;
    for (const PinEdge &edge : edges) {
        if (edge.cycle > from && edge.cycle < to)
            between.push_back(edge);
    }
    return between;
}

// Tries LED edges to dark as possible starts. Say one comes 1 ms after fromCycle and does not fit,
// and another at 3 ms does: the second gives the result and startCycle. If none fits, the first
// attempt's result is returned, so the failure describes the earliest candidate.
FirmwareTiming checkPlayback(const std::vector<PinEdge> &edges, std::uint64_t fromCycle,
                             const std::vector<FigureState> &figures, const TreeWiring &wiring,
                             std::int64_t windowMs, std::uint64_t *startCycle)
{
    const std::vector<PinEdge> after = edgesBetween(edges, fromCycle, UINT64_MAX);
    const auto isLedPin = [&wiring](const AvrPin &pin) {
        for (const int arduinoPin : wiring.pins) {
            if (avrPinOf(arduinoPin) == pin)
                return true;
        }
        return false;
    };
    FirmwareTiming timing;
    // Stands if there is no candidate at all; startCycle is then left untouched.
    timing.failure = "no LED went dark after cycle " + std::to_string(fromCycle);
    bool tried = false;
    for (auto first = after.begin(); first != after.end(); ++first) {
        // Skips edges that light an LED, and pins that drive none.
        if (first->high == wiring.litWhenHigh || !isLedPin(first->pin))
            continue;
        // The playback before may switch an LED once more until the player has read the
        // request: the first switch is the first dark LED the schedule follows from, soon.
        if (tried && first->cycle > fromCycle + StartLatencyCycles)
            break;
        // Moment windowMs - 1 comes windowMs - 1 ms after the first: end half a ms after it.
        const std::uint64_t end = first->cycle + std::uint64_t(windowMs) * AvrSimulator::CyclesPerMs
                                  - AvrSimulator::CyclesPerMs / 2;
        // Edges must be in ascending order, since collecting stops at the first one past the end.
        // For a window of 100 ms that end lies 99.5 ms after the candidate.
        std::vector<PinEdge> window;
        for (auto edge = first; edge != after.end() && edge->cycle < end; ++edge)
            window.push_back(*edge);
        const FirmwareTiming compared
                = compareWithSchedule(window, figures, ledWiringOf(wiring), windowMs);
        // The first attempt is kept whatever its outcome; a later one replaces it just when it
        // matches.
        if (!tried || compared.failure.empty()) {
            timing = compared;
            if (startCycle)
                *startCycle = first->cycle;
        }
        tried = true;
        if (compared.failure.empty())
            break;
    }
    return timing;
}
