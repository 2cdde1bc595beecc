#include "firmware/showslot.h"

#include "board/protocol.h"
#include "firmware/frame.h"

#include <stdexcept>
#include <string>

namespace {

constexpr std::uint8_t Magic[4] { TREE_SLOT_MAGIC0, TREE_SLOT_MAGIC1, TREE_SLOT_MAGIC2,
                                  TREE_SLOT_MAGIC3 };
// The header's fields, as offsets from the slot's start.
constexpr std::size_t LayoutAt = 4;
constexpr std::size_t GenerationAt = 6;
constexpr std::size_t LengthAt = 10;
constexpr std::size_t CrcAt = 12;
constexpr std::size_t HeaderCrcAt = 14;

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
                                        std::uint32_t generation)
{
    if (image.size() > TREE_SHOW_CAPACITY)
        throw std::length_error("a show slot holds " + std::to_string(TREE_SHOW_CAPACITY)
                                + " bytes, not " + std::to_string(image.size()));
    const std::size_t used = TREE_SLOT_HEADER_SIZE + image.size();
    const std::size_t pages = (used + TREE_FLASH_PAGE_SIZE - 1) / TREE_FLASH_PAGE_SIZE;
    std::vector<std::uint8_t> bytes(pages * TREE_FLASH_PAGE_SIZE, 0xFF);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = Magic[i];
    bytes[LayoutAt] = TREE_SLOT_LAYOUT;
    bytes[LayoutAt + 1] = 0;
    putLe(bytes, GenerationAt, generation, 4);
    putLe(bytes, LengthAt, std::uint32_t(image.size()), 2);
    putLe(bytes, CrcAt, treeCrc16(image), 2);
    putLe(bytes, HeaderCrcAt, treeCrc16(bytes.data(), HeaderCrcAt), 2);
    std::copy(image.begin(), image.end(), bytes.begin() + TREE_SLOT_HEADER_SIZE);
    return bytes;
}

std::optional<ShowSlotHeader> readShowSlotHeader(const std::vector<std::uint8_t> &bytes)
{
    if (bytes.size() < TREE_SLOT_HEADER_SIZE)
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        if (bytes[i] != Magic[i])
            return std::nullopt;
    }
    ShowSlotHeader header;
    header.generation = le(bytes, GenerationAt, 4);
    header.length = le(bytes, LengthAt, 2);
    header.crc = std::uint16_t(le(bytes, CrcAt, 2));
    if (bytes[LayoutAt] != TREE_SLOT_LAYOUT || header.length > TREE_SHOW_CAPACITY
        || le(bytes, HeaderCrcAt, 2) != treeCrc16(bytes.data(), HeaderCrcAt))
        return std::nullopt;
    return header;
}
