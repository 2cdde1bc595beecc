#include "treelink/serialline.h"

#include "model/cancelled.h"
#include "treelink/treelinkerror.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace {

// What Qt's QSerialPort opens for a name: a path as it is, a bare name under /dev.
QString deviceLocation(const QString &portName)
{
    return portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
}

// How long a write of a few hundred bytes may take before the port counts as stuck: far more
// than the bytes need at 57,600 baud.
constexpr int WriteTimeoutMs = 2000;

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
                            Message::of<MessageId::NoSuchPort>(m_portName.toStdString()));
    case QSerialPort::PermissionError: {
        // Qt says the same for a device we may not open and for one another program holds.
        const QByteArray path = QFile::encodeName(m_portName);
        if (::access(path.constData(), R_OK | W_OK) != 0) {
            throw TreeLinkError(
                    TreeLinkError::PermissionDenied,
                    Message::of<MessageId::PortPermissionDenied>(m_portName.toStdString()));
        }
        throw TreeLinkError(TreeLinkError::PortBusy,
                            Message::of<MessageId::PortBusy>(m_portName.toStdString()));
    }
    default:
        throw TreeLinkError(TreeLinkError::NoSuchPort,
                            Message::of<MessageId::CannotOpenPort>(m_portName.toStdString(),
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
        if (!m_port.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            checkPort();
        if (deadline.hasExpired())
            failGone();
    }
}

QByteArray SerialLine::readSome(qint64 count, int timeoutMs)
{
    throwIfCancelled();
    if (m_port.bytesAvailable() == 0) {
        // In short slices, so that a cancel ends a long wait soon.
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_port.waitForReadyRead(
                static_cast<int>(qMin<qint64>(deadline.remainingTime(), 50)))) {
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

void SerialLine::discardInput()
{
    while (m_port.waitForReadyRead(1))
        m_bytesHeard += m_port.readAll().size();
    m_bytesHeard += m_port.readAll().size();
    checkPort();
}

void SerialLine::throwIfCancelled() const
{
    if (m_cancelled && m_uncancellable == 0)
        throw Cancelled();
}

void SerialLine::failGone() const
{
    throw TreeLinkError(TreeLinkError::BoardGone,
                        Message::of<MessageId::BoardWentAway>(m_portName.toStdString()));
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
