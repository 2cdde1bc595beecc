#pragma once

// The value of one hexadecimal digit, either case, or -1 when `c` is none: for the fields'
// numbers after "$", "x" or "0x", and for the player's Intel HEX image.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
