/*
 * Runs the program in the current X display and operates it from outside, as a user would. Input
 * and window searches go through the xdotool command, while geometry and the close message use the
 * X server directly. start must succeed first: it finds the window, keeps its id in m_window and
 * has followWindow record its place in m_origin. Clicks and colour lookups turn client points into
 * screen points with that origin, so followWindow has to be called again whenever the window may
 * have moved.
 */
#include "xsession.h"

#include "model/ledtable.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr QPoint LampLayerInClient(LampLayerOffset.x, LampLayerOffset.y);

} // namespace

XSession::XSession(const QString &executable, const QString &xdotool, qreal scale)
    : m_executable(executable)
    , m_xdotool(xdotool)
    , m_scale(scale)
{
}

// The result is in unscaled client coordinates, ready for click or colourAt. The index goes
// straight into LedTable, so it must be a valid one.
QPoint XSession::lampCentre(int led)
{
    const LampPosition at = LedTable[led].position;
    return LampLayerInClient + QPoint(at.x, at.y) + QPoint(LampSize / 2, LampSize / 2);
}

// Scales the centre of the pixel rather than its corner, which lands inside the enlarged pixel. At
// scale 1.5, x 10 becomes 10.5 * 1.5 = 15.75 and so 15; at scale 1 it stays 10. m_origin is
// already in screen pixels and is not scaled.
QPoint XSession::screenPoint(QPoint clientPoint) const
{
    return m_origin
           + QPoint(int(std::floor((clientPoint.x() + 0.5) * m_scale)),
                    int(std::floor((clientPoint.y() + 0.5) * m_scale)));
}

// Asks the program to quit and kills it if it is still there after five seconds. The last wait
// lets a killed process end before the QProcess member is destroyed.
XSession::~XSession()
{
    if (isRunning()) {
        m_program.terminate();
        if (!m_program.waitForFinished(5000))
            m_program.kill();
        m_program.waitForFinished(5000);
    }
}

// Blocks until the command ends. The answer is empty on a timeout, when the command cannot be
// started and when it prints nothing, so callers treat all three as nothing found.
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the program's settings at a folder of this session, away from the user's own.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings.path());
    // The same factor that screenPoint applies, so that client points keep matching what is on
    // screen.
    if (m_scale != 1.0)
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(m_scale));
    m_program.setProcessEnvironment(environment);
    m_program.start(m_executable, arguments);
    if (!m_program.waitForStarted(10000))
        return false;

    // Accepts "Pinelume" alone or after a name and a long dash, as in "Christmas.txt — Pinelume".
    // The search itself uses a looser pattern, and windowsMatching applies this one to the
    // results.
    static const QRegularExpression title(QStringLiteral("^(.+ \\x{2014} )?Pinelume$"));
    const QDeadlineTimer shown(30000);
    while (m_window.isEmpty() && !shown.hasExpired()) {
        const QStringList found = windowsMatching(QStringLiteral("Pinelume$"), title);
        if (!found.isEmpty())
            m_window = found.first();
        else
            QThread::msleep(50);
    }
    if (m_window.isEmpty())
        return false;
    followWindow();
    xdotool({ "windowfocus", "--sync", m_window });
    return true;
}

// From the X server itself: xdotool's own answer is off by the frame where a window manager
// puts one around the window.
QRect XSession::geometry() const
{
    // These values are what callers get when the server cannot be reached or the window is gone;
    // followWindow waits while either coordinate is negative.
    QRect geometry(-1, -1, 0, 0);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t window = m_window.toUInt();
        xcb_get_geometry_reply_t *size
                = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (size) {
            // The geometry reply gives a position relative to the parent window, which may be a
            // frame. Translating the window's own corner to the root gives its place on the
            // screen.
            xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
                    connection, xcb_translate_coordinates(connection, window, size->root, 0, 0),
                    nullptr);
            if (place)
                geometry = QRect(place->dst_x, place->dst_y, size->width, size->height);
            std::free(place);
        }
        // Replies belong to the caller. Freeing a null pointer does nothing, so the failed case
        // needs no branch.
        std::free(size);
    }
    // Needed after a failed connection too: xcb_connect returns an object even then.
    xcb_disconnect(connection);
    return geometry;
}

void XSession::followWindow()
{
    // Wait until the window is where it asked to be and has painted.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QPoint origin = geometry().topLeft();
        if (origin.x() >= 0 && origin.y() >= 0) {
            // Set before the colour is read, because colourAt finds its pixel through m_origin. If
            // the time runs out, the last origin seen stays in use and the caller is not told.
            m_origin = origin;
            // Foliage behind the lamp of LED 3 shows once the picture is painted.
            if (colourAt(lampCentre(3)) != QColor(Qt::black))
                break;
        }
        QThread::msleep(50);
    }
}

bool XSession::isRunning() const
{
    return m_program.state() == QProcess::Running;
}

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create the atom if no one has used the name yet.
    const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

// There is no window manager in the test's X server, so we send its message ourselves.
void XSession::closeWindow() const
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        // Zeroed first, so the unused data words are sent as 0. Format 32 tells the receiver to
        // read the data as 32-bit words.
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window.toUInt();
        message.type = atomNamed(connection, "WM_PROTOCOLS");
        message.data.data32[0] = atomNamed(connection, "WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Checked, so the server has taken the message before we hang up.
        const xcb_void_cookie_t sent
                = xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                         reinterpret_cast<const char *>(&message));
        // Waits for the server's verdict and returns an error or null; the error would be ours to
        // free.
        std::free(xcb_request_check(connection, sent));
    }
    xcb_disconnect(connection);
}

bool XSession::waitForExit(int timeoutMs)
{
    // The state is tested first because waitForFinished returns false for a process that has
    // already ended.
    return m_program.state() == QProcess::NotRunning || m_program.waitForFinished(timeoutMs);
}

void XSession::click(QPoint clientPoint, int button)
{
    const QPoint p = screenPoint(clientPoint);
    // No --sync: it waits for a motion that never comes when the pointer is already there.
    // The X server takes the move and the press in the order they are sent.
    xdotool({ "mousemove", QString::number(p.x()), QString::number(p.y()), "click",
              QString::number(button) });
}

void XSession::typeInto(QPoint clientPoint, const QString &text)
{
    // The click gives the field the focus, and selecting everything makes the typed text replace
    // the old content.
    click(clientPoint);
    xdotool({ "key", "--clearmodifiers", "ctrl+a" });
    xdotool({ "type", "--delay", "30", text });
}

void XSession::key(const QString &keys, const QString &window)
{
    // Keys go to whatever has the focus. Another window gets it for this one call, and the main
    // window gets it back afterwards.
    if (!window.isEmpty())
        xdotool({ "windowfocus", "--sync", window });
    xdotool({ "key", keys });
    if (!window.isEmpty())
        xdotool({ "windowfocus", "--sync", m_window });
}

QImage XSession::screenshot() const
{
    // Takes the whole screen, so callers cut out their part in screen coordinates. A
    // QGuiApplication must exist in this process.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
}

QColor XSession::colourAt(QPoint clientPoint) const
{
    const QPoint p = screenPoint(clientPoint);
    return QGuiApplication::primaryScreen()
            ->grabWindow(0, p.x(), p.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
}

// xdotool takes a regular expression: the title's own special characters stand for themselves.
QStringList XSession::windowsTitled(const QString &title) const
{
    // A title such as "Save (1)?" becomes "Save \(1\)\?". The anchors added below keep longer
    // titles that merely contain it from matching.
    QString pattern;
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return windowsMatching("^" + pattern + "$",
                           QRegularExpression("^" + QRegularExpression::escape(title) + "$"));
}

// xdotool matches names ignoring case, so every match is checked against the exact pattern.
QStringList XSession::windowsMatching(const QString &pattern, const QRegularExpression &exact) const
{
    QStringList matching;
    const QString found = xdotool({ "search", "--onlyvisible", "--name", pattern });
    // Ids come one per line. Skipping empty parts makes an empty answer an empty list rather than
    // one blank id.
    for (const QString &id : found.split('\n', Qt::SkipEmptyParts)) {
        if (exact.match(xdotool({ "getwindowname", id })).hasMatch())
            matching << id;
    }
    return matching;
}

QString XSession::title() const
{
    return xdotool({ "getwindowname", m_window });
}

bool XSession::waitForTitle(const QString &title, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // Looks every 50 ms. A timeout of 0 has expired at once, so it returns false without looking.
    while (!deadline.hasExpired()) {
        if (this->title() == title)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Returns the first match's id, which can be passed to key. It is empty after a timeout, and key
// takes an empty id to mean the window that has the focus.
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

// Looks once, without waiting for a window that is still opening or closing.
bool XSession::windowExists(const QString &title) const
{
    return !windowsTitled(title).isEmpty();
}
