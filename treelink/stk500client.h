#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

class SerialLine;

// The part of STK500 version 1 that the boards' serial bootloaders answer (optiboot on the
// Uno and newer Nanos, the older bootloader of the Nano): each command is a few bytes ended by
// a space, each answer starts with "in sync" and ends with "OK". A command that gets no answer
// or a wrong one is sent once more after a new sync; failing again, it throws
// TreeLinkError::NoAnswer.
class Stk500Client
{
public:
    explicit Stk500Client(SerialLine &line)
        : m_line(line)
    {
    }

    // Sends GET_SYNC once and waits for its answer, `timeoutMs` in all however much the device
    // sends; false when none came.
    bool trySync(int timeoutMs);
    // The bootloader's major and minor software version.
    std::array<std::uint8_t, 2> softwareVersion();
    // Throws TreeLinkError::OtherDevice when no signature comes: whatever answered the sync is
    // no bootloader.
    std::array<std::uint8_t, 3> signature();
    // Programs `bytes` (one flash page, up to 256 bytes) at the byte address `address`.
    void programPage(std::uint32_t address, const QByteArray &bytes);
    // Reads `length` bytes of flash from the byte address `address`.
    QByteArray readPage(std::uint32_t address, int length);
    // Ends programming: the bootloader starts the program in flash.
    void leaveProgramming();

private:
    template<typename Command> auto retried(Command command);
    void writePage(std::uint32_t address, const QByteArray &bytes);
    std::uint8_t parameter(std::uint8_t which);
    void loadAddress(std::uint32_t address);
    // Sends `command` and returns the `answerLength` bytes between "in sync" and "OK".
    QByteArray exchange(const QByteArray &command, int answerLength, int timeoutMs);

    SerialLine &m_line;
};
