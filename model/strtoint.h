#pragma once

#include <cstdint>
#include <string_view>

// Reading the numbers the user types into the figure's fields.

// Leading spaces, an optional sign, then decimal digits or hex digits after "$", "x", "X",
// "0x" or "0X", and nothing after them. Hex gives the 32-bit pattern read as signed, so
// "$FFFFFFFF" is -1. Throws PinelumeError (NotANumber) for anything else or a value that does not
// fit.
std::int32_t StrToInt(std::string_view text);
