/*
 * Plays the board's side of an STK500-style bootloader on a pseudo-terminal, with a byte array as
 * its flash. The thread collects input, and answer() takes one command at a time from its front,
 * carries it out and replies. Settings make it ignore syncs, fall silent, hang up or misreport a
 * byte. The mutex guards the flash between that thread and callers of flash() and setFlash().
 */
#include "tests/treelink/fakebootloader.h"

#include "tests/treelink/rawpty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

FakeBootloader::FakeBootloader()
    : m_flash(32 * 1024, char(0xFF))
{
    m_master = openRawPty(0, m_slaveName);
    m_thread = std::thread([this] { serve(); });
}

FakeBootloader::~FakeBootloader()
{
    // The thread uses the descriptor until it ends, so the join comes before the close; after a
    // hang-up it is already -1.
    m_stop = true;
    m_thread.join();
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray FakeBootloader::flash() const
{
    const std::lock_guard lock(m_mutex);
    return m_flash;
}

void FakeBootloader::setFlash(std::uint32_t address, const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    m_flash.replace(address, bytes.size(), bytes);
}

void FakeBootloader::serve()
{
    while (!m_stop) {
        pollfd poller { m_master, POLLIN, 0 };
        // The 10 ms limit lets the loop notice a stop. After a hang-up poll() ignores the negative
        // descriptor and just times out.
        if (poll(&poller, 1, 10) <= 0 || !(poller.revents & POLLIN))
            continue;
        char buffer[512];
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0)
            continue;
        // Checked after the read, so bytes that come while mute are dropped, not answered later.
        if (mute)
            continue;
        m_input.append(buffer, count);
        // One read may hold several commands or part of one; an unfinished command stays in
        // m_input until more arrives.
        while (!m_input.isEmpty() && m_master >= 0) {
            const qsizetype used = answer();
            if (used == 0)
                break;
            m_input.remove(0, used);
        }
    }
}

void FakeBootloader::send(const QByteArray &bytes)
{
    if (::write(m_master, bytes.constData(), bytes.size()) != bytes.size())
        throw std::runtime_error("the fake bootloader could not answer");
}

// Returns how many bytes of input are used up, or 0 when the command is not complete yet.
qsizetype FakeBootloader::answer()
{
    const auto byte = [this](qsizetype i) { return static_cast<std::uint8_t>(m_input[i]); };
    qsizetype length = 0;
    switch (byte(0)) {
    case 0x30: // GET_SYNC
    case 0x51: // LEAVE_PROGMODE
    case 0x75: // READ_SIGN
        length = 2;
        break;
    case 0x41: // GET_PARAMETER
        length = 3;
        break;
    case 0x55: // LOAD_ADDRESS
        length = 4;
        break;
    case 0x74: // READ_PAGE
        length = 5;
        break;
    case 0x64: // PROG_PAGE
        if (m_input.size() < 3)
            return 0;
        // Five bytes surround the data: command, two for the size, high byte first, one more, and
        // the end mark. Size bytes 0x00 0x80 give 5 + 128 = 133.
        length = 5 + (byte(1) << 8 | byte(2));
        break;
    default:
        return 1; // noise between commands
    }
    if (m_input.size() < length)
        return 0;
    if (byte(length - 1) != 0x20) {
        send(QByteArray(1, char(0x15))); // NOSYNC
        return length;
    }
    // An ignored sync is used up without a reply and does not count as a command below.
    if (byte(0) == 0x30 && syncsToIgnore > 0) {
        --syncsToIgnore;
        return length;
    }
    ++m_commands;
    // With 3, three commands are answered and the fourth closes the line; a negative value turns
    // this off.
    if (commandsBeforeHangUp >= 0 && m_commands > commandsBeforeHangUp) {
        ::close(m_master);
        m_master = -1;
        return length;
    }
    // Returns before the command is carried out, so a page sent during the silence does not reach
    // the flash.
    if (commandsBeforeSilence >= 0 && m_commands > commandsBeforeSilence)
        return length;

    QByteArray reply(1, char(0x14));
    const std::lock_guard lock(m_mutex);
    switch (byte(0)) {
    case 0x41:
        reply += char(byte(1) == 0x81 ? 4 : byte(1) == 0x82 ? 4 : 3);
        break;
    case 0x75:
        for (const std::uint8_t part : signature)
            reply += char(part);
        break;
    case 0x55:
        // Low byte first, unlike the sizes, and in words of two bytes: 0x40 0x00 is word 64, flash
        // byte 128.
        m_wordAddress = byte(1) | byte(2) << 8;
        break;
    case 0x51:
        m_left = true;
        break;
    case 0x64:
        m_flash.replace(m_wordAddress * 2, length - 5, m_input.mid(4, length - 5));
        ++m_pageWrites;
        break;
    case 0x74: {
        const qsizetype count = byte(1) << 8 | byte(2);
        QByteArray data = m_flash.mid(m_wordAddress * 2, count);
        const int flip = flipReadByte;
        // Changes one bit in the reply only, not in the flash: reading 128 bytes from byte 128, a
        // flip at 130 alters data[2].
        if (flip >= 0 && flip >= qsizetype(m_wordAddress * 2) && flip < m_wordAddress * 2 + count)
            data[flip - m_wordAddress * 2] = char(data[flip - m_wordAddress * 2] ^ 0x04);
        reply += data;
        break;
    }
    }
    reply += char(0x10);
    send(reply);
    return length;
}
