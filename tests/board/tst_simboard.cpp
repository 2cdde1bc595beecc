// The simulated board itself: its bootloader answers a programmer as soon as the port is
// opened, paced to wall time, and the opening resets the board each time; its flash is erased
// and written as the chip does it; it can be plugged in again after its cable was pulled.

#include "boardport.h"
#include "simboard.h"

#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// STK500v1, as optiboot speaks it.
constexpr std::uint8_t CrcEop = 0x20;
constexpr std::uint8_t GetSync = 0x30;
constexpr std::uint8_t ReadSign = 0x75;
constexpr std::uint8_t LoadAddress = 0x55;
constexpr std::uint8_t ProgPage = 0x64;
constexpr std::uint8_t InSync = 0x14;
constexpr std::uint8_t Ok = 0x10;

// Sends a command and reads `count` bytes back within a wall-time limit.
Bytes exchange(int fd, const Bytes &command, std::size_t count)
{
    if (write(fd, command.data(), command.size()) != ssize_t(command.size()))
        return {};
    Bytes answer;
    for (int waited = 0; answer.size() < count && waited < 2000; waited += 10) {
        pollfd port { fd, POLLIN, 0 };
        if (poll(&port, 1, 10) <= 0)
            continue;
        std::uint8_t bytes[64];
        const ssize_t read = ::read(fd, bytes, sizeof bytes);
        if (read > 0)
            answer.insert(answer.end(), bytes, bytes + read);
    }
    return answer;
}

} // namespace

class TestSimBoard : public QObject
{
    Q_OBJECT

private slots:
    void bootloaderAnswersAfterOpening()
    {
        SimBoard board;
        board.setPaced(true);
        for (int opening = 1; opening <= 2; ++opening) {
            {
                BoardPort port(board.portName()); // raw, 115,200 baud
                QVERIFY(board.waitForPortOpen(5000));
                const int fd = open(board.portName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
                QVERIFY(fd >= 0);
                QCOMPARE(exchange(fd, { GetSync, CrcEop }, 2), (Bytes { InSync, Ok }));
                QCOMPARE(exchange(fd, { ReadSign, CrcEop }, 5),
                         (Bytes { InSync, 0x1E, 0x95, 0x0F, Ok }));
                close(fd);
                QCOMPARE(board.portResets(), opening);
            }
            QTRY_VERIFY(!board.portOpen());
        }
        QCOMPARE(board.failure(), std::string());
    }

    // optiboot erases the page its address points into, and writes it, for each page it is
    // sent: at an address inside a page, the chip erases that page alone (simavr 1.6 would
    // erase 128 bytes from the address on, into the next page). Each erase and write is logged.
    void flashAsTheChip()
    {
        SimBoard board;
        board.setPaced(true);
        const Bytes next(128, 0x42);
        board.loadFlash(next, 0x2080);
        BoardPort port(board.portName());
        QVERIFY(board.waitForPortOpen(5000));
        const int fd = open(board.portName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QCOMPARE(exchange(fd, { GetSync, CrcEop }, 2), (Bytes { InSync, Ok }));
        // Word address 0x1020, byte 0x2040: half-way into the page at 0x2000.
        QCOMPARE(exchange(fd, { LoadAddress, 0x20, 0x10, CrcEop }, 2), (Bytes { InSync, Ok }));
        Bytes page { ProgPage, 0x00, 0x80, 'F' };
        for (int i = 0; i < 128; ++i)
            page.push_back(std::uint8_t(i));
        page.push_back(CrcEop);
        QCOMPARE(exchange(fd, page, 2), (Bytes { InSync, Ok }));
        close(fd);
        const Bytes flash = board.flash();
        QCOMPARE(Bytes(flash.begin() + 0x2080, flash.begin() + 0x2100), next);
        const std::vector<FlashOperation> operations = board.flashOperations();
        QCOMPARE(operations.size(), std::size_t(2));
        QCOMPARE(operations[0].kind, FlashOperation::Erase);
        QCOMPARE(operations[1].kind, FlashOperation::Write);
        QCOMPARE(operations[0].page, 0x2000u);
        QCOMPARE(operations[1].page, 0x2000u);
        QCOMPARE(operations[1].after, Bytes(flash.begin() + 0x2000, flash.begin() + 0x2080));
    }

    // The paced board keeps to wall time: a second of it takes about a second.
    void pacedKeepsWallTime()
    {
        SimBoard board;
        board.setPaced(true);
        board.powerCycle();
        const std::uint64_t start = board.cycle();
        QElapsedTimer timer;
        timer.start();
        QVERIFY(board.waitForCycle(start + 500 * AvrSimulator::CyclesPerMs, 5000));
        QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));
    }

    // Plugged in again after the cable was pulled, the board has a port again, and opening it
    // resets the board as before.
    void replug()
    {
        SimBoard board;
        board.setPaced(true);
        board.powerCycle();
        board.unplug();
        QTRY_VERIFY(!board.portOpen());
        board.replug();
        const int resets = board.portResets();
        BoardPort port(board.portName());
        QVERIFY(board.waitForPortOpen(5000));
        QCOMPARE(board.portResets(), resets + 1);
        const int fd = open(board.portName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QCOMPARE(exchange(fd, { GetSync, CrcEop }, 2), (Bytes { InSync, Ok }));
        close(fd);
    }

    // The pulled cable: the host's end reports the hang-up.
    void unplug()
    {
        SimBoard board;
        const int fd = open(board.portName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(fd >= 0);
        QVERIFY(board.waitForPortOpen(5000));
        board.unplug();
        pollfd port { fd, POLLIN, 0 };
        QVERIFY(poll(&port, 1, 5000) == 1);
        QVERIFY(port.revents & (POLLHUP | POLLERR));
        close(fd);
    }
};

QTEST_GUILESS_MAIN(TestSimBoard)
#include "tst_simboard.moc"
