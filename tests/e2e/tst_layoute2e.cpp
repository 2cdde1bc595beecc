#include "e2efiles.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// The one window on a laptop's screen, 1366×768, under a window manager (openbox) that frames
// it: `pinelume --show FILE` shows the picture uncovered and, beside it, at least six rows of
// the show's list, its totals and its timeline, all on the screen at once. What is where is
// seen as a user sees it: on screenshots, by what changes as the window is worked.

namespace {

// Twelve figures: more rows than the check asks for, fewer than the list has room for.
QByteArray twelveFigures()
{
    QByteArray lines;
    for (int figure = 0; figure < 12; ++figure)
        lines += QStringLiteral("SomeOne (2,%1,8,8,8,8,8,8,8,150);     //Figure %2\r\n")
                         .arg(figure % 8)
                         .arg(figure + 1)
                         .toLatin1();
    return lines;
}

// The tree between the fields and the buttons, where no control stands.
const QRect PictureArea(236, 60, 340, 330);
constexpr int DesignerWidth = 632;

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A 32-bit property of a window: _NET_FRAME_EXTENTS, _NET_SUPPORTING_WM_CHECK.
QList<quint32> propertyOf(quint32 window, const char *name, xcb_atom_t type)
{
    QList<quint32> values;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
        if (window == 0)
            window = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, window, atomNamed(connection, name), type, 0, 16),
                nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
            values = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return values;
}

// Where two screenshots differ, within `area`.
QRect changedIn(const QImage &before, const QImage &after, const QRect &area)
{
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    return changed;
}

// The rows that changed along the column at x: runs of changed pixels between unchanged ones
// (the grid's lines), each about as high as a row.
QList<QPair<int, int>> changedRuns(const QImage &before, const QImage &after, int x, int top,
                                   int bottom)
{
    QList<QPair<int, int>> runs;
    int start = -1;
    for (int y = top; y <= bottom + 1; ++y) {
        const bool changed = y <= bottom && before.pixel(x, y) != after.pixel(x, y);
        if (changed && start < 0)
            start = y;
        if (!changed && start >= 0) {
            runs << qMakePair(start, y - 1);
            start = -1;
        }
    }
    return runs;
}

} // namespace

class TestLayoutEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void theShowOpensBesideThePictureOnALaptopScreen();

private:
    static QImage shoot(const XSession &session);

    QProcess m_windowManager;
    QTemporaryDir m_dir;
};

void TestLayoutEndToEnd::initTestCase()
{
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.start(QStringLiteral(OPENBOX_EXECUTABLE), { "--sm-disable" });
    QVERIFY(m_windowManager.waitForStarted());
    // It manages the screen once the root names its check window.
    QTRY_VERIFY_WITH_TIMEOUT(!propertyOf(0, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).isEmpty(),
                             10000);
}

void TestLayoutEndToEnd::cleanupTestCase()
{
    m_windowManager.terminate();
    m_windowManager.waitForFinished(5000);
}

QImage TestLayoutEndToEnd::shoot(const XSession &session)
{
    QThread::msleep(400); // let the last key paint
    return session.screenshot();
}

void TestLayoutEndToEnd::theShowOpensBesideThePictureOnALaptopScreen()
{
    const QString path = m_dir.filePath("Party.txt");
    QVERIFY(writeFile(path, twelveFigures()));

    // The picture as the designer shows it alone.
    QImage alone;
    {
        XSession designer(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE));
        QVERIFY2(designer.start(m_dir.path()), "the Pinelume window did not show");
        QThread::msleep(400);
        alone = designer.screenshot().copy(PictureArea.translated(designer.clientOrigin()));
    }

    XSession session(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE));
    QVERIFY2(session.start(m_dir.path(), { "--show", path }), "the Pinelume window did not show");
    QVERIFY2(session.waitForTitle(QStringLiteral("Party.txt \u2014 Pinelume")), "no show opened");
    QThread::msleep(500); // the window manager moves the widened window
    session.followWindow();

    // The window and its frame within the screen.
    const QRect screen(0, 0, 1366, 768);
    const QRect client = session.geometry();
    const QList<quint32> frame
            = propertyOf(session.window().toUInt(), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    QCOMPARE(frame.size(), 4);
    const QRect framed
            = client.adjusted(-int(frame[0]), -int(frame[2]), int(frame[1]), int(frame[3]));
    QVERIFY2(screen.contains(framed), qPrintable(QStringLiteral("the window stands at %1,%2 %3x%4")
                                                         .arg(framed.x())
                                                         .arg(framed.y())
                                                         .arg(framed.width())
                                                         .arg(framed.height())));

    // The picture as alone, pixel for pixel: nothing covers or moves it.
    const QImage withShow = session.screenshot();
    QVERIFY(withShow.copy(PictureArea.translated(session.clientOrigin())) == alone);

    // Every row selected: the rows that change beside the picture are the rows on the screen.
    const QRect panel(client.left() + DesignerWidth, client.top(), client.width() - DesignerWidth,
                      client.height());
    const QImage oneSelected = shoot(session);
    session.key("ctrl+a");
    const QImage allSelected = shoot(session);
    const QRect rows = changedIn(oneSelected, allSelected, panel);
    QVERIFY2(!rows.isEmpty(), "Ctrl+A changed nothing beside the picture");
    // Wide enough for a name and the numbers after it.
    QVERIFY2(rows.width() >= 300, qPrintable(QStringLiteral("rows %1 wide").arg(rows.width())));
    const QList<QPair<int, int>> runs
            = changedRuns(oneSelected, allSelected, rows.center().x(), rows.top(), rows.bottom());
    // The first row was selected already: five more make six on the screen.
    QVERIFY2(runs.size() >= 5, qPrintable(QStringLiteral("%1 rows changed").arg(runs.size())));
    const int rowHeight = runs.first().second - runs.first().first + 1;
    for (const auto &[top, bottom] : runs)
        QVERIFY(qAbs(bottom - top + 1 - rowHeight) <= 1);
    QVERIFY(rows.top() - rowHeight >= client.top());

    // A figure added: the totals change right of the rows.
    session.key("Insert");
    const QImage added = shoot(session);
    const QRect totals = changedIn(
            allSelected, added,
            QRect(QPoint(rows.right() + 1, client.top()), QPoint(panel.right(), rows.bottom())));
    QVERIFY2(!totals.isEmpty(), "the totals did not change where they should show");

    // Played from the first figure: the timeline under the list marks the play, below the rows
    // and the totals.
    session.key("ctrl+Home");
    session.key("F5");
    const QImage playing = shoot(session);
    session.key("Escape");
    const QRect below(QPoint(panel.left(), std::max(rows.bottom(), totals.bottom()) + rowHeight),
                      panel.bottomRight());
    const QRect timeline = changedIn(added, playing, below);
    QVERIFY2(!timeline.isEmpty(), "nothing under the list followed the play");
    QVERIFY(screen.contains(timeline));
}

QTEST_MAIN(TestLayoutEndToEnd)
#include "tst_layoute2e.moc"
