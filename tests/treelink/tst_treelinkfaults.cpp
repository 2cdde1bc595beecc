/*
 * Drives a whole show write against one simulated Uno while a single fault is in force, either on
 * the serial line or in the board's speed, and checks which error the session throws. The board
 * and the record of its last confirmed show are shared by the tests, so a first good write must
 * come before the fault rows. Each row sends the show the board does not hold, then reconnects
 * directly, compares the stored CRC with the old show's and writes the new one, which sets up the
 * next row. A last test checks that an oversized list is refused without a byte sent.
 */
#include "board/protocol.h"
#include "firmware/frame.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/faultyline.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QTest>

#include <functional>
#include <memory>

// Lets the type travel through a QTest column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TreeLinkError::Reason)

namespace {

// Two shows, each longer than one chunk, so that a fault can strike in the middle.
std::vector<FigureState> showOf(int figures, std::int32_t delayMs)
{
    std::vector<FigureState> show;
    // Every figure differs from its neighbours: for i = 9 and a delay of 20 ms this gives
    // figureOf(5, { 1, 4, 5, 1, 0, 2, 7, 6 }, 29).
    for (int i = 0; i < figures; ++i)
        show.push_back(figureOf(1 + i % 5, { i % 8, (i + 3) % 8, 5, 1, 0, 2, 7, 6 }, delayMs + i));
    return show;
}
const std::vector<FigureState> ShowA = showOf(40, 20);
const std::vector<FigureState> ShowB = showOf(50, 300);
const TreeWiring Wiring;

// Encodes on the host with the same wiring that storeShow gets; with another wiring the result
// could not be compared with the board's showCrc.
std::uint16_t crcOf(const std::vector<FigureState> &show)
{
    return treeCrc16(encodeShow(show, Wiring));
}

enum Where { Direct, ThroughFaultyLine };
struct FaultCase {
    Where where;
    FaultyLine::Fault fault;
    std::uint8_t frameType;
    int frameNumber;
    int byteInFrame;
    // Holds for the faulty session only; faults() takes it back before it reconnects.
    bool wrongSpeed;
    bool staleStamp; // the player is written again, so the fault meets the bootloader
};

} // namespace

Q_DECLARE_METATYPE(FaultCase)

// Each fault gives its message; the board then keeps its old show (or a verified new one),
// never a broken one, and the next write succeeds.
class TestTreeLinkFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void faults_data();
    void faults();
    void refusesAListTooLargeBeforeSendingAnything();

private:
    // Writes `show` directly and checks that the board confirmed it.
    void writeDirectly(const std::vector<FigureState> &show);

    std::unique_ptr<SimBoard> m_board;
    HexImage m_player;
    // What the board last confirmed. It changes only in writeDirectly, after the CRC matched,
    // since QCOMPARE leaves that function on a mismatch.
    std::vector<FigureState> m_stored;
};

void TestTreeLinkFaults::initTestCase()
{
    m_player = embeddedPlayer();
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
    writeDirectly(ShowA);
}

void TestTreeLinkFaults::writeDirectly(const std::vector<FigureState> &show)
{
    TreeSession session(QString::fromStdString(m_board->portName()));
    session.start(m_player, [](int, int, const QString &) {});
    session.storeShow(show, Wiring, [](int, int, const QString &) {});
    QCOMPARE(session.hello().showCrc, crcOf(show));
    m_stored = show;
}

void TestTreeLinkFaults::faults_data()
{
    QTest::addColumn<FaultCase>("fault");
    QTest::addColumn<TreeLinkError::Reason>("kind");
    QTest::addColumn<QString>("message");

    // The show goes through the bootloader: the fault strikes a page of it (frame type 0).
    QTest::newRow("a flipped byte in the show")
            << FaultCase { ThroughFaultyLine, FaultyLine::FlipByte, 0, 1, 40, false, false }
            << TreeLinkError::VerificationFailed
            << "Verification failed on PORT: the show read back differs at flash address 0x";
    QTest::newRow("a dropped byte in the show")
            << FaultCase { ThroughFaultyLine, FaultyLine::DropByte, 0, 0, 100, false, false }
            << TreeLinkError::NoAnswer << "The bootloader on PORT stopped answering (command 0x64)";
    QTest::newRow("the line closed in the middle of the show")
            << FaultCase { ThroughFaultyLine, FaultyLine::HangUp, 0, 1, 120, false, false }
            << TreeLinkError::BoardGone << "The board on PORT went away in the middle (unplugged?)";
    // start() runs before storeShow(), so with the stamp erased the early page frames carry the
    // player and not the show.
    QTest::newRow("a flipped byte in the player")
            << FaultCase { ThroughFaultyLine, FaultyLine::FlipByte, 0, 12, 77, false, true }
            << TreeLinkError::VerificationFailed
            << "Verification failed on PORT: the player read back differs at flash address 0x";
    QTest::newRow("the line closed in the middle of the player")
            << FaultCase { ThroughFaultyLine, FaultyLine::HangUp, 0, 20, 50, false, true }
            << TreeLinkError::BoardGone << "The board on PORT went away in the middle (unplugged?)";
    QTest::newRow("a board that never answers")
            << FaultCase { ThroughFaultyLine, FaultyLine::Mute, 0, 0, 0, false, false }
            << TreeLinkError::NoAnswer
            << "No answer from the board on PORT: wrong port, not an Arduino Uno or Nano, or a "
               "bootloader at another speed";
    // With Direct no FaultyLine is built, so Mute and the zeros after it go unread; wrongSpeed
    // alone makes the fault.
    QTest::newRow("the wrong speed")
            << FaultCase { Direct, FaultyLine::Mute, 0, 0, 0, true, false }
            << TreeLinkError::NoAnswer
            << "The board on PORT answers, but garbled: its bootloader runs at another speed, "
               "or it is not an Arduino Uno or Nano";
}

void TestTreeLinkFaults::faults()
{
    QFETCH(FaultCase, fault);
    QFETCH(TreeLinkError::Reason, kind);
    QFETCH(QString, message);
    const std::vector<FigureState> old = m_stored;
    // The shows alternate: with ShowA stored the row sends ShowB and ends by storing it, so the
    // next row sends ShowA. The CRC read afterwards can therefore tell a kept show from a new one.
    const std::vector<FigureState> next = old == ShowA ? ShowB : ShowA;
    if (fault.staleStamp)
        m_board->loadFlash(std::vector<std::uint8_t>(TREE_STAMP_SIZE, 0xFF), TREE_STAMP_ADDRESS);

    // Declared outside the try block so that it outlives the session using its port and can still
    // be asked whether it struck.
    std::unique_ptr<FaultyLine> line;
    QString port = QString::fromStdString(m_board->portName());
    if (fault.where == ThroughFaultyLine) {
        line = std::make_unique<FaultyLine>(m_board->portName(), fault.fault, fault.frameType,
                                            fault.frameNumber, fault.byteInFrame);
        port = line->portName();
    }
    m_board->setWrongSpeed(fault.wrongSpeed);
    try {
        // Both calls belong in the try block: a fault may surface while connecting or writing the
        // player, or only once the show is sent.
        TreeSession session(port);
        session.start(m_player, [](int, int, const QString &) {});
        session.storeShow(next, Wiring, [](int, int, const QString &) {});
        QFAIL("the show was stored");
    } catch (const TreeLinkError &error) {
        const QString said = QString::fromStdString(error.what());
        QVERIFY2(error.reason() == kind, qPrintable(said));
        // Only the start is compared, because some rows stop before a varying tail such as the
        // flash address. PORT becomes the port the session opened, which is the line's own when
        // there is one.
        QVERIFY2(said.startsWith(QString(message).replace(QStringLiteral("PORT"), port)),
                 qPrintable(said));
    }
    // Without this a row could pass on an error that its fault did not cause.
    if (line)
        QVERIFY(line->struck() || fault.fault == FaultyLine::Mute);
    // The line goes, and the speed is set right, before a direct session opens the board's own
    // port.
    line.reset();
    m_board->setWrongSpeed(false);

    // The old show stays; a broken player never runs: the next connect finds it unfinished
    // and writes it again.
    {
        TreeSession session(QString::fromStdString(m_board->portName()));
        session.start(m_player, [](int, int, const QString &) {});
        QVERIFY(session.hello().showStored);
        QCOMPARE(session.hello().showCrc, crcOf(old));
    }
    writeDirectly(next);
}

// One figure of the largest numbers more than the tree holds: refused by the codec with both
// sizes, before anything is sent.
void TestTreeLinkFaults::refusesAListTooLargeBeforeSendingAnything()
{
    const std::size_t received = m_board->received().size();
    // 0x7FFFFFFF is the largest 32-bit signed value. The list comes to 1022 figures and 12275
    // bytes, 7 more than the 12268 that fit.
    const std::vector<FigureState> huge(
            showFiguresMax() + 1, figureOf(0x7FFFFFFF, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0x7FFFFFFF));
    TreeSession session(QString::fromStdString(m_board->portName()));
    session.start(m_player, [](int, int, const QString &) {});
    // Counted after start(), which sends bytes of its own; only what storeShow() adds matters.
    const std::size_t afterStart = m_board->received().size();
    try {
        session.storeShow(huge, Wiring, [](int, int, const QString &) {});
        QFAIL("the list was sent");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), TreeLinkError::ShowTooLarge);
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("The 1022 figures that play take 12275 bytes on the tree, which "
                                "holds 12268 (at least 1021 figures of any numbers)."));
    }
    // Gives bytes still on their way time to reach the board before the count is read again.
    QTest::qWait(50);
    QCOMPARE(m_board->received().size(), afterStart);
    // Shows that the counter does move with traffic, so the equal counts above mean something.
    QVERIFY(afterStart > received);
}

QTEST_GUILESS_MAIN(TestTreeLinkFaults)
#include "tst_treelinkfaults.moc"
