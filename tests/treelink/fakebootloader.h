#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// A scripted STK500v1 bootloader on the master side of a pseudo-terminal: the client under test
// opens portName() with QSerialPort as it would open a board. It keeps a 32 KiB flash, answers
// the commands optiboot answers, and can be told to misbehave.
class FakeBootloader
{
public:
    FakeBootloader();
    ~FakeBootloader();
    FakeBootloader(const FakeBootloader &) = delete;
    FakeBootloader &operator=(const FakeBootloader &) = delete;

    QString portName() const { return m_slaveName; }

    // Faults, set before the client talks.
    std::atomic<int> syncsToIgnore = 0; // the board is still starting
    std::atomic<bool> mute = false; // nothing answers at all
    std::atomic<int> commandsBeforeSilence = -1; // stops answering after this many commands
    std::atomic<int> commandsBeforeHangUp = -1; // closes the line after this many commands
    std::atomic<int> flipReadByte = -1; // READ_PAGE answers this flash address with a bit flipped
    std::array<std::uint8_t, 3> signature { 0x1E, 0x95, 0x0F };

    QByteArray flash() const;
    void setFlash(std::uint32_t address, const QByteArray &bytes);
    bool leftProgramming() const { return m_left; }
    int pageWrites() const { return m_pageWrites; }

private:
    void serve();
    // Answers the command at the start of m_input, if whole; returns the bytes it used.
    qsizetype answer();
    void send(const QByteArray &bytes);

    int m_master = -1;
    QString m_slaveName;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    QByteArray m_flash;
    QByteArray m_input;
    std::uint32_t m_wordAddress = 0;
    int m_commands = 0;
    std::atomic<bool> m_left = false;
    std::atomic<int> m_pageWrites = 0;
};
