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

// The show panel of the real program, beside the picture in its one window, worked with the
// keyboard in a real X server.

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
// Below the rows of the show's list, right of the picture: a click there gives the list the focus.
const QPoint listSpace(760, 360);

const QPoint lamp5 = XSession::lampCentre(5);
const QPoint lamp7 = XSession::lampCentre(7);
const QColor red = qColorOf(LedTable[5].lit);
const QColor black(0, 0, 0);

const QString Dash = QStringLiteral(" \u2014 Pinelume");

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
    session->key("F9");
    QVERIFY2(session->waitForTitle("Untitled show" + Dash), "F9 showed no show panel");
    session->followWindow();

    // Each figure entered in the designer, then added from the list.
    for (const auto &[led, name] : { std::pair(5, "A"), std::pair(7, "B"), std::pair(3, "C") }) {
        enterFigure(led, name);
        session->click(listSpace);
        session->key("Insert");
    }
    // C, the last added and selected, goes up; undone and redone.
    session->key("alt+Up");
    session->key("ctrl+z");
    session->key("ctrl+shift+z");
    QVERIFY(session->waitForTitle("Untitled show*" + Dash));

    session->key("ctrl+s");
    const QString dialog = session->waitForWindow("Save show");
    QVERIFY2(!dialog.isEmpty(), "no Save dialog");
    const QString path = dir.filePath("Christmas.txt");
    typeText(dialog, path);
    session->key("Return", dialog);
    const QByteArray expected = "SomeOne (1,5,8,8,8,8,8,8,8,300);     //A\r\n"
                                "SomeOne (1,3,8,8,8,8,8,8,8,300);     //C\r\n"
                                "SomeOne (1,7,8,8,8,8,8,8,8,300);     //B\r\n";
    QTRY_COMPARE(readFile(path), expected);
    QVERIFY(session->waitForTitle("Christmas.txt" + Dash));

    // Opened from the command line and saved again: the same bytes, in a new file.
    session->closeWindow();
    QVERIFY(session->waitForExit(10000));
    const ino_t written = inodeOf(path);
    QVERIFY2(startWith({ "--show", path }), "the Pinelume window did not show");
    QVERIFY2(session->waitForTitle("Christmas.txt" + Dash), "--show opened no show");
    session->key("ctrl+s");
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
    QVERIFY2(session->waitForTitle("Two.txt" + Dash), "--show opened no show");
    session->followWindow();
    QElapsedTimer clock;
    session->key("F5");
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
    QVERIFY2(session->waitForTitle("One.txt" + Dash), "--show opened no show");
    session->key("Insert");
    QVERIFY(session->waitForTitle("One.txt*" + Dash));

    session->closeWindow();
    const QString box = session->waitForWindow("Unsaved show");
    QVERIFY2(!box.isEmpty(), "closing asked nothing");
    session->key("Escape", box);
    QTRY_VERIFY(!session->windowExists("Unsaved show"));
    QVERIFY(session->isRunning());
    QCOMPARE(session->title(), "One.txt*" + Dash);
    QCOMPARE(readFile(path), line);
}

QTEST_MAIN(TestShowEndToEnd)
#include "tst_showe2e.moc"
