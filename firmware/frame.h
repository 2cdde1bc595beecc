#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The frames of the tree link (board/protocol.h): A5 5A type seq length payload CRC.

// CRC-16/CCITT-FALSE over `size` bytes, continuing from `crc`.
std::uint16_t treeCrc16(const std::uint8_t *data, std::size_t size, std::uint16_t crc = 0xFFFF);
std::uint16_t treeCrc16(const std::vector<std::uint8_t> &bytes);

struct TreeFrame {
    std::uint8_t type = 0;
    std::uint8_t seq = 0;
    std::vector<std::uint8_t> payload;

    friend bool operator==(const TreeFrame &, const TreeFrame &) = default;
};

// The bytes of a frame. Throws std::length_error when the payload is over the limit.
std::vector<std::uint8_t> buildFrame(const TreeFrame &frame);

// What the parser made of the bytes after a marker.
enum class FrameResult {
    Complete, // a whole frame with a matching CRC
    BadCrc, // a whole frame whose CRC differs; type, seq and payload as received
    TooLong, // a length over the limit; type and seq as received, the rest passed over
    Cut, // the bytes stopped for the gap time before the frame's end; what was received
};

struct ParsedFrame {
    FrameResult result;
    TreeFrame frame;
};

// How long the player lets a frame stop before it drops it (TREE_FRAME_GAP_MS).
inline constexpr std::int64_t BoardFrameGapMs = 50;

// Finds frames in a stream of bytes: bytes before a marker are passed over, and a frame
// that stops for longer than the gap is dropped, so the parser always finds the next marker.
class FrameParser
{
public:
    // `gapMs`: how long a frame may stop before it is dropped; the board's own gap by default.
    explicit FrameParser(std::int64_t gapMs = BoardFrameGapMs)
        : m_gapMs(gapMs)
    {
    }

    // The bytes received at `nowMs` (any clock counting milliseconds). Returns what they
    // completed, in order.
    std::vector<ParsedFrame> feed(const std::uint8_t *data, std::size_t size, std::int64_t nowMs);
    std::vector<ParsedFrame> feed(const std::vector<std::uint8_t> &bytes, std::int64_t nowMs)
    {
        return feed(bytes.data(), bytes.size(), nowMs);
    }
    // Whether part of a frame is waiting for its end.
    bool inFrame() const { return m_state != State::Marker0; }

private:
    enum class State { Marker0, Marker1, Head, Payload, Crc };

    void restart();

    State m_state = State::Marker0;
    std::vector<std::uint8_t> m_head; // type, seq, length
    std::uint16_t m_length = 0;
    TreeFrame m_frame;
    std::vector<std::uint8_t> m_crc;
    std::int64_t m_lastByteMs = 0;
    std::int64_t m_gapMs;
};
