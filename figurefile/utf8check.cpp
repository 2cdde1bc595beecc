/*
 * Checks the text in one pass from the front, a sequence at a time. The lead byte fixes the length
 * and the range of the second byte; further bytes need only be continuations. The first violation
 * ends the check, and an empty text is valid.
 */
#include "figurefile/utf8check.h"

namespace {

constexpr bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        const unsigned char lead = bytes[pos];
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        // The allowed range of the second byte narrows for the leads that could otherwise
        // spell an overlong form, a surrogate or a code point past U+10FFFF.
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // Leads that start no sequence: a stray continuation (0x80 to 0xBF), 0xC0 and 0xC1,
            // which could only be overlong, and 0xF5 upwards.
            return false;
        }
        // The length test has to come first, as it keeps the reads inside the text: E2 82 at the
        // end leaves 2 bytes where 3 are needed. E0 80 80 is long enough but fails on low, 0xA0.
        if (size - pos < length || bytes[pos + 1] < low || bytes[pos + 1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i) {
            if (!isContinuation(bytes[pos + i]))
                return false;
        }
        pos += length;
    }
    return true;
}
