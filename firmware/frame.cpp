/*
 * Turns frames into bytes for the tree link and finds frames again in received bytes. buildFrame
 * lays out a whole frame at once, while FrameParser takes one byte at a time and keeps its state
 * between calls of feed, so a frame may arrive in pieces. Both run treeCrc16 over type, seq,
 * length and payload but not the markers, and must keep to that same range.
 */
#include "firmware/frame.h"

#include "board/protocol.h"

#include <stdexcept>

static_assert(BoardFrameGapMs == TREE_FRAME_GAP_MS);
#include <string>

std::uint16_t treeCrc16(const std::uint8_t *data, std::size_t size, std::uint16_t crc)
{
    for (std::size_t i = 0; i < size; ++i) {
        // Bits are taken highest first, so the byte is lined up with the top half of the 16-bit
        // value.
        crc ^= std::uint16_t(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? std::uint16_t(crc << 1 ^ TREE_CRC_POLY)
                                 : std::uint16_t(crc << 1);
    }
    return crc;
}

std::uint16_t treeCrc16(const std::vector<std::uint8_t> &bytes)
{
    return treeCrc16(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> buildFrame(const TreeFrame &frame)
{
    if (frame.payload.size() > TREE_MAX_PAYLOAD)
        throw std::length_error("a frame holds at most " + std::to_string(TREE_MAX_PAYLOAD)
                                + " bytes, not " + std::to_string(frame.payload.size()));
    const auto length = std::uint16_t(frame.payload.size());
    std::vector<std::uint8_t> bytes { TREE_MARKER0,
                                      TREE_MARKER1,
                                      frame.type,
                                      frame.seq,
                                      std::uint8_t(length & 0xFF),
                                      std::uint8_t(length >> 8) };
    // Byte by byte: GCC 12 warns falsely about a vector insert here.
    for (const std::uint8_t byte : frame.payload)
        bytes.push_back(byte);
    // The offset skips the two markers. The CRC goes out high byte first, unlike the length, which
    // goes low byte first.
    const std::uint16_t crc = treeCrc16(bytes.data() + 2, bytes.size() - 2);
    bytes.push_back(std::uint8_t(crc >> 8));
    bytes.push_back(std::uint8_t(crc & 0xFF));
    return bytes;
}

void FrameParser::restart()
{
    m_state = State::Marker0;
    m_head.clear();
    m_frame = {};
    m_crc.clear();
}

std::vector<ParsedFrame> FrameParser::feed(const std::uint8_t *data, std::size_t size,
                                           std::int64_t nowMs)
{
    std::vector<ParsedFrame> parsed;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        // A pause is noticed only when the next byte arrives, and one of exactly m_gapMs is still
        // allowed. After the restart that byte is read as a possible first marker. A lone first
        // marker is dropped without a report.
        if (inFrame() && nowMs - m_lastByteMs > m_gapMs) {
            if (m_state != State::Marker1)
                parsed.push_back({ FrameResult::Cut, m_frame });
            restart();
        }
        m_lastByteMs = nowMs;
        switch (m_state) {
        case State::Marker0:
            if (byte == TREE_MARKER0)
                m_state = State::Marker1;
            break;
        case State::Marker1:
            // A5 A5 5A: the second A5 may start the frame.
            if (byte == TREE_MARKER1)
                m_state = State::Head;
            else if (byte != TREE_MARKER0)
                m_state = State::Marker0;
            break;
        case State::Head:
            m_head.push_back(byte);
            if (m_head.size() < 4)
                break;
            m_frame.type = m_head[0];
            m_frame.seq = m_head[1];
            m_length = std::uint16_t(m_head[2] | m_head[3] << 8);
            if (m_length > TREE_MAX_PAYLOAD) {
                parsed.push_back({ FrameResult::TooLong, m_frame });
                restart();
            } else {
                // An empty payload must skip the Payload state, which stores a byte before it
                // compares sizes and would swallow the CRC's first byte.
                m_state = m_length == 0 ? State::Crc : State::Payload;
            }
            break;
        case State::Payload:
            m_frame.payload.push_back(byte);
            if (m_frame.payload.size() == m_length)
                m_state = State::Crc;
            break;
        case State::Crc:
            m_crc.push_back(byte);
            if (m_crc.size() < 2)
                break;
            {
                std::uint16_t crc = treeCrc16(m_head.data(), m_head.size());
                // Continuing from the head's CRC gives the same value as buildFrame's single run
                // over both.
                crc = treeCrc16(m_frame.payload.data(), m_frame.payload.size(), crc);
                const bool matches = crc == std::uint16_t(m_crc[0] << 8 | m_crc[1]);
                parsed.push_back(
                        { matches ? FrameResult::Complete : FrameResult::BadCrc, m_frame });
            }
            restart();
            break;
        }
    }
    return parsed;
}
