#include "xsession.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

XSession::XSession(const QString &executable, const QString &xdotool)
    : m_executable(executable), m_xdotool(xdotool)
{
}

XSession::~XSession()
{
    if (isRunning()) {
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            m_program.kill();
        m_program.waitForFinished(5000);
    }
}

QString XSession::xdotool(const QStringList &arguments, int timeoutMs) const
{
    QProcess process;
    process.start(m_xdotool, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool XSession::start(const QString &workingDirectory, const QStringList &arguments)
{
    m_program.setWorkingDirectory(workingDirectory);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(m_executable, arguments);
    if (!m_program.waitForStarted(10000))
        return false;

    m_window = waitForWindow(QStringLiteral("Pinelume"), 30000);
    if (m_window.isEmpty())
        return false;
    // Wait until the window is where it asked to be and has painted.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QStringList shell = xdotool({ "getwindowgeometry", "--shell", m_window }).split('\n');
        int x = -1, y = -1;
        for (const QString &line : shell) {
            if (line.startsWith("X="))
                x = line.mid(2).toInt();
            else if (line.startsWith("Y="))
                y = line.mid(2).toInt();
        }
        if (x >= 0 && y >= 0) {
            m_origin = QPoint(x, y);
            // Foliage behind the lamp of LED 3 shows once the picture is painted.
            if (colourAt(QPoint(389, 219)) != QColor(Qt::black))
                break;
        }
        QThread::msleep(50);
    }
    xdotool({ "windowfocus", "--sync", m_window });
    return true;
}

bool XSession::isRunning() const
{
    return m_program.state() == QProcess::Running;
}

void XSession::click(QPoint clientPoint, int button)
{
    const QPoint p = m_origin + clientPoint;
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    // The X server takes the move and the press in the order they are sent.
    xdotool({ "mousemove", QString::number(p.x()), QString::number(p.y()), "click",
              QString::number(button) });
}

void XSession::typeInto(QPoint clientPoint, const QString &text)
{
    click(clientPoint);
    xdotool({ "key", "--clearmodifiers", "ctrl+a" });
    xdotool({ "type", "--delay", "30", text });
}

void XSession::key(const QString &keys, const QString &window)
{
    if (!window.isEmpty())
        xdotool({ "windowfocus", "--sync", window });
    xdotool({ "key", keys });
    if (!window.isEmpty())
        xdotool({ "windowfocus", "--sync", m_window });
}

QImage XSession::screenshot() const
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

QColor XSession::colourAt(QPoint clientPoint) const
{
    const QPoint p = m_origin + clientPoint;
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0);
}

// xdotool matches names ignoring case, so every match is checked for the exact title.
QStringList XSession::windowsTitled(const QString &title) const
{
    QStringList exact;
    const QString found = xdotool({ "search", "--onlyvisible", "--name", "^" + title + "$" });
    for (const QString &id : found.split('\n', Qt::SkipEmptyParts)) {
        if (xdotool({ "getwindowname", id }) == title)
            exact << id;
    }
    return exact;
}

QString XSession::waitForWindow(const QString &title, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList found = windowsTitled(title);
        if (!found.isEmpty())
            return found.first();
        QThread::msleep(50);
    }
    return {};
}

bool XSession::windowExists(const QString &title) const
{
    return !windowsTitled(title).isEmpty();
}
