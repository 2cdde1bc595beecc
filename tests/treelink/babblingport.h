#pragma once

#include <QString>

#include <atomic>
#include <thread>

// A pseudo-terminal where something other than the tree's board talks, as on a port taken for
// the tree's by mistake. The code under test opens portName() with QSerialPort.
class BabblingPort
{
public:
    enum Kind {
        Nmea, // a GPS receiver: NMEA sentences, without a pause, at 115,200 baud's pace
        Flood, // random bytes at the same pace
        InSync, // answers every byte with the bootloader's "in sync, OK" pair
    };

    explicit BabblingPort(Kind kind);
    ~BabblingPort();
    BabblingPort(const BabblingPort &) = delete;
    BabblingPort &operator=(const BabblingPort &) = delete;

    QString portName() const { return m_slaveName; }

private:
    void run();

    Kind m_kind;
    int m_master = -1;
    QString m_slaveName;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
};
