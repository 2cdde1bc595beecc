#pragma once

#include "firmware/frame.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The host's end of the serial line to the player, for the tests: opens the port once (which
// resets the board), sends frames and waits for the player's. Plain POSIX, as raw as a
// serial port gets.
class BoardPort
{
public:
    explicit BoardPort(const std::string &path);
    ~BoardPort();
    BoardPort(const BoardPort &) = delete;
    BoardPort &operator=(const BoardPort &) = delete;

    void write(const std::vector<std::uint8_t> &bytes);
    // The next frame from the player, or nothing within `wallTimeoutMs`.
    std::optional<ParsedFrame> nextFrame(int wallTimeoutMs);
    // Sends a request with the next sequence number and waits for the reply to it.
    std::optional<TreeFrame> request(std::uint8_t type, const std::vector<std::uint8_t> &payload,
                                     int wallTimeoutMs);
    std::uint8_t nextSeq() { return ++m_seq; }

private:
    int m_fd = -1;
    FrameParser m_parser;
    std::deque<ParsedFrame> m_frames;
    std::uint8_t m_seq = 0;
};

// What a reply says: its status, the player's clock, and what follows them.
struct PlayerReply {
    std::uint8_t status = 0xFF;
    std::uint32_t millis = 0;
    std::vector<std::uint8_t> rest;
};
PlayerReply readReply(const TreeFrame &frame);

std::vector<std::uint8_t> le16(std::uint16_t value);
