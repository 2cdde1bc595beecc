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

// The show window of the real program, worked with the keyboard in a real X server.

namespace {

// Client points of the designer's controls (their centres).
QPoint blinkOrder(int slot)
{
    return { 92, 58 + 32 * slot };
}
const QPoint frameCount(30, 346);
const QPoint delay(30, 418);
const QPoint figureName(160, 346);
const QPoint resetButton(324, 420);

const QPoint lamp5 = XSession::lampCentre(5);
const QPoint lamp7 = XSession::lampCentre(7);
const QColor red = qColorOf(LedTable[5].lit);
const QColor black(0, 0, 0);

const QString Dash = QStringLiteral(" \u2014 Pinelume show");

// Types text into the window with id `window`, as a user would.
void typeText(const QString &window, const QString &text)
{
    for (const QStringList &arguments : { QStringList { "windowfocus", "--sync", window },
                                          QStringList { "type", "--delay", "20", text } }) {
        QProcess xdotool;
        xdotool.start(QStringLiteral(XDOTOOL_EXECUTABLE), arguments);
        xdotool.waitForFinished(20000);
    }
}

QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

class TestShowEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void composedShowIsSavedAndReopenedByteForByte();
    void showPlaysOnThePictureFigureAfterFigure();
    void closingWithUnsavedChangesCanBeCancelled();

private:
    bool startWith(const QStringList &arguments);
    // The designer's figure: the reset one, with LED `led` in the first step.
    void enterFigure(int led, const QString &name);

    QTemporaryDir dir;
    XSession *session = nullptr;
};

void TestShowEndToEnd::init()
{
    QVERIFY(dir.isValid());
}

void TestShowEndToEnd::cleanup()
{
    delete session;
    session = nullptr;
}

bool TestShowEndToEnd::startWith(const QStringList &arguments)
{
    delete session;
    session = new XSession(QStringLiteral(PINELUME_EXECUTABLE), QStringLiteral(XDOTOOL_EXECUTABLE));
    return session->start(dir.path(), arguments);
}

void TestShowEndToEnd::enterFigure(int led, const QString &name)
{
    session->click(resetButton);
    session->typeInto(blinkOrder(0), QString::number(led));
    session->typeInto(frameCount, "1");
    session->typeInto(delay, "300");
    session->typeInto(figureName, name);
}

void TestShowEndToEnd::composedShowIsSavedAndReopenedByteForByte()
{
    QVERIFY2(startWith({}), "the Pinelume window did not show");
    session->key("ctrl+shift+s");
    QString show = session->waitForWindow("Untitled show" + Dash);
    QVERIFY2(!show.isEmpty(), "no show window");

    enterFigure(5, "A");
    session->key("Insert", show);
    enterFigure(7, "B");
    session->key("Insert", show);
    enterFigure(3, "C");
    session->key("Insert", show);
    // C, the last added and selected, goes up; undone and redone.
    session->key("alt+Up", show);
    session->key("ctrl+z", show);
    session->key("ctrl+shift+z", show);
    QVERIFY(session->windowExists("Untitled show*" + Dash));

    session->key("ctrl+s", show);
    const QString dialog = session->waitForWindow("Save show");
    QVERIFY2(!dialog.isEmpty(), "no Save dialog");
    const QString path = dir.filePath("Christmas.txt");
    typeText(dialog, path);
    session->key("Return", dialog);
    const QByteArray expected = "SomeOne (1,5,8,8,8,8,8,8,8,300);     //A\r\n"
                                "SomeOne (1,3,8,8,8,8,8,8,8,300);     //C\r\n"
                                "SomeOne (1,7,8,8,8,8,8,8,8,300);     //B\r\n";
    QTRY_COMPARE(readFile(path), expected);
    QVERIFY(!session->waitForWindow("Christmas.txt" + Dash).isEmpty());

    // Opened from the command line and saved again: the same bytes, in a new file.
    session->closeWindow();
    QVERIFY(session->waitForExit(10000));
    const ino_t written = inodeOf(path);
    QVERIFY2(startWith({ "--show", path }), "the Pinelume window did not show");
    show = session->waitForWindow("Christmas.txt" + Dash);
    QVERIFY2(!show.isEmpty(), "--show opened no show window");
    session->key("ctrl+s", show);
    QTRY_VERIFY(inodeOf(path) != written);
    QCOMPARE(readFile(path), expected);
}

void TestShowEndToEnd::showPlaysOnThePictureFigureAfterFigure()
{
    // LED 5 then LED 7, each dark for 600 ms and lit for 600 ms; a figure that plays nothing
    // between them takes no time.
    constexpr int Delay = 600;
    const QString path = dir.filePath("Two.txt");
    QVERIFY(writeFile(path, "SomeOne (1,5,8,8,8,8,8,8,8,600);     //Five\r\n"
                            "SomeOne (0,1,8,8,8,8,8,8,8,600);     //Nothing\r\n"
                            "SomeOne (1,7,8,8,8,8,8,8,8,600);     //Seven\r\n"));
    QVERIFY2(startWith({ "--show", path }), "the Pinelume window did not show");
    const QString show = session->waitForWindow("Two.txt" + Dash);
    QVERIFY2(!show.isEmpty(), "no show window");
    QElapsedTimer clock;
    session->key("F5", show);
    clock.start();

    const struct {
        int atMs;
        QPoint lamp;
        QColor colour;
    } probes[] = {
        { Delay / 2, lamp5, black },
        { Delay + Delay / 2, lamp5, red },
        { 2 * Delay + Delay / 2, lamp7, black },
        { 2 * Delay + Delay / 2, lamp5, red },
        { 3 * Delay + Delay / 2, lamp7, qColorOf(LedTable[7].lit) },
    };
    for (const auto &probe : probes) {
        const qint64 left = probe.atMs - clock.elapsed();
        if (left > 0)
            QThread::msleep(left);
        const QColor seen = session->colourAt(probe.lamp);
        QVERIFY2(seen == probe.colour,
                 qPrintable(QStringLiteral("at %1 ms: %2").arg(probe.atMs).arg(describe(seen))));
    }
}

void TestShowEndToEnd::closingWithUnsavedChangesCanBeCancelled()
{
    const QString path = dir.filePath("One.txt");
    const QByteArray line = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";
    QVERIFY(writeFile(path, line));
    QVERIFY2(startWith({ "--show", path }), "the Pinelume window did not show");
    const QString show = session->waitForWindow("One.txt" + Dash);
    QVERIFY2(!show.isEmpty(), "no show window");
    session->key("Insert", show);
    QVERIFY(!session->waitForWindow("One.txt*" + Dash).isEmpty());

    session->key("ctrl+w", show);
    const QString box = session->waitForWindow("Unsaved show");
    QVERIFY2(!box.isEmpty(), "closing asked nothing");
    session->key("Escape", box);
    QTRY_VERIFY(!session->windowExists("Unsaved show"));
    QVERIFY(session->windowExists("One.txt*" + Dash));
    QCOMPARE(readFile(path), line);
}

QTEST_MAIN(TestShowEndToEnd)
#include "tst_showe2e.moc"
