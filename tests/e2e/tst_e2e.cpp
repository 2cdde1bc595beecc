#include "e2efiles.h"
#include "xsession.h"

#include "display/ledcolour.h"
#include "model/ledtable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>

namespace {

// Client points of the controls (their centres) and of the lamps (their centres).
QPoint toggle(int led)
{
    return { 40, 60 + 32 * led };
}
QPoint blinkOrder(int slot)
{
    return { 92, 58 + 32 * slot };
}
const QPoint frameCount(30, 346);
const QPoint delay(30, 418);
const QPoint delayUpArrow(65, 413);
const QPoint figureName(160, 346);
const QPoint saveButton(160, 400);
const QPoint testButton(544, 420);
const QPoint resetButton(324, 420);
const QPoint pictureSpot(560, 60);
// The corner of the picture where the playback's label shows.
const QRect labelCorner(384, 4, 240, 18);

const QPoint lamp5 = XSession::lampCentre(5);
const QPoint lamp7 = XSession::lampCentre(7);
const QColor red = qColorOf(LedTable[5].lit);
const QColor black(0, 0, 0);
// The glyphs of L5 and of L0 dark.
const QColor darkRed = qColorOf(GlyphColours[LedTable[5].darkGlyph]);
const QColor grey = qColorOf(GlyphColours[LedTable[0].darkGlyph]);

// How many pixels of one exact colour show inside a toggle button.
int pixelsOnButton(const QImage &screen, QPoint origin, int led, const QColor &colour)
{
    const QRect button(origin + QPoint(16, 48 + 32 * led), QSize(49, 25));
    int count = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x)
            count += screen.pixelColor(x, y) == colour;
    }
    return count;
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// What another X client gets when it pastes from the clipboard now.
QString xClipboard()
{
    QProcess xclip;
    xclip.start(QStringLiteral(XCLIP_EXECUTABLE), { "-selection", "clipboard", "-o" });
    if (!xclip.waitForFinished(10000)) {
        xclip.kill();
        xclip.waitForFinished();
        return QStringLiteral("<xclip hung>");
    }
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toggleShowsLampOnTreeAndGlyphOnButton();
    void figureTypedAndSpunIsSavedByteForByte();
    void rejectedEntryShowsTheErrorBox();
    void playbackShowsEachStepOnTimeAndIgnoresClicks();
    void escapeStopsALongPlayback();
    void loopedFigureStillPlaysAfterTwoDurationsAndStopsOnEscape();
    void anyFigureCanBeStoppedAndClosed_data();
    void anyFigureCanBeStoppedAndClosed();
    void figureOpenedFromTheCommandLineSavesTheSameBytes();
    void fileWithoutFigureShowsTheBoxAndKeepsTheStartValues();
    void copyLeavesTheLineOnTheXClipboard();
    void litLampShowsAtItsPlaceWhenScaled_data();
    void litLampShowsAtItsPlaceWhenScaled();
    void resetUndoneBeforeSaveWritesTheOriginalLine();

private:
    void waitUntil(const QElapsedTimer &clock, int ms);
    bool restartWith(const QStringList &arguments);

    QTemporaryDir dir;
    XSession *session = nullptr;
    bool m_closed = false; // the test closed the window itself
};

void TestEndToEnd::init()
{
    session = new XSession(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE));
    QVERIFY2(session->start(dir.path()), "the Pinelume window did not show");
}

void TestEndToEnd::cleanup()
{
    QVERIFY(session->isRunning() || m_closed);
    m_closed = false;
    delete session;
    session = nullptr;
}

bool TestEndToEnd::restartWith(const QStringList &arguments)
{
    delete session;
    session = new XSession(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE));
    return session->start(dir.path(), arguments);
}

void TestEndToEnd::waitUntil(const QElapsedTimer &clock, int ms)
{
    const qint64 left = ms - clock.elapsed();
    if (left > 0)
        QThread::msleep(left);
}

void TestEndToEnd::toggleShowsLampOnTreeAndGlyphOnButton()
{
    const QColor foliage = session->colourAt(lamp5);
    QVERIFY2(foliage != red && foliage != black, qPrintable(describe(foliage)));

    session->click(toggle(5));
    QTRY_COMPARE(session->colourAt(lamp5), black);
    QImage screen = session->screenshot();
    QVERIFY(pixelsOnButton(screen, session->clientOrigin(), 5, darkRed) >= 100);

    session->click(toggle(5));
    QTRY_COMPARE(session->colourAt(lamp5), red);
    screen = session->screenshot();
    // The whole disc, 15 pixels across, sits at its place on the tree.
    const QPoint origin = session->clientOrigin();
    for (int dx = -7; dx <= 7; ++dx)
        QCOMPARE(screen.pixelColor(origin + lamp5 + QPoint(dx, 0)), red);
    QVERIFY(screen.pixelColor(origin + lamp5 + QPoint(8, 0)) != red);
    QVERIFY(screen.pixelColor(origin + lamp5 + QPoint(-8, 0)) != red);
    QVERIFY(pixelsOnButton(screen, origin, 5, red) >= 100);
    QCOMPARE(pixelsOnButton(screen, origin, 5, darkRed), 0);
    QVERIFY(session->colourAt(lamp7) != red);

    // A click on the picture wipes the lamp; the glyph stays.
    session->click(pictureSpot);
    QTRY_COMPARE(session->colourAt(lamp5), foliage);
    QVERIFY(pixelsOnButton(session->screenshot(), origin, 5, red) >= 100);
}

void TestEndToEnd::figureTypedAndSpunIsSavedByteForByte()
{
    session->click(resetButton);
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(blinkOrder(1), "7");
    session->typeInto(frameCount, "2");
    session->typeInto(delay, "999");
    session->click(delayUpArrow); // 1000, written as plain digits
    session->typeInto(figureName, "Red");
    session->click(saveButton);

    QFile file(dir.filePath("Red.txt"));
    QTRY_VERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("SomeOne (2,5,7,8,8,8,8,8,8,1000);     //Red\r\n"));
    QVERIFY(!session->windowExists("pinelume"));
}

void TestEndToEnd::rejectedEntryShowsTheErrorBox()
{
    session->typeInto(blinkOrder(2), "x");
    const QString box = session->waitForWindow("pinelume");
    QVERIFY2(!box.isEmpty(), "no error box");

    session->key("Return", box);
    QTRY_VERIFY(!session->windowExists("pinelume"));

    // The window goes on as before.
    session->click(toggle(7));
    QTRY_COMPARE(session->colourAt(lamp7), black);
}

void TestEndToEnd::playbackShowsEachStepOnTimeAndIgnoresClicks()
{
    constexpr int Delay = 1000;
    session->click(resetButton);
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(frameCount, "2");
    session->typeInto(delay, QString::number(Delay));

    QElapsedTimer clock;
    session->click(testButton);
    clock.start();

    // LED 5: dark, lit, dark, lit, one delay each; probe in the middle of each.
    const QColor expected[] = { black, red, black, red };
    for (int step = 0; step < 4; ++step) {
        waitUntil(clock, step * Delay + Delay / 2);
        QCOMPARE(session->colourAt(lamp5), expected[step]);
        if (step == 1)
            session->click(toggle(0)); // ignored while the figure plays
    }
    waitUntil(clock, 4 * Delay + 500);
    QCOMPARE(session->colourAt(lamp5), red);
    const QImage screen = session->screenshot();
    QCOMPARE(pixelsOnButton(screen, session->clientOrigin(), 0, grey), 0);

    // Afterwards the window answers again.
    session->click(toggle(0));
    QTRY_VERIFY(pixelsOnButton(session->screenshot(), session->clientOrigin(), 0, grey) >= 100);
}

void TestEndToEnd::escapeStopsALongPlayback()
{
    session->click(resetButton);
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(frameCount, "100");
    session->typeInto(delay, "5000");
    session->click(testButton);
    QTRY_COMPARE(session->colourAt(lamp5), black);

    session->key("Escape");
    session->click(toggle(0));
    QTRY_VERIFY(pixelsOnButton(session->screenshot(), session->clientOrigin(), 0, grey) >= 100);
    QCOMPARE(session->colourAt(lamp5), black); // stopped where it was
}

// The label's corner of the screen, as it shows now.
static QImage labelPixels(const XSession &session)
{
    return session.screenshot().copy(labelCorner.translated(session.clientOrigin()));
}

void TestEndToEnd::loopedFigureStillPlaysAfterTwoDurationsAndStopsOnEscape()
{
    constexpr int Delay = 500; // L5 dark, then lit: 1000 ms a round
    session->click(resetButton);
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(frameCount, "1");
    session->typeInto(delay, QString::number(Delay));
    session->key("ctrl+l");
    const QImage cornerBefore = labelPixels(*session);

    QElapsedTimer clock;
    session->click(testButton);
    clock.start();

    // Probed in the middle of each step of the first round and of the third.
    const struct {
        int atMs;
        QColor colour;
    } probes[] = { { Delay / 2, black },
                   { 3 * Delay / 2, red },
                   { 4 * Delay + Delay / 2, black },
                   { 5 * Delay + Delay / 2, red } };
    for (const auto &probe : probes) {
        waitUntil(clock, probe.atMs);
        QCOMPARE(session->colourAt(lamp5), probe.colour);
    }
    QVERIFY(labelPixels(*session) != cornerBefore); // the label shows what plays

    session->key("Escape");
    session->click(toggle(0));
    QTRY_VERIFY(pixelsOnButton(session->screenshot(), session->clientOrigin(), 0, grey) >= 100);
    QTRY_VERIFY(labelPixels(*session) == cornerBefore);
    // Stopped where it was, dark or lit, whenever the key arrived on a loaded machine.
    const QColor stoppedAt = session->colourAt(lamp5);
    QVERIFY2(stoppedAt == red || stoppedAt == black, qPrintable(describe(stoppedAt)));
    QThread::msleep(2 * Delay);
    QCOMPARE(session->colourAt(lamp5), stoppedAt);
}

void TestEndToEnd::anyFigureCanBeStoppedAndClosed_data()
{
    QTest::addColumn<int>("delayMs");

    QTest::newRow("0 ms") << 0;
    QTest::newRow("1 ms") << 1;
    QTest::newRow("3 ms") << 3;
}

// A hundred million frames of every LED: days of playback, which must never make the window
// deaf, however short the delay.
void TestEndToEnd::anyFigureCanBeStoppedAndClosed()
{
    QFETCH(int, delayMs);
    session->click(resetButton);
    for (int slot = 0; slot < 8; ++slot)
        session->typeInto(blinkOrder(slot), QString::number(slot));
    session->typeInto(frameCount, QStringLiteral("100000000"));
    session->typeInto(delay, QString::number(delayMs));

    session->click(testButton);
    QThread::msleep(300);
    session->key("Escape");
    session->click(toggle(0));
    QTRY_VERIFY(pixelsOnButton(session->screenshot(), session->clientOrigin(), 0, grey) >= 100);

    // Closing the window in the middle of such a figure ends the program.
    session->click(testButton);
    QThread::msleep(300);
    session->closeWindow();
    QVERIFY(session->waitForExit(5000));
    m_closed = true;
}

void TestEndToEnd::figureOpenedFromTheCommandLineSavesTheSameBytes()
{
    const QByteArray line = "SomeOne (2,5,7,-1,3,8,2147483647,0,-2147483648,1000);     //Red\r\n";
    const QString path = dir.filePath("Red.txt");
    QVERIFY(writeFile(path, line));
    const ino_t written = inodeOf(path);

    QVERIFY2(restartWith({ "Red.txt" }), "the Pinelume window did not show");
    session->click(saveButton);

    QTRY_VERIFY(inodeOf(path) != written);
    QCOMPARE(readFile(path), line);
    QVERIFY(!session->windowExists("pinelume"));
}

void TestEndToEnd::fileWithoutFigureShowsTheBoxAndKeepsTheStartValues()
{
    QVERIFY(writeFile(dir.filePath("notes.txt"), "Red first, then the star.\n"));

    QVERIFY2(restartWith({ "notes.txt" }), "the Pinelume window did not show");
    const QString box = session->waitForWindow("pinelume");
    QVERIFY2(!box.isEmpty(), "no error box");
    session->key("Return", box);
    QTRY_VERIFY(!session->windowExists("pinelume"));

    // Saved straight away, the figure holds what the window starts with.
    session->typeInto(figureName, "Start");
    session->click(saveButton);
    const QString saved = dir.filePath("Start.txt");
    QTRY_VERIFY(QFile::exists(saved));
    QCOMPARE(readFile(saved), QByteArray("SomeOne (0,0,0,0,0,0,0,0,0,0);     //Start\r\n"));
}

void TestEndToEnd::copyLeavesTheLineOnTheXClipboard()
{
    session->click(resetButton);
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(frameCount, "2");
    session->typeInto(figureName, "Copied");
    session->key("ctrl+shift+c");
    QTRY_COMPARE(xClipboard(), QString("SomeOne (2,5,8,8,8,8,8,8,8,8);     //Copied"));

    // The picture's context menu holds the same action, third.
    session->typeInto(frameCount, "3");
    session->click(pictureSpot, 3);
    for (const char *key : { "Down", "Down", "Down", "Return" })
        session->key(key);
    QTRY_COMPARE(xClipboard(), QString("SomeOne (3,5,8,8,8,8,8,8,8,8);     //Copied"));
}

void TestEndToEnd::litLampShowsAtItsPlaceWhenScaled_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("2x") << 2.0;
    QTest::newRow("1.5x") << 1.5;
}

// On a dense screen the lamp is a round disc of device pixels where the 1x lamp is.
void TestEndToEnd::litLampShowsAtItsPlaceWhenScaled()
{
    QFETCH(qreal, scale);
    delete session;
    session = new XSession(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE),
                           scale);
    QVERIFY2(session->start(dir.path()), "the Pinelume window did not show");

    const int led = 3;
    const QColor lit = qColorOf(LedTable[led].lit);
    session->click(toggle(led));
    session->click(toggle(led));
    QTRY_COMPARE(session->colourAt(XSession::lampCentre(led)), lit);

    // The lamp's square in the client area, in screen pixels.
    const QPointF corner = XSession::lampCentre(led) - QPoint(LampSize / 2, LampSize / 2);
    const QRectF spot(session->clientOrigin() + corner * scale, QSizeF(LampSize, LampSize) * scale);
    const QImage screen = session->screenshot();
    QRect disc;
    const QRect search = spot.toAlignedRect().adjusted(-4, -4, 4, 4);
    for (int y = search.top(); y <= search.bottom(); ++y) {
        for (int x = search.left(); x <= search.right(); ++x) {
            if (screen.pixelColor(x, y) == lit)
                disc |= QRect(x, y, 1, 1);
        }
    }
    const QString found = QStringLiteral("disc at %1,%2 %3x%4, its place at %5,%6")
                                  .arg(disc.x())
                                  .arg(disc.y())
                                  .arg(disc.width())
                                  .arg(disc.height())
                                  .arg(spot.x())
                                  .arg(spot.y());
    QCOMPARE(disc.width(), disc.height());
    QVERIFY2(std::abs(QRectF(disc).center().x() - spot.center().x()) <= 0.5, qPrintable(found));
    QVERIFY2(std::abs(QRectF(disc).center().y() - spot.center().y()) <= 0.5, qPrintable(found));
    if (scale == 2) {
        QCOMPARE(disc, spot.toRect());
        // Filled across its middle row, all 30 pixels.
        for (int x = disc.left(); x <= disc.right(); ++x)
            QCOMPARE(screen.pixelColor(x, disc.center().y()), lit);
    }
}

// The keys reach the window's undo from a field, whose own undo of its text would otherwise
// take them.
void TestEndToEnd::resetUndoneBeforeSaveWritesTheOriginalLine()
{
    session->typeInto(blinkOrder(0), "5");
    session->typeInto(blinkOrder(1), "7");
    session->typeInto(frameCount, "2");
    session->typeInto(delay, "250");
    session->typeInto(figureName, "Red");
    session->click(resetButton);
    session->click(delay);
    session->key("ctrl+z");
    session->click(saveButton);

    const QString path = dir.filePath("Red.txt");
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(readFile(path), QByteArray("SomeOne (2,5,7,0,0,0,0,0,0,250);     //Red\r\n"));
    QVERIFY(!session->windowExists("pinelume"));

    // Redone, the reset is what Save writes.
    session->key("ctrl+shift+z");
    session->click(saveButton);
    QTRY_COMPARE(readFile(path), QByteArray("SomeOne (8,8,8,8,8,8,8,8,8,8);     //Red\r\n"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
