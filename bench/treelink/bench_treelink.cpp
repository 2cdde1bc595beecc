// The tree link on the simulated board at real speed (optiboot in simavr, paced to wall time,
// each flash page taking as long to erase and write as on the chip): how long writing the
// player and storing shows takes, how soon a live play's first edge follows the request, how
// a long live list keeps time while it streams, how the stored show keeps time after a power
// cycle, how soon a port where something else talks is refused, and how long the link ever
// holds up the GUI thread.
//   tree-link: flash_ms= store_ms= store1000_ms= live_first_edge_ms= live1000_max_dev_us=
//              edges= max_dev_us= drift_us= figures_max= babble_refused_ms= gui_max_block_ms=
//              gui_max_gap_ms= gui_idle_max_block_ms=
// flash_ms: open the port (resetting the board) to the player's hello, the player written;
// store_ms: the largest show (figures_max figures of the largest numbers) stored and confirmed;
// store1000_ms: the same for 1,000 short figures of every shape (as tests/treelink stores them);
// live_first_edge_ms: the worst of ten live plays, from the request to the board's first edge;
// live1000_max_dev_us: 1,000 short figures played live, streamed while they play: the edge
// furthest from its moment;
// edges, max_dev_us, drift_us: 60 s of a stored show after a power cycle against the schedule;
// babble_refused_ms: the slowest refusal, from Connect to the error, of a GPS receiver's NMEA,
// a random flood and a false bootloader that answers every byte "in sync";
// gui_max_block_ms: the longest a 1 ms timer of the GUI thread came late while a window's link
// connects (writing the player), writes, disconnects in the middle of a write, is destroyed in
// the middle of one, and connects to the babbling ports and is cancelled, leaving out the
// time the thread waited for a CPU (the kernel's run-queue wait, /proc/thread-self/schedstat):
// on a loaded machine the scheduler alone holds a thread up for a hundred milliseconds, which
// gui_max_gap_ms, the same without leaving anything out, includes;
// gui_idle_max_block_ms: gui_max_block_ms of an idle event loop, as long: the measure's floor.

#include "board/protocol.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/babblingport.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treelink.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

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

// How late a 1 ms timer of this thread comes at worst: the longest the event loop was held
// up, in all, and leaving out the time the thread was ready but waited for a CPU.
class StallMeter
{
public:
    StallMeter()
        : m_schedstat(::open("/proc/thread-self/schedstat", O_RDONLY))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 waited = runQueueWaitNs();
            const qint64 late = now - m_lastNs - 1000000;
            m_worstGapNs = std::max(m_worstGapNs, late);
            m_worstBlockNs = std::max(m_worstBlockNs, late - (waited - m_lastWaitedNs));
            m_lastNs = now;
            m_lastWaitedNs = waited;
        });
        m_clock.start();
        m_lastWaitedNs = runQueueWaitNs();
        m_timer.start(1);
    }
    ~StallMeter()
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }
    StallMeter(const StallMeter &) = delete;
    StallMeter &operator=(const StallMeter &) = delete;

    double worstBlockMs() const { return m_worstBlockNs / 1e6; }
    double worstGapMs() const { return m_worstGapNs / 1e6; }

private:
    // The second of the three numbers: nanoseconds spent waiting on a run queue.
    qint64 runQueueWaitNs() const
    {
        char text[96] = {};
        if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
            return 0;
        unsigned long long running = 0, waiting = 0;
        if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2)
            return 0;
        return static_cast<qint64>(waiting);
    }

    int m_schedstat;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_lastWaitedNs = 0;
    qint64 m_worstGapNs = 0;
    qint64 m_worstBlockNs = 0;
};

// Runs the event loop until `signal` of `sender` comes, `timeoutMs` at most; false without it.
template<typename Signal> bool waitFor(const TreeLink *sender, Signal signal, int timeoutMs)
{
    QEventLoop loop;
    bool came = false;
    const QMetaObject::Connection connection = QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return came;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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

        // The window's link, with the GUI thread's event loop running throughout.
        session.reset();
        const QString port = QString::fromStdString(board.portName());
        QElapsedTimer linkPhase;
        linkPhase.start();
        auto stalls = std::make_unique<StallMeter>();
        auto link = std::make_unique<TreeLink>();
        QObject::connect(link.get(), &TreeLink::failed, [](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &what) {
                fail(std::string("the link failed: ") + what.what());
            }
        });
        // Without its stamp the player is written again.
        board.loadFlash(std::vector<std::uint8_t>(TREE_STAMP_SIZE, 0xFF), TREE_STAMP_ADDRESS);
        link->connectTo(port);
        if (!waitFor(link.get(), &TreeLink::connected, 30000))
            fail("the link did not connect");
        link->storeShow(largest, wiring);
        if (!waitFor(link.get(), &TreeLink::showStored, 30000))
            fail("the link did not store the show");
        link->storeShow(largest, wiring);
        runEventsFor(100);
        link->disconnectFromTree();
        if (!waitFor(link.get(), &TreeLink::disconnected, 30000))
            fail("the link did not disconnect");
        link->connectTo(port);
        if (!waitFor(link.get(), &TreeLink::connected, 30000))
            fail("the link did not connect again");
        link->storeShow(largest, wiring);
        runEventsFor(100);
        link.reset(); // as the window closes
        runEventsFor(200);

        qint64 babbleRefusedMs = 0;
        for (const BabblingPort::Kind kind :
             { BabblingPort::Nmea, BabblingPort::Flood, BabblingPort::InSync }) {
            BabblingPort babbling(kind);
            TreeLink babblingLink;
            QElapsedTimer refusal;
            refusal.start();
            babblingLink.connectTo(babbling.portName());
            if (!waitFor(&babblingLink, &TreeLink::failed, 30000))
                fail("a port where something else talks was not refused");
            babbleRefusedMs = std::max(babbleRefusedMs, refusal.elapsed());
            babblingLink.connectTo(babbling.portName());
            runEventsFor(300);
            babblingLink.cancel();
            if (!waitFor(&babblingLink, &TreeLink::cancelled, 30000))
                fail("a connect was not cancelled");
        }
        const double guiMaxBlockMs = stalls->worstBlockMs();
        const double guiMaxGapMs = stalls->worstGapMs();
        if (!TreeLink::waitForClosedSessions(10000))
            fail("a session did not close");
        stalls = std::make_unique<StallMeter>();
        runEventsFor(static_cast<int>(linkPhase.elapsed()));
        const double guiIdleMaxBlockMs = stalls->worstBlockMs();
        stalls.reset();

        // A stored show of typical figures, 60 s from a power cycle.
        const std::vector<FigureState> show {
            figureOf(3, { 3, 5, 7, NoLed, NoLed, NoLed, NoLed, NoLed }, 200),
            figureOf(2, { 7, 6, 5, 4, 3, 2, 1, 0 }, 1),
            figureOf(5, { 0, 2, 4, 6, 1, 3, 5, 7 }, 37),
        };
        session = std::make_unique<TreeSession>(QString::fromStdString(board.portName()));
        session->start(player, NoProgress);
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
                    "drift_us=%.2f figures_max=%d babble_refused_ms=%lld gui_max_block_ms=%.1f "
                    "gui_max_gap_ms=%.1f gui_idle_max_block_ms=%.1f\n",
                    static_cast<long long>(flashMs), static_cast<long long>(storeMs),
                    static_cast<long long>(store1000Ms), worstLiveMs,
                    std::llabs(streamCheck.maxDeviationCycles) / 16.0, timing.edges,
                    std::llabs(timing.maxDeviationCycles) / 16.0,
                    std::llabs(timing.driftCycles) / 16.0, figuresMax,
                    static_cast<long long>(babbleRefusedMs), guiMaxBlockMs, guiMaxGapMs,
                    guiIdleMaxBlockMs);
    } catch (const std::exception &error) {
        fail(error.what());
    }
    return EXIT_SUCCESS;
}
