#pragma once

#include "treelink/canceltoken.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

// The one serial port of a session, opened once and kept: opening it resets the board. Reads
// and writes block the calling thread, so the session runs in a thread of its own (or on the
// command line). Every wait has a limit on its whole length, however the device keeps
// talking, and looks at the job's CancelToken at least every 50 ms. Every failure is a
// TreeLinkError naming the port.
class SerialLine
{
public:
    // Opens `portName` (a name such as ttyUSB0 or any device path) at `baudRate`, 8N1.
    // Throws TreeLinkError: no such port, permission denied (hinting at `dialout`), busy.
    SerialLine(const QString &portName, qint32 baudRate);
    ~SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    const QString &portName() const { return m_portName; }

    // Changes the speed on the open port, which resets nothing.
    void setBaudRate(qint32 baudRate);
    qint32 baudRate() const { return m_port.baudRate(); }

    // Pulses DTR, which resets an Uno or a Nano once more; does nothing where the port has
    // no such line (a pseudo-terminal).
    void pulseReset();
    // Closes the port and opens it again, which resets an Uno or a Nano as the first opening
    // did (DTR drops while the port is closed). Throws TreeLinkError::BoardGone when the port
    // cannot be opened again.
    void reopen();

    // Writes all of `bytes` and waits until they left for the device.
    void write(const QByteArray &bytes);
    // Returns up to `count` bytes, waiting at most `timeoutMs` for the first of them; an empty
    // result means that nothing came.
    QByteArray readSome(qint64 count, int timeoutMs);
    // Returns exactly `count` bytes, or fewer when `timeoutMs` passed before they all came.
    QByteArray read(qint64 count, int timeoutMs);
    // How many bytes came from the device since the open, read or dropped.
    qint64 bytesHeard() const { return m_bytesHeard; }
    // Drops whatever arrived and was not read, and what follows until the line falls quiet for
    // `quietMs`, waiting `limitMs` at most. Returns whether it fell quiet.
    bool discardInput(int quietMs = 1, int limitMs = 50);
    // Listens for up to a second without sending, and returns whether the device keeps
    // sending all the same: a bootloader only answers, and the player greets once after a
    // reset, but a GPS receiver, a printer or another program on a board that did not restart
    // talk on their own.
    bool sendsUnasked();
    // Throws TreeLinkError::OtherDevice when the device sendsUnasked().
    void throwIfOtherDevice();
    // Throws TreeLinkError::OtherDevice: something that is neither a bootloader nor the
    // player is on the port.
    [[noreturn]] void failOtherDevice() const;

    // The job the line works for now, whose Cancel ends it with Cancelled at
    // its next wait; set in the line's own thread, between jobs.
    void setCancelToken(const CancelToken &token) { m_cancelToken = token; }
    void throwIfCancelled() const;
    // Keeps cancels waiting while it lives: for steps the board must finish.
    class Uncancellable
    {
    public:
        explicit Uncancellable(SerialLine &line)
            : m_line(line)
        {
            ++m_line.m_uncancellable;
        }
        ~Uncancellable() { --m_line.m_uncancellable; }
        Uncancellable(const Uncancellable &) = delete;
        Uncancellable &operator=(const Uncancellable &) = delete;

    private:
        SerialLine &m_line;
    };
    // Throws TreeLinkError::BoardGone.
    [[noreturn]] void failGone() const;

private:
    void checkPort();

    QString m_portName;
    QSerialPort m_port;
    CancelToken m_cancelToken;
    int m_uncancellable = 0;
    qint64 m_bytesHeard = 0;
};
