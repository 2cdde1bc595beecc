// The tree link on the simulated board at real speed (optiboot in simavr, paced to wall time,
// each flash page taking as long to erase and write as on the chip): how long writing the
// player and storing shows takes, how soon a live play's first edge follows the request, how
// a long live list keeps time while it streams, and how the stored show keeps time after a
// power cycle.
//   tree-link: flash_ms= store_ms= store1000_ms= live_first_edge_ms= live1000_max_dev_us=
//              edges= max_dev_us= drift_us= figures_max=
// flash_ms: open the port (resetting the board) to the player's hello, the player written;
// store_ms: the largest show (figures_max figures of the largest numbers) stored and confirmed;
// store1000_ms: the same for 1,000 short figures of every shape (as tests/treelink stores them);
// live_first_edge_ms: the worst of ten live plays, from the request to the board's first edge;
// live1000_max_dev_us: 1,000 short figures played live, streamed while they play: the edge
// furthest from its moment;
// edges, max_dev_us, drift_us: 60 s of a stored show after a power cycle against the schedule.

#include "board/protocol.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treesession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_treelink: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

const auto NoProgress = [](int, int, const QString &) {};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv); // QSerialPort's notifiers need one
    try {
        SimBoard board;
        board.setPaced(true);
        board.setChipProgrammingTime(true);
        board.powerCycle();
        const HexImage player = embeddedPlayer();
        const TreeWiring wiring;

        QElapsedTimer clock;
        clock.start();
        auto session = std::make_unique<TreeSession>(QString::fromStdString(board.portName()));
        session->start(player, NoProgress);
        const qint64 flashMs = clock.elapsed();
        if (!session->wroteThePlayer())
            fail("the player was not written");

        // The most figures of the largest numbers that one show holds.
        const FigureState large = figureOf(0x7FFFFFFF, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0x7FFFFFFF);
        const std::vector<FigureState> largest(showFiguresMax(), large);
        clock.restart();
        session->storeShow(largest, wiring, NoProgress);
        const qint64 storeMs = clock.elapsed();
        const int figuresMax = session->hello().figureCount;
        // A thousand short figures of every shape, as the tests store and play them.
        std::vector<FigureState> thousand;
        std::mt19937 shapes(21);
        std::uniform_int_distribution<int> count(1, 2), few(1, 3), anyLed(0, 7), anySlot(0, 7);
        for (int i = 0; i < 1000; ++i) {
            FigureState figure = figureOf(count(shapes), { 8, 8, 8, 8, 8, 8, 8, 8 }, few(shapes));
            for (int n = count(shapes); n > 0; --n)
                figure.BlinkOrder[std::size_t(anySlot(shapes))] = anyLed(shapes);
            thousand.push_back(figure);
        }
        clock.restart();
        session->storeShow(thousand, wiring, NoProgress);
        const qint64 store1000Ms = clock.elapsed();
        if (session->hello().figureCount != 1000)
            fail("the board does not hold the 1,000 figures");

        // Live plays: from the request to the first edge on the board's clock.
        const FigureState live = figureOf(1, { 0, 1, 2, 3, 4, 5, 6, 7 }, 5);
        double worstLiveMs = 0;
        for (int i = 0; i < 10; ++i) {
            board.waitForCycle(board.cycle() + 20 * AvrSimulator::CyclesPerMs, 1000);
            const std::uint64_t requested = board.cycle();
            session->playLive({ live }, wiring);
            board.waitForCycle(requested + 200 * AvrSimulator::CyclesPerMs, 5000);
            const std::vector<PinEdge> edges
                    = withoutLighting(edgesAfter(board.edges(), requested), wiring);
            const EdgeCheck check = checkEdges(edges, scheduleFigureList({ live }, 80), wiring);
            if (!check.failure.empty())
                fail("live play: " + check.failure);
            worstLiveMs = std::max(worstLiveMs, double(check.firstEdgeCycle - requested)
                                                        / AvrSimulator::CyclesPerMs);
        }

        // A thousand short figures streamed while they play.
        std::vector<FigureState> stream;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> frames(1, 2), delay(1, 3), slot(0, 7), led(0, 7);
        for (int i = 0; i < 1000; ++i) {
            FigureState figure
                    = figureOf(frames(random), { 8, 8, 8, 8, 8, 8, 8, 8 }, delay(random));
            figure.BlinkOrder[std::size_t(slot(random))] = led(random);
            stream.push_back(figure);
        }
        board.waitForCycle(board.cycle() + 20 * AvrSimulator::CyclesPerMs, 1000);
        const std::uint64_t streamed = board.cycle();
        session->playLive(stream, wiring);
        std::int64_t streamMs = 0;
        for (const FigureState &figure : stream)
            streamMs += std::int64_t(figure.FrameCount) * 2 * figure.DelayMs;
        board.waitForCycle(streamed + std::uint64_t(streamMs + 500) * AvrSimulator::CyclesPerMs,
                           120000);
        std::vector<LedSwitch> streamSwitches = scheduleFigureList(stream, streamMs + 1);
        std::erase_if(streamSwitches, [&](const LedSwitch &the) { return the.atMs >= streamMs; });
        std::vector<PinEdge> streamEdges
                = withoutLighting(edgesAfter(board.edges(), streamed), wiring);
        if (streamEdges.size() < streamSwitches.size())
            fail("live list: " + std::to_string(streamEdges.size()) + " edges of "
                 + std::to_string(streamSwitches.size()));
        streamEdges.resize(streamSwitches.size());
        const EdgeCheck streamCheck = checkEdges(streamEdges, streamSwitches, wiring);
        if (!streamCheck.failure.empty())
            fail("live list: " + streamCheck.failure);

        // A stored show of typical figures, 60 s from a power cycle.
        const std::vector<FigureState> show {
            figureOf(3, { 3, 5, 7, NoLed, NoLed, NoLed, NoLed, NoLed }, 200),
            figureOf(2, { 7, 6, 5, 4, 3, 2, 1, 0 }, 1),
            figureOf(5, { 0, 2, 4, 6, 1, 3, 5, 7 }, 37),
        };
        session->storeShow(show, wiring, NoProgress);
        session.reset();
        constexpr std::int64_t WindowMs = 60000;
        const std::uint64_t start = board.powerCycle();
        board.setPaced(false);
        if (!board.waitForCycle(start + (WindowMs + 2) * AvrSimulator::CyclesPerMs, 300000))
            fail("the board stopped: " + board.failure());
        const std::vector<LedSwitch> switches = scheduleFigureList(show, WindowMs);
        std::vector<PinEdge> edges = withoutLighting(edgesAfter(board.edges(), start), wiring);
        edges.resize(std::min(edges.size(), switches.size()));
        const EdgeCheck timing = checkEdges(edges, switches, wiring);
        if (!timing.failure.empty())
            fail("stored show: " + timing.failure);

        std::printf("tree-link: flash_ms=%lld store_ms=%lld store1000_ms=%lld "
                    "live_first_edge_ms=%.2f live1000_max_dev_us=%.2f edges=%zu max_dev_us=%.2f "
                    "drift_us=%.2f figures_max=%d\n",
                    static_cast<long long>(flashMs), static_cast<long long>(storeMs),
                    static_cast<long long>(store1000Ms), worstLiveMs,
                    std::llabs(streamCheck.maxDeviationCycles) / 16.0, timing.edges,
                    std::llabs(timing.maxDeviationCycles) / 16.0,
                    std::llabs(timing.driftCycles) / 16.0, figuresMax);
    } catch (const std::exception &error) {
        fail(error.what());
    }
    return EXIT_SUCCESS;
}
