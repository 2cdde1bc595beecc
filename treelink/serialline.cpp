#include "treelink/serialline.h"

#include "model/cancelled.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

#include <algorithm>

namespace {

// What Qt's QSerialPort opens for a name: a path as it is, a bare name under /dev.
QString deviceLocation(const QString &portName)
{
    return portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
}

// How long a write of a few hundred bytes may take before the port counts as stuck: far more
// than the bytes need at 57,600 baud.
constexpr int WriteTimeoutMs = 2000;
// The longest a wait goes without looking at the job's Cancel.
constexpr int SliceMs = 50;
// Listening for a device that talks on its own: bytes in this many tenths of a second out of
// ten. A burst, such as a late answer or the player's greeting, fills one or two.
constexpr int ListenSlices = 10;
constexpr int ListenSliceMs = 100;
constexpr int TalkingSlices = 3;

} // namespace

SerialLine::SerialLine(const QString &portName, qint32 baudRate)
    : m_portName(deviceLocation(portName))
{
    m_port.setPortName(m_portName);
    m_port.setBaudRate(baudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.open(QIODevice::ReadWrite))
        return;
    const QString reason = m_port.errorString();
    switch (m_port.error()) {
    case QSerialPort::DeviceNotFoundError:
        throw TreeLinkError(TreeLinkError::NoSuchPort,
                            Message::of<TreeLinkMessage::NoSuchPort>(m_portName.toStdString()));
    case QSerialPort::PermissionError: {
        // Qt says the same for a device we may not open and for one another program holds.
        const QByteArray path = QFile::encodeName(m_portName);
        if (::access(path.constData(), R_OK | W_OK) != 0) {
            throw TreeLinkError(
                    TreeLinkError::PermissionDenied,
                    Message::of<TreeLinkMessage::PortPermissionDenied>(m_portName.toStdString()));
        }
        throw TreeLinkError(TreeLinkError::PortBusy,
                            Message::of<TreeLinkMessage::PortBusy>(m_portName.toStdString()));
    }
    default:
        throw TreeLinkError(TreeLinkError::NoSuchPort,
                            Message::of<TreeLinkMessage::CannotOpenPort>(m_portName.toStdString(),
                                                                         reason.toStdString()));
    }
}

SerialLine::~SerialLine() = default;

void SerialLine::setBaudRate(qint32 baudRate)
{
    m_port.setBaudRate(baudRate);
}

void SerialLine::pulseReset()
{
    if (!m_port.setDataTerminalReady(false)) {
        m_port.clearError();
        return;
    }
    QThread::msleep(50);
    m_port.setDataTerminalReady(true);
}

void SerialLine::reopen()
{
    // Long enough for the board's reset line to see DTR low.
    constexpr int ClosedMs = 50;
    m_port.close();
    QThread::msleep(ClosedMs);
    if (!m_port.open(QIODevice::ReadWrite))
        failGone();
}

void SerialLine::write(const QByteArray &bytes)
{
    throwIfCancelled();
    if (m_port.write(bytes) != bytes.size())
        failGone();
    const QDeadlineTimer deadline(WriteTimeoutMs);
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(
                    static_cast<int>(qMin<qint64>(deadline.remainingTime(), SliceMs))))
            checkPort();
        if (m_port.bytesToWrite() > 0 && deadline.hasExpired())
            failGone();
        throwIfCancelled();
    }
}

QByteArray SerialLine::readSome(qint64 count, int timeoutMs)
{
    throwIfCancelled();
    if (m_port.bytesAvailable() == 0) {
        // In short slices, so that a cancel ends a long wait soon.
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_port.waitForReadyRead(
                static_cast<int>(qMin<qint64>(deadline.remainingTime(), SliceMs)))) {
            checkPort();
            throwIfCancelled();
            if (deadline.hasExpired())
                return {};
        }
    }
    const QByteArray bytes = m_port.read(count);
    checkPort();
    m_bytesHeard += bytes.size();
    return bytes;
}

QByteArray SerialLine::read(qint64 count, int timeoutMs)
{
    QByteArray bytes;
    const QDeadlineTimer deadline(timeoutMs);
    while (bytes.size() < count && !deadline.hasExpired()) {
        const QByteArray more
                = readSome(count - bytes.size(), static_cast<int>(deadline.remainingTime()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}

// A device that never falls quiet is dropped from for `limitMs` only: the caller's own
// deadline decides what that means.
bool SerialLine::discardInput(int quietMs, int limitMs)
{
    const QDeadlineTimer limit(limitMs);
    QDeadlineTimer quiet(quietMs);
    for (;;) {
        const qint64 dropped = m_port.readAll().size();
        checkPort();
        throwIfCancelled();
        m_bytesHeard += dropped;
        if (dropped > 0)
            quiet.setRemainingTime(quietMs);
        else if (quiet.hasExpired())
            return true;
        if (limit.hasExpired())
            return false;
        const qint64 wait
                = std::min({ quiet.remainingTime(), limit.remainingTime(), qint64(SliceMs) });
        if (!m_port.waitForReadyRead(static_cast<int>(wait)))
            checkPort();
    }
}

bool SerialLine::sendsUnasked()
{
    int talking = 0;
    for (int slice = 0; slice < ListenSlices; ++slice) {
        const QDeadlineTimer end(ListenSliceMs);
        bool heard = false;
        while (!end.hasExpired()) {
            if (!readSome(4096, static_cast<int>(end.remainingTime())).isEmpty())
                heard = true;
        }
        if (heard && ++talking == TalkingSlices)
            return true;
    }
    return false;
}

void SerialLine::throwIfOtherDevice()
{
    if (sendsUnasked())
        failOtherDevice();
}

void SerialLine::failOtherDevice() const
{
    throw TreeLinkError(TreeLinkError::OtherDevice,
                        Message::of<TreeLinkMessage::OtherDevice>(m_portName.toStdString()));
}

void SerialLine::throwIfCancelled() const
{
    if (m_cancelToken.isCancelled() && m_uncancellable == 0)
        throw Cancelled();
}

// With the system's reason, when the port has one.
void SerialLine::failGone() const
{
    if (m_port.error() != QSerialPort::NoError && !m_port.errorString().isEmpty()) {
        throw TreeLinkError(TreeLinkError::BoardGone,
                            Message::of<TreeLinkMessage::BoardWentAwayBecause>(
                                    m_portName.toStdString(), m_port.errorString().toStdString()));
    }
    throw TreeLinkError(TreeLinkError::BoardGone,
                        Message::of<TreeLinkMessage::BoardWentAway>(m_portName.toStdString()));
}

// A timeout is an answer of its own; any other error means the device is gone.
void SerialLine::checkPort()
{
    switch (m_port.error()) {
    case QSerialPort::NoError:
        return;
    case QSerialPort::TimeoutError:
        m_port.clearError();
        return;
    default:
        failGone();
    }
}
