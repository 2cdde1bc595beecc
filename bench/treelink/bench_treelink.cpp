// The tree link on the simulated board at real speed (optiboot in simavr, paced to wall time):
// how long writing the player and a show takes, how soon a live play's first edge follows the
// request, and how the stored show keeps time after a power cycle.
//   tree-link: flash_ms= store_ms= live_first_edge_ms= edges= max_dev_us= drift_us= figures_max=
// flash_ms: open the port (resetting the board) to the player's hello, the player written;
// store_ms: the largest show (figures_max figures of the largest numbers) sent and confirmed;
// live_first_edge_ms: the worst of ten live plays, from the request to the board's first edge;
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
        std::vector<FigureState> largest;
        for (std::size_t i = 0; i < showFiguresMax(); ++i)
            largest.push_back(figureOf(0x7FFFFFFF, { 0, 1, 2, 3, 4, 5, 6, 7 }, 0x7FFFFFFF));
        clock.restart();
        session->storeShow(largest, wiring, NoProgress);
        const qint64 storeMs = clock.elapsed();
        const int figuresMax = session->hello().figureCount;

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

        std::printf("tree-link: flash_ms=%lld store_ms=%lld live_first_edge_ms=%.2f edges=%zu "
                    "max_dev_us=%.2f drift_us=%.2f figures_max=%d\n",
                    static_cast<long long>(flashMs), static_cast<long long>(storeMs), worstLiveMs,
                    timing.edges, std::llabs(timing.maxDeviationCycles) / 16.0,
                    std::llabs(timing.driftCycles) / 16.0, figuresMax);
    } catch (const std::exception &error) {
        fail(error.what());
    }
    return EXIT_SUCCESS;
}
