/*
 * Packs a show image into the bytes of one flash slot and reads a slot's header back. Both ways
 * use the same little-endian helpers and the same offsets, so a field moved for one has to move
 * for the other. Writing produces the current layout only; reading also takes TREE_SLOT_LAYOUT1.
 * The header's own CRC decides whether the fields read are handed out at all.
 */
#include "firmware/showslot.h"

#include "board/protocol.h"
#include "firmware/frame.h"

#include <stdexcept>
#include <string>

namespace {

constexpr std::uint8_t Magic[4] { TREE_SLOT_MAGIC0, TREE_SLOT_MAGIC1, TREE_SLOT_MAGIC2,
                                  TREE_SLOT_MAGIC3 };

// Lowest byte first: 0x1234 with a count of 2 writes 0x34, then 0x12. The bytes must already
// exist, as nothing is appended.
void putLe(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t le(const std::vector<std::uint8_t> &bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + std::size_t(i)];
    return value;
}

} // namespace

std::uint32_t showSlotAddress(int slot)
{
    return slot == 0 ? TREE_SLOT_A : TREE_SLOT_B;
}

std::vector<std::uint8_t> showSlotBytes(const std::vector<std::uint8_t> &image,
                                        std::uint32_t generation, std::uint32_t tickPeriod)
{
    if (image.size() > TREE_SHOW_CAPACITY)
        throw std::length_error("a show slot holds " + std::to_string(TREE_SHOW_CAPACITY)
                                + " bytes, not " + std::to_string(image.size()));
    const std::size_t used = TREE_SLOT_HEADER_SIZE + image.size();
    // Rounds up: one byte more than a page takes two pages, exactly one page takes one.
    const std::size_t pages = (used + TREE_FLASH_PAGE_SIZE - 1) / TREE_FLASH_PAGE_SIZE;
    std::vector<std::uint8_t> bytes(pages * TREE_FLASH_PAGE_SIZE, 0xFF);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[TREE_SLOT_MAGIC_AT + i] = Magic[i];
    bytes[TREE_SLOT_LAYOUT_AT] = TREE_SLOT_LAYOUT;
    bytes[TREE_SLOT_LAYOUT_AT + 1] = 0;
    putLe(bytes, TREE_SLOT_GENERATION_AT, generation, 4);
    putLe(bytes, TREE_SLOT_LENGTH_AT, std::uint32_t(image.size()), 2);
    putLe(bytes, TREE_SLOT_CRC_AT, treeCrc16(image), 2);
    putLe(bytes, TREE_SLOT_PERIOD_AT, tickPeriod, 4);
    // Covers the bytes before the CRC itself, so it has to follow the fields; a field changed
    // after it would make readShowSlotHeader refuse the slot.
    putLe(bytes, TREE_SLOT_HEADER_CRC_AT, treeCrc16(bytes.data(), TREE_SLOT_HEADER_CRC_AT), 2);
    std::copy(image.begin(), image.end(), bytes.begin() + TREE_SLOT_HEADER_SIZE);
    return bytes;
}

std::optional<ShowSlotHeader> readShowSlotHeader(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() < TREE_SLOT_HEADER_SIZE)
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[TREE_SLOT_MAGIC_AT + i] != Magic[i])
            return std::nullopt;
    }
    const int layout = bytes[TREE_SLOT_LAYOUT_AT];
    // Layout 1 has its header CRC at another offset and gives no period, so the nominal one is
    // used. An unknown layout is read like the current one, then refused below.
    const std::size_t headerCrcAt = layout == TREE_SLOT_LAYOUT1 ? TREE_SLOT1_HEADER_CRC_AT
                                                                : TREE_SLOT_HEADER_CRC_AT;
    ShowSlotHeader header;
    header.generation = le(bytes, TREE_SLOT_GENERATION_AT, 4);
    header.length = le(bytes, TREE_SLOT_LENGTH_AT, 2);
    header.crc = std::uint16_t(le(bytes, TREE_SLOT_CRC_AT, 2));
    header.tickPeriod = layout == TREE_SLOT_LAYOUT ? le(bytes, TREE_SLOT_PERIOD_AT, 4)
                                                   : TREE_PERIOD_NOMINAL;
    // The image must fit in what the slot has left after the two bytes of the header CRC. The
    // image's own CRC is passed on, not compared.
    if ((layout != TREE_SLOT_LAYOUT && layout != TREE_SLOT_LAYOUT1)
        || header.length > TREE_SLOT_SIZE - headerCrcAt - 2
        || le(bytes, headerCrcAt, 2) != treeCrc16(bytes.data(), headerCrcAt))
        return std::nullopt;
    return header;
}
