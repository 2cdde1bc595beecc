// What the tree holds and plays, through the real session code on the simulated board at real
// speed: a thousand small figures stored, power-cycled and played to their end edge by edge; a
// thousand figures of the largest records stored; the largest show accepted and one figure
// more refused with its size; a thousand figures played live, streamed while they play; and a
// stop that ends such a list at once.

#include "board/protocol.h"
#include "firmware/frame.h"
#include "firmware/showslot.h"
#include "model/ledtable.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treelink.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <random>

namespace {

constexpr std::uint64_t Ms = AvrSimulator::CyclesPerMs;
// 20 µs at 16 MHz.
constexpr std::int64_t MaxDeviationCycles = 320;
// Live, the board's tick is kept to the computer's clock as it is measured, within a
// millisecond (the board here runs true, so its cycles are wall time).
constexpr std::int64_t LiveMaxDeviationCycles = 1 * Ms;

const auto NoProgress = [](int, int, const QString &) {};

// Small figures that all play: one or two frames of one or two LEDs, 1 to 3 ms.
std::vector<FigureState> smallFigures(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> frames(1, 2), delay(1, 3), leds(1, 2), led(0, 7), slot(0, 7);
    std::vector<FigureState> figures(count);
    for (FigureState &figure : figures) {
        figure.FrameCount = frames(random);
        figure.DelayMs = delay(random);
        figure.BlinkOrder.fill(NoLed);
        for (int n = leds(random); n > 0; --n)
            figure.BlinkOrder[std::size_t(slot(random))] = led(random);
    }
    return figures;
}

FigureState largestFigure()
{
    return figureOf(0x7FFFFFFF, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0x7FFFFFFF);
}

std::int64_t passMsOf(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures) {
        std::int64_t steps = 0;
        for (const std::int32_t slot : figure.BlinkOrder)
            steps += isLedIndex(slot) ? 1 : 0;
        total += std::int64_t(figure.FrameCount) * steps * 2 * figure.DelayMs;
    }
    return total;
}

// One pass of the list from its first edge after `from`: every switch, in order, on time.
EdgeCheck checkOnePass(const std::vector<PinEdge> &all, std::uint64_t from,
                       const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    std::vector<LedSwitch> switches = scheduleFigureList(figures, passMsOf(figures) + 1);
    // The schedule's loop starts the list again at the pass's end: not this pass's.
    std::erase_if(switches, [&](const LedSwitch &the) { return the.atMs >= passMsOf(figures); });
    std::vector<PinEdge> edges = withoutLighting(edgesAfter(all, from), wiring);
    EdgeCheck check;
    if (edges.size() < switches.size()) {
        check.failure = std::to_string(edges.size()) + " edges, the pass has "
                        + std::to_string(switches.size());
        return check;
    }
    edges.resize(switches.size());
    return checkEdges(edges, switches, wiring);
}

QString describe(const EdgeCheck &check)
{
    return QString::fromStdString(check.failure)
           + QString(" (%1 edges, at most %2 cycles off, %3 at the end)")
                     .arg(check.edges)
                     .arg(check.maxDeviationCycles)
                     .arg(check.driftCycles);
}

// What the link's first failed() said.
QString messageOf(const QSignalSpy &failed)
{
    if (failed.isEmpty())
        return {};
    try {
        std::rethrow_exception(failed.first().first().value<std::exception_ptr>());
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class TestTreeCapacity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thousandSmallFiguresPlayToTheirEnd();
    void thousandLargestFigures();
    void largestShowAndOneFigureMore();
    void streamsAThousandFiguresLive();
    void stopEndsALongListAtOnce();

private:
    // Stores the list, and checks that the board says it holds it and that its flash holds
    // the slot as written.
    void storeAndCheck(const std::vector<FigureState> &figures, const TreeWiring &wiring);

    std::unique_ptr<SimBoard> m_board;
    std::unique_ptr<TreeSession> m_session;
};

void TestTreeCapacity::initTestCase()
{
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
    m_session = std::make_unique<TreeSession>(QString::fromStdString(m_board->portName()));
    m_session->start(embeddedPlayer(), NoProgress);
}

void TestTreeCapacity::storeAndCheck(const std::vector<FigureState> &figures,
                                     const TreeWiring &wiring)
{
    m_board->setPaced(true);
    m_session->storeShow(figures, wiring, NoProgress);
    const std::vector<std::uint8_t> image = encodeShow(figures, wiring);
    const TreeHello &hello = m_session->hello();
    QVERIFY(hello.showStored);
    QCOMPARE(hello.figureCount, int(measureShow(figures).figures));
    QCOMPARE(hello.showLength, int(image.size()));
    QCOMPARE(hello.showCrc, treeCrc16(image));
    const std::vector<std::uint8_t> slot
            = showSlotBytes(image, hello.generation, hello.storedTickPeriod);
    const std::vector<std::uint8_t> flash = m_board->flash();
    const auto at = std::ptrdiff_t(showSlotAddress(hello.source));
    QVERIFY(std::equal(slot.begin(), slot.end(), flash.begin() + at));
}

void TestTreeCapacity::thousandSmallFiguresPlayToTheirEnd()
{
    const std::vector<FigureState> figures = smallFigures(1000, 21);
    const TreeWiring wiring { { 19, 18, 17, 16, 15, 14, 13, 12 }, false };
    storeAndCheck(figures, wiring);
    m_board->setPaced(false);
    const std::uint64_t powerUp = m_board->powerCycle();
    QVERIFY(m_board->waitForCycle(powerUp + std::uint64_t(passMsOf(figures) + 200) * Ms, 120000));
    const EdgeCheck check = checkOnePass(m_board->edges(), powerUp, figures, wiring);
    QVERIFY2(check.failure.empty(), qPrintable(describe(check)));
    QVERIFY2(std::llabs(check.maxDeviationCycles) <= MaxDeviationCycles,
             qPrintable(describe(check)));
    QVERIFY2(check.driftCycles == 0, qPrintable(describe(check)));
    qInfo("%zu edges over %lld ms", check.edges, static_cast<long long>(passMsOf(figures)));
}

// Reconnects after the power cycle of the last test.
void TestTreeCapacity::thousandLargestFigures()
{
    m_board->setPaced(true);
    m_session.reset(); // closes the port first
    m_session = std::make_unique<TreeSession>(QString::fromStdString(m_board->portName()));
    m_session->start(embeddedPlayer(), NoProgress);
    std::vector<FigureState> figures(1000, largestFigure());
    // Each a little different, so that a page written twice would show.
    for (std::size_t i = 0; i < figures.size(); ++i)
        figures[i].DelayMs = std::int32_t(0x7FFFFFFF - i);
    storeAndCheck(figures, TreeWiring());
}

void TestTreeCapacity::largestShowAndOneFigureMore()
{
    std::vector<FigureState> figures(showFiguresMax(), largestFigure());
    QVERIFY(figures.size() >= 1000);
    storeAndCheck(figures, TreeWiring());
    const std::uint16_t stored = m_session->hello().showCrc;

    figures.push_back(largestFigure());
    const ShowSize size = measureShow(figures);
    QVERIFY(!size.fits());
    const std::size_t received = m_board->received().size();
    try {
        m_session->storeShow(figures, TreeWiring(), NoProgress);
        QFAIL("the show was sent");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), TreeLinkError::ShowTooLarge);
        QCOMPARE(QString::fromStdString(error.what()),
                 QString("The %1 figures that play take %2 bytes on the tree, which holds %3 (at "
                         "least %4 figures of any numbers).")
                         .arg(size.figures)
                         .arg(size.bytes)
                         .arg(size.capacity)
                         .arg(size.figuresMax));
    }
    QCOMPARE(m_board->received().size(), received);
    QCOMPARE(m_session->hello().showCrc, stored);
}

// At real speed, a thousand figures go in parts while the first ones play; each starts on the
// millisecond its predecessor ends.
void TestTreeCapacity::streamsAThousandFiguresLive()
{
    m_board->setPaced(true);
    std::vector<FigureState> figures = smallFigures(1000, 33);
    // A first figure of 250 ms: on a loaded machine the host may lose more than the first
    // short figures last before its second part; the benchmark times a list of short figures
    // from the start.
    figures.insert(figures.begin(), figureOf(1, { 4, 8, 8, 8, 8, 8, 8, 8 }, 125));
    // The stored show's wiring: a new one would release its pins as the play starts.
    const TreeWiring wiring;
    const std::uint64_t asked = m_board->cycle();
    m_session->playLive(figures, wiring);
    const std::int64_t passMs = passMsOf(figures);
    QVERIFY(m_board->waitForCycle(asked + std::uint64_t(passMs + 500) * Ms, 120000));
    const EdgeCheck check = checkOnePass(m_board->edges(), asked, figures, wiring);
    QVERIFY2(check.failure.empty(), qPrintable(describe(check)));
    QVERIFY2(std::llabs(check.maxDeviationCycles) <= LiveMaxDeviationCycles,
             qPrintable(describe(check)));
    QVERIFY2(std::llabs(check.driftCycles) <= LiveMaxDeviationCycles, qPrintable(describe(check)));
    // Played once: its end holds.
    QCOMPARE(edgesAfter(m_board->edges(), check.firstEdgeCycle + std::uint64_t(passMs) * Ms).size(),
             std::size_t(0));
    qInfo("%zu edges over %lld ms, at most %lld cycles off", check.edges,
          static_cast<long long>(passMs), static_cast<long long>(check.maxDeviationCycles));
}

// The window's link: a stop while a long list is still being sent ends it at once, and the
// link goes on working.
void TestTreeCapacity::stopEndsALongListAtOnce()
{
    m_session.reset();
    m_board->setPaced(true);
    TreeLink link;
    QSignalSpy connected(&link, &TreeLink::connected);
    QSignalSpy failed(&link, &TreeLink::failed);
    link.connectTo(QString::fromStdString(m_board->portName()));
    QTRY_VERIFY_WITH_TIMEOUT(connected.count() == 1 || failed.count() > 0, 30000);
    QCOMPARE(failed.count(), 0);

    std::vector<FigureState> figures = smallFigures(1000, 5);
    figures.insert(figures.begin(), figureOf(1, { 4, 8, 8, 8, 8, 8, 8, 8 }, 125)); // as above
    link.playLive(figures, TreeWiring());
    QVERIFY(m_board->waitForCycle(m_board->cycle() + 500 * Ms, 10000));
    link.stopLive();
    QTest::qWait(300); // the stop on its way

    const std::uint64_t stopped = m_board->cycle();
    QVERIFY(m_board->waitForCycle(stopped + 500 * Ms, 10000));
    QCOMPARE(edgesAfter(m_board->edges(), stopped).size(), std::size_t(0));
    QVERIFY2(failed.isEmpty(), qPrintable(messageOf(failed)));

    // Another list plays.
    const std::vector<FigureState> next { figureOf(2, { 3, 5, 8, 8, 8, 8, 8, 8 }, 20) };
    const std::uint64_t asked = m_board->cycle();
    link.playLive(next, TreeWiring());
    QVERIFY(m_board->waitForCycle(asked + 300 * Ms, 10000));
    QTRY_VERIFY(!edgesAfter(m_board->edges(), asked).empty());
    const EdgeCheck check = checkOnePass(m_board->edges(), asked, next, TreeWiring());
    QVERIFY2(check.failure.empty(), qPrintable(describe(check)));
    QVERIFY2(failed.isEmpty(), qPrintable(messageOf(failed)));
}

QTEST_GUILESS_MAIN(TestTreeCapacity)
#include "tst_treecapacity.moc"
