// The simulated board itself: its bootloader answers a programmer as soon as the port is
// opened, paced to wall time, and the opening resets the board each time.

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
