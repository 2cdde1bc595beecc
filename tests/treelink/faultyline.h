#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A serial line with a fault, between the code under test and a board's port: a
// pseudo-terminal of its own that opens the board's port whenever the host opens it (so the
// board resets as it would), and passes bytes both ways but for the one fault it is given.
class FaultyLine
{
public:
    enum Fault {
        FlipByte, // one byte from the host arrives with a bit flipped
        DropByte, // one byte from the host never arrives
        HangUp, // the line goes away there, as when the cable is pulled
        Mute, // nothing from the board reaches the host
    };

    // The fault strikes at byte `byteInFrame` (0 is the marker's first byte) of the
    // `frameNumber`th frame of type `frameType` the host sends (counted from 0), or, with
    // frameType 0, at byte `byteInFrame` of the data of the `frameNumber`th flash page it
    // writes through the bootloader.
    FaultyLine(const std::string &boardPort, Fault fault, std::uint8_t frameType = 0,
               int frameNumber = 0, int byteInFrame = 0);
    ~FaultyLine();
    FaultyLine(const FaultyLine &) = delete;
    FaultyLine &operator=(const FaultyLine &) = delete;

    QString portName() const { return m_portName; }
    bool struck() const { return m_struck; }

private:
    void run();
    // Whether the byte from the host is the one the fault strikes.
    bool strikes(std::uint8_t byte);

    std::string m_boardPort;
    Fault m_fault;
    std::uint8_t m_frameType;
    int m_frameNumber;
    int m_byteInFrame;
    QString m_portName;
    int m_master = -1;
    int m_board = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_struck = false;
    // Where the host's stream is: its last bytes, frames of the type seen, the byte in the frame.
    std::uint32_t m_recent = 0;
    int m_framesSeen = -1;
    int m_inFrame = -1;
    bool m_pageStarts = false;
};
