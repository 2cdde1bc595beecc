/*
 * Runs a SerialLine against ports that refuse to open, devices that talk by themselves and boards
 * that stay mute, with simulated devices in place of hardware. The first tests open a line, expect
 * a TreeLinkError and compare its reason and text. The others go through onLineTo, which sets up
 * the Device a table row describes, opens a line to it and hands that line to a lambda holding the
 * checks. The rows of the cancel test also carry the call to make, as a Wait, so one body runs
 * several kinds of wait.
 */
#include "model/cancelled.h"
#include "tests/treelink/babblingport.h"
#include "tests/treelink/fakebootloader.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

Q_DECLARE_METATYPE(TreeLinkError::Reason)
using Wait = std::function<void(SerialLine &)>;
Q_DECLARE_METATYPE(Wait)

namespace {

// Where the line under test is: a scripted bootloader, mute or not, or something else.
struct Device {
    // When set, this alone decides the device: onLineTo then never looks at `mute`.
    std::optional<BabblingPort::Kind> babbling;
    bool mute = false;
};

} // namespace

// The macro specializes a Qt template, so it has to stand at global scope, after the unnamed
// namespace that holds Device is closed.
Q_DECLARE_METATYPE(Device)

// The one port of a session: each way opening it fails says so, naming the port; every wait
// on it ends, however the device talks, and a Cancel ends it early.
class TestSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void refusesPorts_data();
    void refusesPorts();
    void namesBareNamesUnderDev();
    void hearsWhatTalksUnasked_data();
    void hearsWhatTalksUnasked();
    void cancelEndsEveryWait_data();
    void cancelEndsEveryWait();

private:
    // Opens a line to `device` and hands it to `use`.
    static void onLineTo(const Device &device, const std::function<void(SerialLine &)> &use);
};

void TestSerialLine::refusesPorts_data()
{
    QTest::addColumn<QString>("portKind");
    QTest::addColumn<TreeLinkError::Reason>("kind");
    QTest::addColumn<QString>("message");

    // PORT in a message is replaced by the row's real path, known only once the test has set its
    // port up. The text is compared as a prefix, so the last row may end at the colon, before a
    // reason that is not checked.
    QTest::newRow("no such device") << "missing" << TreeLinkError::NoSuchPort
                                    << "There is no serial port PORT: is the board plugged in?";
    QTest::newRow("another program holds it")
            << "held" << TreeLinkError::PortBusy
            << "PORT is busy: another program has it open (a serial monitor?)";
    QTest::newRow("a file that is no serial port")
            << "file" << TreeLinkError::NoSuchPort << "Cannot open the serial port PORT: ";
}

void TestSerialLine::refusesPorts()
{
    QFETCH(QString, portKind);
    QFETCH(TreeLinkError::Reason, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    FakeBootloader board;
    // Declared outside the branches so that the first line still has the port open when the second
    // one tries it below.
    std::unique_ptr<SerialLine> holder;
    QString port;
    if (portKind == QLatin1String("missing")) {
        // The folder is new and empty, so this path cannot exist, whatever is plugged into the
        // machine.
        port = folder.filePath(QStringLiteral("ttyACM9"));
    } else if (portKind == QLatin1String("held")) {
        port = board.portName();
        holder = std::make_unique<SerialLine>(port, 115200);
    } else {
        port = folder.filePath(QStringLiteral("plain"));
        QFile file(port);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    try {
        SerialLine line(port, 115200);
        QFAIL("the port opened");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), kind);
        QVERIFY2(QString::fromStdString(error.what())
                         .startsWith(QString(message).replace(QStringLiteral("PORT"), port)),
                 error.what());
    }
}

// A name without a folder is looked up under /dev, and the error tells the full path, not the name
// as given. The message is compared whole here, not as a prefix.
void TestSerialLine::namesBareNamesUnderDev()
{
    try {
        SerialLine line(QStringLiteral("ttyPinelumeNone"), 115200);
        QFAIL("the port opened");
    } catch (const TreeLinkError &error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("There is no serial port /dev/ttyPinelumeNone: is the board "
                                "plugged in?"));
    }
}

// The device is built before the line in both branches, so the line is destroyed first and closes
// while its device still exists. A failed check inside `use` returns from that lambda only, and
// this cleanup follows.
void TestSerialLine::onLineTo(const Device &device, const std::function<void(SerialLine &)> &use)
{
    if (device.babbling) {
        BabblingPort port(*device.babbling);
        SerialLine line(port.portName(), 115200);
        use(line);
        return;
    }
    FakeBootloader board;
    board.mute = device.mute;
    SerialLine line(board.portName(), 115200);
    use(line);
}

void TestSerialLine::hearsWhatTalksUnasked_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<bool>("talks");
    QTest::newRow("a GPS receiver") << Device { BabblingPort::Nmea } << true;
    QTest::newRow("a flood of random bytes") << Device { BabblingPort::Flood } << true;
    QTest::newRow("a false bootloader, asked once") << Device { BabblingPort::InSync } << false;
    QTest::newRow("a bootloader, asked once") << Device {} << false;
}

// A device that answers, even late, is no talker; one that goes on by itself is.
void TestSerialLine::hearsWhatTalksUnasked()
{
    QFETCH(Device, device);
    QFETCH(bool, talks);
    onLineTo(device, [&](SerialLine &line) {
        // Gives the devices that only answer something to answer, so that the rows expecting false
        // show that a reply is not taken for unasked talk.
        line.write(QByteArray("\x30\x20", 2));
        QTest::qWait(5);
        QCOMPARE(line.sendsUnasked(), talks);
        if (talks) {
            try {
                line.throwIfOtherDevice();
                QFAIL("nothing was thrown");
            } catch (const TreeLinkError &error) {
                QCOMPARE(error.reason(), TreeLinkError::OtherDevice);
                QVERIFY2(QString::fromStdString(error.what())
                                 .startsWith("Something else is sending on " + line.portName()
                                             + ": "),
                         error.what());
            }
        }
    });
}

void TestSerialLine::cancelEndsEveryWait_data()
{
    QTest::addColumn<Device>("device");
    QTest::addColumn<Wait>("wait");
    // The 10000 ms given to this wait and the next two is ten times what the test allows, so a
    // wait that ignored the cancel and ran its full time would fail. This device keeps sending;
    // the mute boards below send nothing that could end a read early.
    QTest::newRow("dropping what a GPS receiver sends")
            << Device { BabblingPort::Nmea }
            << Wait([](SerialLine &line) { line.discardInput(20, 10000); });
    QTest::newRow("reading from a mute board")
            << Device { {}, true } << Wait([](SerialLine &line) { line.read(4, 10000); });
    QTest::newRow("waiting for the first byte from a mute board")
            << Device { {}, true } << Wait([](SerialLine &line) { line.readSome(4, 10000); });
    QTest::newRow("listening to a mute board")
            << Device { {}, true } << Wait([](SerialLine &line) { line.sendsUnasked(); });
}

// Cancelled from another thread 100 ms into a wait of seconds, the wait ends at once.
void TestSerialLine::cancelEndsEveryWait()
{
    QFETCH(Device, device);
    QFETCH(Wait, wait);
    onLineTo(device, [&](SerialLine &line) {
        const CancelToken token;
        line.setCancelToken(token);
        // The thread holds its own copy of the token; the test relies on that copy and the line's
        // acting as one.
        std::thread canceller([token] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            token.cancel();
        });
        QElapsedTimer clock;
        clock.start();
        bool cancelled = false;
        try {
            wait(line);
        } catch (const Cancelled &) {
            cancelled = true;
        }
        const qint64 tookMs = clock.elapsed();
        // Joined before the checks, since a failing QVERIFY returns at once and destroying a
        // std::thread that is still joinable ends the whole program. The time was taken before, so
        // the join does not count in it.
        canceller.join();
        QVERIFY(cancelled);
        QVERIFY2(tookMs < 1000, qPrintable(QString::number(tookMs)));
    });
}

QTEST_GUILESS_MAIN(TestSerialLine)
#include "tst_serialline.moc"
