#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where a stored show lies in the board's flash (board/protocol.h): two slots, each a header
// (magic, generation, the image's length and CRC, the tick's period measured for the board,
// the header's own CRC) and the show image after it. The host writes the slot that does not play,
// its first page, which holds the header, last; the player plays the valid slot with the newest
// generation.

inline constexpr int ShowSlotCount = 2;

// The flash address of slot 0 or 1.
std::uint32_t showSlotAddress(int slot);

// What a slot holds, from its first page on: header and image, filled with 0xFF (erased flash)
// to whole pages. The image must fit (measureShow). `tickPeriod`: the board's tick in 1/65536
// timer counts (TREE_PERIOD_NOMINAL when the board's clock was not measured).
std::vector<std::uint8_t> showSlotBytes(const std::vector<std::uint8_t> &image,
                                        std::uint32_t generation,
                                        std::uint32_t tickPeriod = 250 * 65536);

struct ShowSlotHeader {
    std::uint32_t generation = 0;
    std::size_t length = 0;
    std::uint16_t crc = 0;
    std::uint32_t tickPeriod = 0; // nominal in a header of layout 1
};
// The header at the start of `bytes`, when whole (magic, layout 1 or 2, length, its own CRC).
std::optional<ShowSlotHeader> readShowSlotHeader(const std::vector<std::uint8_t> &bytes);
