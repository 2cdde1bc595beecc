#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How long a request waits for the player's reply: it answers in milliseconds, and a loaded
// host may take its time to hear it.
inline constexpr int PlayerReplyTimeoutMs = 3000;

class SerialLine;
struct ParsedFrame;

// A reply of the player: its status, its millisecond count, and the bytes after them.
struct ChannelReply {
    std::uint8_t status = 0;
    std::uint32_t millis = 0;
    std::vector<std::uint8_t> rest;
};

// The player's framed protocol (board/protocol.h) over the session's line: one request, one
// reply with the same sequence number, stop and wait.
class PlayerChannel
{
public:
    explicit PlayerChannel(SerialLine &line)
        : m_line(line)
    {
    }

    // Sends a request and returns its reply's bytes after the status block. Throws
    // TreeLinkError: NoAnswer when no reply came within `timeoutMs` or it came damaged,
    // Refused when the player answered with another status than OK, BoardGone when the board
    // restarted meanwhile.
    std::vector<std::uint8_t> request(std::uint8_t type, const std::vector<std::uint8_t> &payload,
                                      int timeoutMs);
    // The same, but any status comes back: throws only NoAnswer and BoardGone.
    ChannelReply exchange(std::uint8_t type, const std::vector<std::uint8_t> &payload,
                          int timeoutMs);
    // Throws TreeLinkError::Refused, saying why the player refused the request.
    [[noreturn]] void refuse(std::uint8_t type, const ChannelReply &reply) const;

    // The hello block the player sends after a reset, or nothing when none came in time.
    std::optional<std::vector<std::uint8_t>> waitForHello(int timeoutMs);

private:
    // Hands every frame read from the line to `take` until it returns true (then true) or
    // `timeoutMs` has passed (then false).
    bool readFrames(int timeoutMs, const std::function<bool(const ParsedFrame &)> &take);

    SerialLine &m_line;
    std::uint8_t m_seq = 0;
};
