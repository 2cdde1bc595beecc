/*
 * Relays bytes between a pseudo-terminal the host opens and the board's port, spoiling the traffic
 * in one chosen way. The constructor prepares the terminal and starts a thread; run() then polls
 * both ends and ties the opening and closing of the board's port to the host's. Until the fault
 * has struck, bytes from the host go through strikes(), which keeps their place in the stream;
 * replies are not examined.
 */
#include "tests/treelink/faultyline.h"

#include "board/protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

void makeRaw(int fd)
{
    termios settings {};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

} // namespace

FaultyLine::FaultyLine(const std::string &boardPort, Fault fault, std::uint8_t frameType,
                       int frameNumber, int byteInFrame)
    : m_boardPort(boardPort)
    , m_fault(fault)
    , m_frameType(frameType)
    , m_frameNumber(frameNumber)
    , m_byteInFrame(byteInFrame)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    m_portName = QString::fromLocal8Bit(ptsname(m_master));
    // Opened once, so that the master reports each later hang-up (see SimBoard).
    const int slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    makeRaw(slave);
    ::close(slave);
    // Started last, since run() uses the descriptors and the fault's settings at once.
    m_thread = std::thread([this] { run(); });
}

FaultyLine::~FaultyLine()
{
    m_stop = true;
    // The thread has to end before the descriptors it polls are closed. Its waits last a
    // millisecond or two, so it soon sees m_stop.
    m_thread.join();
    if (m_board >= 0)
        ::close(m_board);
    if (m_master >= 0)
        ::close(m_master);
}

bool FaultyLine::strikes(std::uint8_t byte)
{
    // Counts the bytes from the start of each frame of the type: the player's frames start
    // with the marker, STK500's page writes (type 0) with 64 00 80 'F', after which the page's
    // bytes count from 0.
    if (m_inFrame >= 0)
        ++m_inFrame;
    // The header was recognised on the byte before, so this one is the page's first and gets 0;
    // m_inFrame was -1, so the increment above passed it by.
    if (m_pageStarts) {
        m_pageStarts = false;
        m_inFrame = 0;
    }
    m_recent = m_recent << 8 | byte;
    if (m_frameType == 0 && m_recent == 0x64008046u) {
        ++m_framesSeen;
        m_inFrame = -1;
        m_pageStarts = true;
    } else if (m_frameType != 0
               && (m_recent & 0xFFFFFF)
                          == std::uint32_t(TREE_MARKER0 << 16 | TREE_MARKER1 << 8 | m_frameType)) {
        ++m_framesSeen;
        // The match comes on the type byte, the third of the frame, so the count goes on from 2
        // and the next byte is 3.
        m_inFrame = 2;
    }
    return m_framesSeen == m_frameNumber && m_inFrame == m_byteInFrame;
}

void FaultyLine::run()
{
    bool hostOpen = false;
    while (!m_stop && m_master >= 0) {
        std::vector<pollfd> ports { { m_master, POLLIN, 0 } };
        if (m_board >= 0)
            ports.push_back({ m_board, POLLIN, 0 });
        poll(ports.data(), ports.size(), 2);
        if (ports[0].revents & POLLHUP) {
            if (hostOpen) {
                hostOpen = false;
                ::close(m_board);
                m_board = -1;
            }
            // With the host away poll() returns at once with POLLHUP, so without this pause the
            // loop would spin.
            usleep(1000);
            continue;
        }
        if (!hostOpen) {
            // The host opened the line: open the board's port, which resets it.
            hostOpen = true;
            m_board = ::open(m_boardPort.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (m_board < 0)
                throw std::runtime_error("cannot open the board's port");
            makeRaw(m_board);
            // `ports` was filled before the board was open; the next round polls both, and the
            // host's bytes wait in the master until then.
            continue;
        }
        char buffer[512];
        if (ports[0].revents & POLLIN) {
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            std::vector<char> forward;
            for (ssize_t i = 0; i < count; ++i) {
                char byte = buffer[i];
                // Once struck, strikes() is no longer called, so the fault happens once.
                if (!m_struck && strikes(std::uint8_t(byte))) {
                    m_struck = true;
                    if (m_fault == HangUp) {
                        // The bytes before the struck one still reach the board; that byte and the
                        // rest of the buffer are lost.
                        [[maybe_unused]] const ssize_t passed
                                = ::write(m_board, forward.data(), forward.size());
                        ::close(m_master);
                        m_master = -1;
                        break;
                    }
                    if (m_fault == DropByte)
                        continue;
                    if (m_fault == FlipByte)
                        byte = char(byte ^ 0x10);
                }
                forward.push_back(byte);
            }
            if (m_master >= 0 && !forward.empty()
                && ::write(m_board, forward.data(), forward.size()) < 0)
                throw std::runtime_error("cannot pass bytes to the board");
        }
        if (m_board >= 0 && ports.size() > 1 && (ports[1].revents & POLLIN)) {
            const ssize_t count = ::read(m_board, buffer, sizeof buffer);
            // Replies are read even when muted, so that they don't pile up in the board's
            // terminal.
            if (count > 0 && m_fault != Mute && m_master >= 0) {
                [[maybe_unused]] const ssize_t passed = ::write(m_master, buffer, size_t(count));
            }
        }
    }
}
