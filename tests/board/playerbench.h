#pragma once

#include "boardport.h"
#include "firmwarecheck.h"
#include "simboard.h"

#include "firmware/showcodec.h"

#include <memory>

// The flash image of the player, from address 0; and of its test build whose clock starts
// near its wrap (2^32 ms), at playerWrapStartMs().
std::vector<std::uint8_t> playerImage();
std::vector<std::uint8_t> playerWrapImage();
std::uint32_t playerWrapStartMs();

// A simulated board running the player, its port open and its hello received. The player is
// written straight into flash, as a programmer on the ISP header would, and so are shows.
struct PlayerBench {
    // Opening the port resets the board, and the bootloader waits a second before it starts
    // the player; or the port is opened first and the board powered on then, which starts the
    // player at once.
    enum class Start { ThroughBootloader, AtPowerOn };
    explicit PlayerBench(Start start = Start::AtPowerOn,
                         const std::vector<std::uint8_t> &player = playerImage());

    // Writes the image into a show slot (0 or 1) as the host does through the bootloader,
    // then powers the board off and on: it plays the newest valid slot. Returns the cycle the
    // power came back on; the new hello is in `hello`.
    std::uint64_t storeAndPowerCycle(const std::vector<std::uint8_t> &image, int slot = 0,
                                     std::uint32_t generation = 1);
    // Powers the board off and on and waits for its hello.
    std::uint64_t powerCycle();

    // Waits until the board's clock is `ms` past `cycle`.
    void runFor(std::uint64_t cycle, std::int64_t ms);
    // The cycle the last byte the board received came in on.
    std::uint64_t lastReceivedCycle() const;

    SimBoard board;
    std::unique_ptr<BoardPort> port;
    std::optional<ParsedFrame> hello;
};

LedWiring ledWiringOf(const TreeWiring &wiring);

// The pin changes of a playback that starts after `fromCycle`, checked against the list's
// schedule over windowMs from its first switch. Changes before the first switch (every figure
// starts with an LED going dark) that light LEDs or touch other pins are the player wiring and
// lighting every LED as a playback starts, and are passed over. The first switch's cycle goes to
// `startCycle`.
FirmwareTiming checkPlayback(const std::vector<PinEdge> &edges, std::uint64_t fromCycle,
                             const std::vector<FigureState> &figures, const TreeWiring &wiring,
                             std::int64_t windowMs, std::uint64_t *startCycle = nullptr);

// The edges between two cycles.
std::vector<PinEdge> edgesBetween(const std::vector<PinEdge> &edges, std::uint64_t from,
                                  std::uint64_t to);
