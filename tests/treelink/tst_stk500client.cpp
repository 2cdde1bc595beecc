/*
 * Drives a Stk500Client through a SerialLine, as a session would: sync first, then the signature,
 * page writes and reads, and leaving. FakeBootloader plays the board, with faults set on it
 * beforehand and its flash open to direct inspection; BabblingPort plays devices that are no
 * bootloader. The failure tests expect a TreeLinkError and compare its reason, and for failed
 * commands its text too.
 */
#include "tests/treelink/babblingport.h"
#include "tests/treelink/fakebootloader.h"
#include "treelink/serialline.h"
#include "treelink/stk500client.h"
#include "treelink/treelinkerror.h"

#include <QElapsedTimer>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(TreeLinkError::Reason)
using Fault = std::function<void(FakeBootloader &)>;
// Lets a table row carry the code that spoils the board, so that one test body serves the
// different faults.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(BabblingPort::Kind)

// The client against a scripted bootloader on a pseudo-terminal, opened by the real
// QSerialPort code.
class TestStk500Client : public QObject
{
    Q_OBJECT

private slots:
    void syncsOnceTheBoardListens();
    void findsNoBootloaderWhereNoneAnswers();
    void syncTryKeepsToItsTime_data();
    void syncTryKeepsToItsTime();
    void aFalseBootloaderHasNoSignature();
    void writesAndReadsPagesAtByteAddresses();
    void leavesProgramming();
    void commandFailures_data();
    void commandFailures();
};

// The board ignores three syncs, so tries 1 to 3 fail, each raising the count, and the fourth
// succeeds with `tries` at 4. The limit of 10 ends the loop if no answer ever comes.
void TestStk500Client::syncsOnceTheBoardListens()
{
    FakeBootloader board;
    board.syncsToIgnore = 3;
    SerialLine line(board.portName(), 115200);
    Stk500Client client(line);
    int tries = 1;
    while (!client.trySync(50) && tries < 10)
        ++tries;
    QCOMPARE(tries, 4);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(client.signature(), (std::array<std::uint8_t, 3> { 0x1E, 0x95, 0x0F }));
    QCOMPARE(client.softwareVersion(), (std::array<std::uint8_t, 2> { 4, 4 }));
}

void TestStk500Client::findsNoBootloaderWhereNoneAnswers()
{
    FakeBootloader board;
    board.mute = true;
    SerialLine line(board.portName(), 115200);
    QVERIFY(!Stk500Client(line).trySync(50));
}

void TestStk500Client::syncTryKeepsToItsTime_data()
{
    QTest::addColumn<BabblingPort::Kind>("kind");
    QTest::newRow("a GPS receiver") << BabblingPort::Nmea;
    QTest::newRow("a flood of random bytes") << BabblingPort::Flood;
}

// However much the device sends, a try of 60 ms ends soon after: it once waited for the line
// to fall quiet, for ever.
void TestStk500Client::syncTryKeepsToItsTime()
{
    QFETCH(BabblingPort::Kind, kind);
    BabblingPort port(kind);
    SerialLine line(port.portName(), 115200);
    Stk500Client client(line);
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        // The result is left unchecked, as only the time matters here. Repeating the try on the
        // same open line also covers input that piled up during earlier ones.
        client.trySync(60);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }
}

// It answers the sync, and everything else, with "in sync, OK": no bootloader says its chip so.
void TestStk500Client::aFalseBootloaderHasNoSignature()
{
    BabblingPort port(BabblingPort::InSync);
    SerialLine line(port.portName(), 115200);
    Stk500Client client(line);
    // The sync has to succeed here: it shows that a sync alone does not prove a bootloader, and
    // that the signature is what tells them apart.
    QVERIFY(client.trySync(200));
    try {
        client.signature();
        QFAIL("a signature came");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), TreeLinkError::OtherDevice);
    }
}

void TestStk500Client::writesAndReadsPagesAtByteAddresses()
{
    FakeBootloader board;
    SerialLine line(board.portName(), 115200);
    Stk500Client client(line);
    QVERIFY(client.trySync(200));
    QByteArray page(128, 0);
    // The values wrap at 256 but do not repeat within the page, so a shifted read shows: byte 0 is
    // 3, while byte 64 is 451 - 256 = 195.
    for (int i = 0; i < page.size(); ++i)
        page[i] = char(i * 7 + 3);
    client.programPage(0x3F80, page);
    QCOMPARE(board.flash().mid(0x3F80, 128), page);
    // The page just below is still erased, so the write did not spill or land 128 bytes too low.
    QCOMPARE(board.flash().mid(0x3F00, 128), QByteArray(128, char(0xFF)));
    QCOMPARE(client.readPage(0x3F80, 128), page);
    // Starts in the middle of the page, 0x3F80 + 64 = 0x3FC0, so the address must be taken in
    // bytes and not rounded down to a page.
    QCOMPARE(client.readPage(0x3FC0, 64), page.mid(64));
}

void TestStk500Client::leavesProgramming()
{
    FakeBootloader board;
    SerialLine line(board.portName(), 115200);
    Stk500Client client(line);
    QVERIFY(client.trySync(200));
    client.leaveProgramming();
    QVERIFY(board.leftProgramming());
}

void TestStk500Client::commandFailures_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<TreeLinkError::Reason>("kind");
    QTest::addColumn<QString>("message");

    // Sync and signature use up the two commands allowed, so the first command of the page write
    // is the one that fails, and the message names it.
    QTest::newRow("the bootloader falls silent")
            << Fault([](FakeBootloader &board) { board.commandsBeforeSilence = 2; })
            << TreeLinkError::NoAnswer << "The bootloader on PORT stopped answering (command 0x55)";
    QTest::newRow("the board is unplugged")
            << Fault([](FakeBootloader &board) { board.commandsBeforeHangUp = 2; })
            << TreeLinkError::BoardGone << "The board on PORT went away in the middle (unplugged?)";
}

// Sync and the signature work, then a page write meets the fault.
void TestStk500Client::commandFailures()
{
    QFETCH(Fault, fault);
    QFETCH(TreeLinkError::Reason, kind);
    QFETCH(QString, message);
    FakeBootloader board;
    // Set before the line opens, so that the count of commands starts with the sync.
    fault(board);
    SerialLine line(board.portName(), 115200);
    Stk500Client client(line);
    QVERIFY(client.trySync(200));
    client.signature();
    try {
        client.programPage(0, QByteArray(128, 'x'));
        QFAIL("the page was written");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), kind);
        const QString told = QString::fromStdString(error.what());
        const QString expected = QString(message).replace(QStringLiteral("PORT"), board.portName());
        // The system's reason follows, where it gave one.
        QVERIFY2(told == expected
                         || (told.startsWith(expected + QStringLiteral(": "))
                             && told.size() > expected.size() + 2),
                 qPrintable(told));
    }
}

QTEST_GUILESS_MAIN(TestStk500Client)
#include "tst_stk500client.moc"
