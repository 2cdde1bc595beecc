#include "board/protocol.h"
#include "firmware/frame.h"
#include "firmware/showslot.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treesession.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Three figures of different shapes, and one that plays nothing, which the tree leaves out.
const std::vector<FigureState> Show {
    figureOf(3, { 0, 1, 2, NoLed, NoLed, NoLed, NoLed, NoLed }, 37),
    figureOf(0, { 4, 4, 4, 4, 4, 4, 4, 4 }, 100),
    figureOf(2, { 7, 6, 5, 4, 3, 2, 1, 0 }, 1),
    figureOf(1, { 3, 3, 5, 9, -1, 6, 6, 6 }, 250),
};
// Not the default wiring: pins on all three ports, lit when low.
const TreeWiring Wiring { { 14, 15, 16, 17, 18, 19, 10, 11 }, false };

std::vector<std::uint8_t> bytesOf(const HexImage &image)
{
    std::vector<std::uint8_t> bytes(image.end(), 0xFF);
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin() + image.start);
    return bytes;
}

// Whether `flash` holds the player: its code below the show slots, and its stamp.
bool holdsPlayer(const std::vector<std::uint8_t> &flash, const HexImage &player)
{
    const std::vector<std::uint8_t> bytes = bytesOf(player);
    const auto stamp = std::ptrdiff_t(TREE_STAMP_ADDRESS);
    return flash.size() >= bytes.size()
           && std::equal(bytes.begin(), bytes.begin() + TREE_SLOT_A, flash.begin())
           && std::equal(bytes.begin() + stamp, bytes.end(), flash.begin() + stamp);
}

} // namespace

// The real session code writes the player and a show to the simulated board (optiboot in
// simavr) over its pseudo-terminal; the board is then reset and its pins timed.
class TestTreeSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void writesThePlayerAndTheShow();
    void leavesTheSamePlayerAlone();
    void avrdudeReadsBackTheSameFlash();
    void playsTheStoredShowAfterAPowerCycle();
    void keepsTheShowOfAnOlderPlayer();

private:
    std::unique_ptr<SimBoard> m_board;
    HexImage m_player;
    std::uint16_t m_showCrc = 0;
};

void TestTreeSession::initTestCase()
{
    m_player = embeddedPlayer();
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
}

void TestTreeSession::writesThePlayerAndTheShow()
{
    TreeSession session(QString::fromStdString(m_board->portName()));
    int playerSteps = 0;
    session.start(m_player, [&](int done, int total, const QString &) {
        QVERIFY(done <= total);
        ++playerSteps;
    });
    QVERIFY(session.wroteThePlayer());
    QVERIFY(playerSteps > 40);
    QCOMPARE(session.hello().playerVersion, TREE_PLAYER_VERSION);
    QVERIFY(!session.hello().showStored);

    int lastDone = 0, lastTotal = -1;
    session.storeShow(Show, Wiring, [&](int done, int total, const QString &) {
        QVERIFY(done > lastDone);
        lastDone = done;
        lastTotal = total;
    });
    QCOMPARE(lastDone, lastTotal);
    const std::vector<std::uint8_t> image = encodeShow(Show, Wiring);
    m_showCrc = treeCrc16(image);
    QVERIFY(session.hello().showStored);
    QCOMPARE(session.hello().showLength, int(image.size()));
    QCOMPARE(session.hello().showCrc, m_showCrc);
    QCOMPARE(session.hello().figureCount, 3);
    QCOMPARE(session.hello().wiring, Wiring);

    // The player, and the show in the first slot, its header first.
    const std::vector<std::uint8_t> flash = m_board->flash();
    QVERIFY(holdsPlayer(flash, m_player));
    // The slot holds the board's tick as measured while connected: nominal, or close to it
    // on this board, whose clock runs true.
    const std::uint32_t period = session.hello().storedTickPeriod;
    QVERIFY2(std::abs(double(period) / TREE_PERIOD_NOMINAL - 1) < 2000e-6,
             qPrintable(QString::number(period)));
    const std::vector<std::uint8_t> slot = showSlotBytes(image, 1, period);
    QCOMPARE(std::vector<std::uint8_t>(flash.begin() + TREE_SLOT_A,
                                       flash.begin() + TREE_SLOT_A + std::ptrdiff_t(slot.size())),
             slot);
    QCOMPARE(session.hello().source, TREE_FROM_SLOT_A);
    QCOMPARE(session.hello().generation, 1u);
}

// Connecting again reads the player's stamp and writes nothing; the show stays.
void TestTreeSession::leavesTheSamePlayerAlone()
{
    const int resets = m_board->portResets();
    TreeSession session(QString::fromStdString(m_board->portName()));
    session.start(m_player, [](int, int, const QString &) { QFAIL("the player was written"); });
    QVERIFY(!session.wroteThePlayer());
    QCOMPARE(m_board->portResets(), resets + 1);
    QVERIFY(session.hello().showStored);
    QCOMPARE(session.hello().showCrc, m_showCrc);
}

// Read back once by another program, Debian's avrdude, through the same bootloader.
void TestTreeSession::avrdudeReadsBackTheSameFlash()
{
    const QString avrdude = QStandardPaths::findExecutable(QStringLiteral("avrdude"));
    if (avrdude.isEmpty())
        QSKIP("avrdude is not installed (make test installs it)");
    QTemporaryDir folder;
    const QString readBack = folder.filePath(QStringLiteral("flash.bin"));
    QProcess process;
    process.start(avrdude, { "-p", "atmega328p", "-c", "arduino", "-b", "115200", "-P",
                             QString::fromStdString(m_board->portName()), "-U",
                             "flash:r:" + readBack + ":r" });
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QFile file(readBack);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray flash = file.readAll();
    QVERIFY(holdsPlayer({ flash.begin(), flash.end() }, m_player));
    // The show's slot too: every byte as the board holds it.
    const std::vector<std::uint8_t> board = m_board->flash();
    QVERIFY(flash.size() > TREE_SLOT_B);
    QCOMPARE(std::vector<std::uint8_t>(flash.begin(), flash.end()),
             std::vector<std::uint8_t>(board.begin(), board.begin() + flash.size()));
}

// From power-up, 61 s of the board's own time against the window's schedule of the list.
void TestTreeSession::playsTheStoredShowAfterAPowerCycle()
{
    constexpr std::int64_t WindowMs = 61000;
    m_board->setPaced(true);
    const std::uint64_t start = m_board->powerCycle();
    m_board->setPaced(false);
    QVERIFY(m_board->waitForCycle(start + WindowMs * AvrSimulator::CyclesPerMs, 120000));

    const std::vector<LedSwitch> switches = scheduleFigureList(Show, WindowMs - 2);
    std::vector<PinEdge> edges = withoutLighting(edgesAfter(m_board->edges(), start), Wiring);
    edges.resize(std::min(edges.size(), switches.size()));
    const EdgeCheck check = checkEdges(edges, switches, Wiring);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
    qInfo("%zu edges, at most %lld cycles off, %lld at the end", check.edges,
          static_cast<long long>(check.maxDeviationCycles),
          static_cast<long long>(check.driftCycles));
    QVERIFY(check.edges > 1000);
    QVERIFY2(std::llabs(check.maxDeviationCycles) <= 20 * 16,
             qPrintable(QString::number(check.maxDeviationCycles)));
    QVERIFY2(check.driftCycles == 0, qPrintable(QString::number(check.driftCycles)));
}

// A board whose player is player 1 (its stamp says so), with the show player 1 kept in
// EEPROM: the new player is written, and plays that show until a show goes into flash.
void TestTreeSession::keepsTheShowOfAnOlderPlayer()
{
    SimBoard board;
    board.setPaced(true);
    std::vector<std::uint8_t> older = bytesOf(m_player);
    older[TREE_STAMP_ADDRESS + 4] = 1; // protocol 1
    older[TREE_STAMP_ADDRESS + 6] = 1; // player 1
    board.loadFlash(older);
    const std::vector<FigureState> oldShow { figureOf(
            2, { 6, 1, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 9) };
    const TreeWiring oldWiring { { 10, 11, 12, 13, 14, 15, 16, 17 }, false };
    const std::vector<std::uint8_t> image = encodeShow(oldShow, oldWiring);
    const std::uint16_t crc = treeCrc16(image);
    std::vector<std::uint8_t> eeprom { std::uint8_t(TREE_EEPROM_MAGIC & 0xFF),
                                       std::uint8_t(TREE_EEPROM_MAGIC >> 8),
                                       TREE_EEPROM_LAYOUT,
                                       0,
                                       std::uint8_t(image.size()),
                                       std::uint8_t(image.size() >> 8),
                                       std::uint8_t(crc),
                                       std::uint8_t(crc >> 8) };
    // Byte by byte: GCC 12 warns falsely about a vector insert here.
    for (const std::uint8_t byte : image)
        eeprom.push_back(byte);
    board.loadEeprom(eeprom);
    board.powerCycle();

    auto session = std::make_unique<TreeSession>(QString::fromStdString(board.portName()));
    session->start(m_player, [](int, int, const QString &) {});
    QVERIFY(session->wroteThePlayer());
    QVERIFY(session->hello().showStored);
    QCOMPARE(session->hello().source, TREE_FROM_EEPROM);
    QCOMPARE(session->hello().showCrc, crc);
    QCOMPARE(session->hello().wiring, oldWiring);
    session.reset();

    board.setPaced(false);
    const std::uint64_t start = board.powerCycle();
    QVERIFY(board.waitForCycle(start + 1000 * AvrSimulator::CyclesPerMs, 60000));
    const std::vector<LedSwitch> switches = scheduleFigureList(oldShow, 900);
    std::vector<PinEdge> edges = withoutLighting(edgesAfter(board.edges(), start), oldWiring);
    QVERIFY(edges.size() >= switches.size());
    edges.resize(switches.size());
    const EdgeCheck check = checkEdges(edges, switches, oldWiring);
    QVERIFY2(check.failure.empty(), check.failure.c_str());

    board.setPaced(true);
    session = std::make_unique<TreeSession>(QString::fromStdString(board.portName()));
    session->start(m_player, [](int, int, const QString &) {});
    QVERIFY(!session->wroteThePlayer());
    session->storeShow(Show, Wiring, [](int, int, const QString &) {});
    QCOMPARE(session->hello().source, TREE_FROM_SLOT_A);
    QCOMPARE(session->hello().showCrc, treeCrc16(encodeShow(Show, Wiring)));
}

QTEST_GUILESS_MAIN(TestTreeSession)
#include "tst_treesession.moc"
