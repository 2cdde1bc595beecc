/*
 * Carries frames over a non-blocking serial port. Outgoing bytes are pushed until the kernel has
 * taken them; incoming bytes go through the frame parser into a queue from which nextFrame()
 * serves one frame at a time. request() builds on both and matches a reply by type and sequence
 * number.
 */
#include "boardport.h"

#include "board/protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// Taken from the steady clock, so changes of the system time do not disturb the parser's sense of
// time.
std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count();
}

} // namespace

BoardPort::BoardPort(const std::string &path)
    : m_fd(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
{
    if (m_fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    termios settings {};
    tcgetattr(m_fd, &settings);
    // Raw mode stops the terminal layer from echoing, buffering lines or translating bytes, any of
    // which would corrupt binary frames.
    cfmakeraw(&settings);
    cfsetspeed(&settings, B115200);
    tcsetattr(m_fd, TCSANOW, &settings);
}

BoardPort::~BoardPort()
{
    close(m_fd);
}

void BoardPort::write(const std::vector<std::uint8_t> &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The kernel may take just part: if 12 of 20 bytes go out, the next round starts at byte
        // 12 with 8 left. When it takes none, the poll below sleeps a millisecond.
        const ssize_t count = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno != EAGAIN)
            throw std::runtime_error(std::string("cannot write to the board: ")
                                     + std::strerror(errno));
        if (count > 0)
            done += std::size_t(count);
        else
            poll(nullptr, 0, 1);
    }
}

std::optional<ParsedFrame> BoardPort::nextFrame(int wallTimeoutMs)
{
    // Fixed once, so that wake-ups without a whole frame do not prolong the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(wallTimeoutMs);
    while (m_frames.empty()) {
        const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd port { m_fd, POLLIN, 0 };
        if (poll(&port, 1, int(left.count())) <= 0 || !(port.revents & POLLIN))
            continue;
        std::uint8_t bytes[512];
        const ssize_t count = read(m_fd, bytes, sizeof bytes);
        if (count <= 0)
            continue;
        // One read may complete several frames; the extra ones wait in the queue for later calls.
        for (ParsedFrame &frame : m_parser.feed(bytes, std::size_t(count), nowMs()))
            m_frames.push_back(std::move(frame));
    }
    ParsedFrame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

std::optional<TreeFrame> BoardPort::request(std::uint8_t type,
                                            const std::vector<std::uint8_t> &payload,
                                            int wallTimeoutMs)
{
    const std::uint8_t seq = nextSeq();
    write(buildFrame({ type, seq, payload }));
    for (;;) {
        std::optional<ParsedFrame> frame = nextFrame(wallTimeoutMs);
        if (!frame)
            return std::nullopt;
        // Other frames that arrive meanwhile are dropped, including damaged ones and late replies
        // to earlier requests.
        if (frame->result == FrameResult::Complete && frame->frame.type == TREE_REPLY(type)
            && frame->frame.seq == seq)
            return frame->frame;
    }
}

PlayerReply readReply(const TreeFrame &frame)
{
    PlayerReply reply;
    // Too short for a status block: the caller gets the defaults, status 0xFF and clock 0.
    if (frame.payload.size() < TREE_STATUS_BLOCK_SIZE)
        return reply;
    reply.status = frame.payload[0];
    // The clock comes low byte first: 10 27 00 00 (hex) gives 0x2710, or 10000 ms.
    for (int i = 0; i < 4; ++i)
        reply.millis |= std::uint32_t(frame.payload[std::size_t(1 + i)]) << (8 * i);
    reply.rest.assign(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
    return reply;
}

// Low byte first: 0x1234 becomes 34 12.
std::vector<std::uint8_t> le16(std::uint16_t value)
{
    return { std::uint8_t(value), std::uint8_t(value >> 8) };
}
