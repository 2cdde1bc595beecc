#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

// Reading the numbers the user types into the figure's fields.

// Raised for text that is not a whole number; what() is the message shown to the user (UTF-8).
class ConversionError : public std::runtime_error
{
public:
    // fieldText is the field's whole text, quoted as typed, leading spaces and all.
    explicit ConversionError(std::string_view fieldText);
};

// Leading spaces, an optional sign, then decimal digits or hex digits after "$", "x", "X",
// "0x" or "0X", and nothing after them. Hex gives the 32-bit pattern read as signed, so
// "$FFFFFFFF" is -1. Throws ConversionError for anything else or a value that does not fit.
std::int32_t StrToInt(std::string_view text);
