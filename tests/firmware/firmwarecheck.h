#pragma once

#include "avrsimulator.h"

#include "model/figurestate.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How the LEDs are wired: the settings at the top of the exported program.
struct LedWiring {
    std::array<int, 8> arduinoPins { 2, 3, 4, 5, 6, 7, 8, 9 };
    bool litWhenHigh = true;
};

// Where an Arduino pin number lies on the ATmega328P: D0..D7 port D, D8..D13 port B,
// A0..A5 (14..19) port C.
AvrPin avrPinOf(int arduinoPin);

// The simulated board's pins set against the list schedule of the figures.
struct FirmwareTiming {
    std::string failure; // empty when the pins did what the schedule says
    std::size_t edges = 0;
    // From the first edge on, how far an edge came from its moment, at most, and how far the
    // last one did.
    std::int64_t maxDeviationCycles = 0;
    std::int64_t driftCycles = 0;
};

// Compares pin changes with scheduleFigureList(figures, windowMs): the same pin, level and
// order, each edge timed from the first one, which must be the schedule's first switch.
FirmwareTiming compareWithSchedule(const std::vector<PinEdge> &edges,
                                   const std::vector<FigureState> &figures, const LedWiring &wiring,
                                   std::int64_t windowMs);

// The pins' state after power-up: every LED pin an output at its lit level, every other pin as
// it was at reset. Empty when so, otherwise what is wrong.
std::string checkPowerUp(const std::array<PortState, 3> &ports, const LedWiring &wiring);
// The ports' state, in the order of AvrSimulator::Ports.
std::array<PortState, 3> portStates(const AvrSimulator &simulator);

// Runs the flash image for windowMs milliseconds of its clock and compares every pin change
// after power-up with scheduleFigureList(figures): the same pin, level and order, each edge
// timed from the first one. Power-up must leave every LED lit and every other pin untouched,
// and no other pin may change later.
FirmwareTiming checkFirmware(const std::vector<std::uint8_t> &flash,
                             const std::vector<FigureState> &figures, const LedWiring &wiring,
                             std::int64_t windowMs);
