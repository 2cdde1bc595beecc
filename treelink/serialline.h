#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <atomic>

// The one serial port of a session, opened once and kept: opening it resets the board. Reads
// and writes block the calling thread with a time limit, so the session runs in a thread of
// its own (or on the command line); every failure is a TreeLinkError naming the port.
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
    // Drops whatever arrived and was not read.
    void discardInput();

    // Set from any thread to end the session's current step with Cancelled at
    // its next wait.
    void cancel() { m_cancelled = true; }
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
    // Forgets a cancel that came after the step it was meant for ended.
    void clearCancel() { m_cancelled = false; }

    // Throws TreeLinkError::BoardGone.
    [[noreturn]] void failGone() const;

private:
    void checkPort();

    QString m_portName;
    QSerialPort m_port;
    std::atomic<bool> m_cancelled = false;
    int m_uncancellable = 0;
    qint64 m_bytesHeard = 0;
};
