/*
 * Talks on the master side of a pseudo-terminal from a thread of its own. Nmea and Flood send at a
 * fixed byte rate whatever comes in, while InSync only answers what it reads. The constructor
 * opens the terminal before the thread that uses it starts, and the destructor joins that thread
 * before closing it.
 */
#include "tests/treelink/babblingport.h"

#include "tests/treelink/rawpty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// 115,200 baud with start and stop bits.
constexpr long BytesPerSecond = 11520;

const std::string Sentences
        = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
          "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39\r\n"
          "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
          "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n";

} // namespace

BabblingPort::BabblingPort(Kind kind)
    : m_kind(kind)
{
    m_master = openRawPty(O_NONBLOCK, m_slaveName);
    m_thread = std::thread([this] { run(); });
}

BabblingPort::~BabblingPort()
{
    m_stop = true;
    m_thread.join();
    ::close(m_master);
}

// What finds no reader while the port is closed is dropped, as a real line drops it.
void BabblingPort::run()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long sent = 0;
    std::size_t inSentences = 0;
    // The fixed seed makes the flood the same bytes in every run.
    std::mt19937 random(22);
    char buffer[512];
    while (!m_stop) {
        pollfd poller { m_master, POLLIN, 0 };
        // Waiting 1 ms at most keeps the stream paced and lets a stop be seen soon.
        poll(&poller, 1, 1);
        const ssize_t count = (poller.revents & POLLIN) ? ::read(m_master, buffer, sizeof buffer)
                                                        : 0;
        std::string out;
        if (m_kind == InSync) {
            // A failed read gives -1, which answers nothing.
            for (ssize_t i = 0; i < count; ++i)
                out += "\x14\x10";
        } else {
            const auto elapsed
                    = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            // Counted from the start, so rounding does not add up: after 10 ms 115 bytes are due
            // in all, and if 100 have gone, 15 follow.
            const long due = elapsed.count() * BytesPerSecond / 1000000 - sent;
            for (long i = 0; i < due; ++i) {
                if (m_kind == Nmea) {
                    out += Sentences[inSentences];
                    inSentences = (inSentences + 1) % Sentences.size();
                } else {
                    out += char(random() & 0xFF);
                }
            }
            // Counts bytes the write below may not take, so lost ones are not sent later.
            sent += due;
        }
        if (!out.empty()) {
            [[maybe_unused]] const ssize_t written = ::write(m_master, out.data(), out.size());
        }
    }
}
