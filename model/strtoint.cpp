#include "model/strtoint.h"

#include "model/hexdigit.h"
#include "model/pinelumeerror.h"

namespace {

// Kept out of line so the common path stays small.
[[noreturn, gnu::cold, gnu::noinline]] void rejectText(std::string_view text)
{
    throw PinelumeError::notANumber(text);
}

constexpr bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the hex prefix at the start of rest, or 0 when there is none.
constexpr std::size_t hexPrefixLength(std::string_view rest)
{
    if (rest.empty())
        return 0;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        return 1;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return 2;
    return 0;
}

constexpr std::uint64_t NegativeLimit = std::uint64_t(1) << 31;

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    if (const std::size_t prefix = hexPrefixLength(text.substr(pos))) {
        pos += prefix;
        if (pos == text.size())
            rejectText(text);
        std::uint32_t bits = 0;
        int significantDigits = 0;
        for (; pos < text.size(); ++pos) {
            const int digit = hexDigitValue(text[pos]);
            if (digit < 0)
                rejectText(text);
            if (significantDigits > 0 || digit != 0)
                ++significantDigits;
            if (significantDigits > 8)
                rejectText(text);
            bits = bits << 4 | std::uint32_t(digit);
        }
        // Negating the bit pattern in unsigned arithmetic lets "-$80000000" wrap onto itself.
        if (negative)
            bits = 0u - bits;
        return std::int32_t(bits);
    }

    if (pos == text.size())
        rejectText(text);
    const std::uint64_t limit = negative ? NegativeLimit : NegativeLimit - 1;
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        if (!isDecimalDigit(text[pos]))
            rejectText(text);
        magnitude = magnitude * 10 + std::uint64_t(text[pos] - '0');
        // Checked on every digit, so the 64-bit sum never gets near overflowing.
        if (magnitude > limit)
            rejectText(text);
    }
    return negative ? std::int32_t(0u - std::uint32_t(magnitude)) : std::int32_t(magnitude);
}
