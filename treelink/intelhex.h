#pragma once

#include "model/pinelumeerror.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A program image as the Intel HEX format describes it: the bytes from the lowest address any
// record writes to the highest, with the gaps between records filled with 0xFF (erased flash).
struct HexImage {
    std::uint32_t start = 0;
    std::vector<std::uint8_t> bytes;

    std::uint32_t end() const { return start + static_cast<std::uint32_t>(bytes.size()); }
    friend bool operator==(const HexImage &, const HexImage &) = default;
};

// What is wrong with a HEX text, naming its source and the line.
class HexError : public PinelumeError
{
public:
    explicit HexError(Message message)
        : PinelumeError(Kind::Read, std::move(message))
    {
    }
};

// The largest span of addresses readIntelHex accepts: far more than any AVR's flash, far less
// than what a stray extended address would make us allocate.
inline constexpr std::uint32_t MaxHexSpan = 16u << 20;

// Reads the records of `text`: data (00), end of file (01), extended segment (02) and linear
// (04) addresses; start addresses (03, 05) are read and ignored. Every line's checksum is
// checked, the end-of-file record is required and nothing may follow it. `sourceName` names
// the text in messages ("player.hex, line 3: ..."). Throws HexError.
HexImage readIntelHex(std::string_view text, const std::string &sourceName);
