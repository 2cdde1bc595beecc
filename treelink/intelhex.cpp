/*
 * Turns Intel HEX text into one contiguous memory image, or throws a HexError at the first fault.
 * Each non-blank line becomes bytes through a LineReader, has its length and checksum checked, and
 * is then handled by record type. Address records set a base that later data records add to their
 * offset, so the order of lines matters. Data bytes gather in a map sorted by address, which is
 * flattened into the image once the text has ended properly.
 */
#include "treelink/intelhex.h"

#include "model/hexdigit.h"
#include "treelink/treelinkmessages.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

enum RecordType : std::uint8_t {
    Data = 0x00,
    EndOfFile = 0x01,
    ExtendedSegmentAddress = 0x02,
    StartSegmentAddress = 0x03,
    ExtendedLinearAddress = 0x04,
    StartLinearAddress = 0x05,
};

// The digit count is a minimum: hex(0x1F, 4) gives "0x001F", while a longer address is written in
// full.
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Ties every decoding error to its line. It keeps a reference to the source name, so it must not
// outlive that string.
class LineReader
{
public:
    LineReader(const std::string &sourceName, int lineNumber)
        : m_sourceName(sourceName)
        , m_lineNumber(lineNumber)
    {
    }

    [[noreturn]] void fail(Message problem) const
    {
        throw HexError(Message::of<TreeLinkMessage::HexLine>(m_sourceName, m_lineNumber,
                                                             std::move(problem)));
    }

    // The record's bytes after the colon, each written as two hexadecimal digits.
    std::vector<std::uint8_t> bytes(std::string_view digits) const
    {
        // The loop below takes digits in pairs and would read past the end of an odd count.
        if (digits.size() % 2 != 0)
            fail(Message::of<TreeLinkMessage::HexOddDigits>());
        std::vector<std::uint8_t> bytes;
        bytes.reserve(digits.size() / 2);
        for (std::size_t i = 0; i < digits.size(); i += 2)
            bytes.push_back(
                    static_cast<std::uint8_t>(nibble(digits[i]) << 4 | nibble(digits[i + 1])));
        return bytes;
    }

private:
    int nibble(char digit) const
    {
        const int value = hexDigitValue(digit);
        if (value < 0)
            fail(Message::of<TreeLinkMessage::HexNotADigit>(std::string(1, digit)));
        return value;
    }

    const std::string &m_sourceName;
    int m_lineNumber;
};

std::string_view trimmed(std::string_view line)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && isSpace(line.back()))
        line.remove_suffix(1);
    while (!line.empty() && isSpace(line.front()))
        line.remove_prefix(1);
    return line;
}

} // namespace

HexImage readIntelHex(std::string_view text, const std::string &sourceName)
{
    // Sorted by address and sparse: records may come in any order, and a stray far address costs
    // one entry.
    std::map<std::uint32_t, std::uint8_t> memory;
    std::uint32_t base = 0;
    bool ended = false;
    int lineNumber = 0;
    while (!text.empty()) {
        // Without a final newline, find gives npos, and the minimum makes the rest of the text the
        // last line.
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = trimmed(text.substr(0, lineEnd));
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
        ++lineNumber;
        if (line.empty())
            continue;
        const LineReader reader(sourceName, lineNumber);
        if (ended)
            reader.fail(Message::of<TreeLinkMessage::HexRecordAfterEnd>());
        if (line.front() != ':')
            reader.fail(Message::of<TreeLinkMessage::HexRecordStart>());
        const std::vector<std::uint8_t> record = reader.bytes(line.substr(1));
        // Length, two offset bytes, type and checksum make five, even with no data; the indexing
        // below relies on them.
        if (record.size() < 5)
            reader.fail(Message::of<TreeLinkMessage::HexRecordTooShort>());
        const std::size_t length = record[0];
        if (record.size() != length + 5) {
            reader.fail(Message::of<TreeLinkMessage::HexRecordLength>(
                    length, static_cast<long>(record.size()) - 5));
        }
        unsigned sum = 0;
        for (const std::uint8_t byte : record)
            sum += byte;
        if ((sum & 0xFF) != 0) {
            // For 00 00 00 01 FE the sum without the checksum is 1, so FF is expected. The outer
            // mask turns 0x100 into 0 when the other bytes sum to 0.
            const unsigned expected = (0x100 - ((sum - record.back()) & 0xFF)) & 0xFF;
            reader.fail(Message::of<TreeLinkMessage::HexChecksum>(hex(record.back(), 2),
                                                                  hex(expected, 2)));
        }
        const std::uint16_t offset = static_cast<std::uint16_t>(record[1] << 8 | record[2]);
        const auto data = record.begin() + 4;
        // With any other length, data[1] could be the checksum instead of an address byte.
        const auto value16 = [&] {
            if (length != 2)
                reader.fail(Message::of<TreeLinkMessage::HexAddressRecordSize>(length));
            return static_cast<std::uint32_t>(data[0] << 8 | data[1]);
        };
        switch (record[3]) {
        case Data:
            for (std::size_t i = 0; i < length; ++i) {
                const std::uint32_t address = base + offset + static_cast<std::uint32_t>(i);
                // emplace never overwrites, so a repeated address fails even when both bytes are
                // equal.
                if (!memory.emplace(address, data[i]).second)
                    reader.fail(Message::of<TreeLinkMessage::HexAddressTwice>(hex(address, 4)));
            }
            break;
        case EndOfFile:
            ended = true;
            break;
        // Replaces the base: 0x1000 here and 0x0001 in a linear record both give 0x10000.
        case ExtendedSegmentAddress:
            base = value16() << 4;
            break;
        case ExtendedLinearAddress:
            base = value16() << 16;
            break;
        case StartSegmentAddress:
        case StartLinearAddress:
            break;
        default:
            reader.fail(Message::of<TreeLinkMessage::HexUnknownRecordType>(hex(record[3], 2)));
        }
    }
    if (!ended)
        throw HexError(Message::of<TreeLinkMessage::HexEndMissing>(sourceName));

    HexImage image;
    if (memory.empty())
        return image;
    image.start = memory.begin()->first;
    const std::uint32_t span = memory.rbegin()->first - image.start + 1;
    if (span > MaxHexSpan) {
        throw HexError(Message::of<TreeLinkMessage::HexSpanTooLarge>(sourceName, span, MaxHexSpan));
    }
    // Bytes at 0x100 and 0x103 alone give four bytes, the middle two 0xFF.
    image.bytes.assign(span, 0xFF);
    for (const auto &[address, byte] : memory)
        image.bytes[address - image.start] = byte;
    return image;
}
