// The tree on the host's clock, on simulated Unos whose resonators run off (paced to wall time,
// so the host's clock is the machine's own steady clock, and ten minutes take ten minutes):
//   tree-clock: ppm=-3300 live600_max_dev_ms= ppm=2000 live600_max_dev_ms= trim_residual_ppm=
//               pause_hold_ms= seek_first_edge_ms=
// live600_max_dev_ms: a show looped live for 600 s on a board that far off, started 200 ms
// ahead: the edge furthest from its moment on the host's clock, every edge read back on wall
// time (the board's cycles at its rate);
// trim_residual_ppm: the slow board, after its ten minutes, stores a show with the tick's
// period measured, is powered off and on, and plays it alone for a minute: how far its
// milliseconds run off wall time;
// pause_hold_ms: on the fast board, a show paused (stopLive) between two edges, held half a
// second, and resumed from where it stood: the edge furthest from the schedule of the two
// pieces, the hold included (an edge during it fails);
// seek_first_edge_ms: the worst of ten jumps to a position inside a figure that shows one LED
// dark, as a transport seeks while playing (start instant: now): from the call to the edge.
// A simulation that fell half a second behind wall time gives no result (the run fails); how
// far behind it fell goes to stderr.
// PINELUME_TREE_CLOCK_SECONDS shortens the live plays, to try the benchmark out.

#include "firmwarecheck.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "tests/treelink/wallschedule.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "bench_treeclock: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

const TreeWiring Wiring;
const std::vector<FigureState> Show {
    figureOf(2, { 7, 6, 5, NoLed, NoLed, NoLed, NoLed, NoLed }, 23),
    figureOf(1, { 4, 4, 3, NoLed, NoLed, NoLed, NoLed, NoLed }, 57),
    figureOf(3, { 1, 2, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 19),
    figureOf(2, { 0, 2, 4, 6, 1, 3, 5, 7 }, 37),
};

std::vector<std::uint8_t> bytesOf(const HexImage &image)
{
    std::vector<std::uint8_t> bytes(image.end(), 0xFF);
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin() + image.start);
    return bytes;
}

struct Bench {
    std::unique_ptr<SimBoard> board;
    std::unique_ptr<TreeSession> session;
};

Bench connect(double ppm, const HexImage &player)
{
    Bench bench;
    bench.board = std::make_unique<SimBoard>();
    bench.board->setClockError(ppm);
    bench.board->setPaced(true);
    bench.board->loadFlash(bytesOf(player));
    bench.board->powerCycle();
    bench.session = std::make_unique<TreeSession>(QString::fromStdString(bench.board->portName()));
    bench.session->start(player, [](int, int, const QString &) {});
    bench.session->measureClock(2.0);
    return bench;
}

// No result unless the simulation kept to wall time from `before` on.
void checkPace(const SimBoard &board, const SimBoard::Pace &before, const char *what)
{
    const SimBoard::Pace after = board.pace();
    std::fprintf(stderr,
                 "bench_treeclock: %s: the simulation fell %lld us behind wall time at most\n",
                 what, static_cast<long long>(after.maxLag.count()));
    if (after.epoch != before.epoch)
        fail(std::string(what) + ": no result, the simulation fell too far behind wall time");
}

double livePlay(Bench &bench, double seconds)
{
    SimBoard &board = *bench.board;
    board.resetLag();
    const SimBoard::Pace pace = board.pace();
    LiveStart start;
    start.loop = true;
    start.startsAt = WallClock::now() + 200ms;
    const auto until = *start.startsAt
                       + std::chrono::duration_cast<WallClock::duration>(
                               std::chrono::duration<double>(seconds));
    std::array<bool, 8> leds { true, true, true, true, true, true, true, true };
    const std::vector<WallSwitch> expected
            = wallSchedule(Show, { 0, 1, 1, true, *start.startsAt, until }, leds);
    bench.session->playLive(Show, Wiring, start, [&] { return WallClock::now() < until; });
    bench.session->stopLive();
    std::this_thread::sleep_for(50ms);
    checkPace(board, pace, "live play");
    const WallCheck check = checkOnWallTime(board, board.pace(), board.edges(), Wiring, expected,
                                            *start.startsAt - 5ms, until - 30ms);
    if (!check.failure.empty())
        fail("live play: " + check.failure);
    std::fprintf(stderr, "bench_treeclock: %zu edges\n", check.edges);
    return std::abs(check.maxDeviationMs);
}

// The period measured, stored with a show; then a minute of the board alone.
double trimResidual(Bench &bench)
{
    SimBoard &board = *bench.board;
    bench.session->storeShow(Show, Wiring, [](int, int, const QString &) {});
    bench.session.reset();
    constexpr std::int64_t WindowMs = 60000;
    board.setPaced(false);
    const std::uint64_t start = board.powerCycle();
    if (!board.waitForCycle(
                start + std::uint64_t((WindowMs + 100) * board.cyclesPerSecond() / 1000), 300000))
        fail("the board stopped: " + board.failure());
    const std::vector<LedSwitch> switches = scheduleFigureList(Show, WindowMs);
    std::vector<PinEdge> edges;
    for (const PinEdge &edge : board.edges()) {
        bool led = false;
        for (const int pin : Wiring.pins)
            led = led || avrPinOf(pin) == edge.pin;
        if (edge.cycle > start && led)
            edges.push_back(edge);
    }
    edges = withoutLighting(edges, Wiring);
    if (edges.size() < switches.size())
        fail("the stored show played " + std::to_string(edges.size()) + " edges of "
             + std::to_string(switches.size()));
    edges.resize(switches.size());
    const EdgeCheck check = checkEdges(edges, switches, Wiring);
    if (!check.failure.empty())
        fail("stored show: " + check.failure);
    const double wallMs = double(edges.back().cycle - edges.front().cycle) / board.cyclesPerSecond()
                          * 1000;
    const double scheduleMs = double(switches.back().atMs - switches.front().atMs);
    return std::abs((wallMs / scheduleMs - 1) * 1e6);
}

double pauseHold(Bench &bench)
{
    SimBoard &board = *bench.board;
    // Every LED lit first, whatever the loop left.
    LiveStart hold;
    hold.hold = true;
    bench.session->playLive(Show, Wiring, hold);
    std::this_thread::sleep_for(100ms);
    board.resetLag();
    const SimBoard::Pace pace = board.pace();
    std::array<bool, 8> leds { true, true, true, true, true, true, true, true };
    LiveStart first;
    first.startsAt = WallClock::now() + 150ms;
    // The pause between two edges, on a whole millisecond of the list.
    std::array<bool, 8> probe = leds;
    const std::vector<WallSwitch> all
            = wallSchedule(Show, { 0, 1, 1, false, *first.startsAt, *first.startsAt + 10s }, probe);
    WallClock::time_point pause = *first.startsAt + 700ms;
    for (bool moved = true; moved;) {
        moved = false;
        for (const WallSwitch &the : all) {
            if (the.at > pause - 3ms && the.at < pause + 30ms) {
                pause = the.at + 3ms;
                moved = true;
            }
        }
    }
    pause = *first.startsAt + std::chrono::ceil<std::chrono::milliseconds>(pause - *first.startsAt);
    std::vector<WallSwitch> expected
            = wallSchedule(Show, { 0, 1, 1, false, *first.startsAt, pause }, leds);
    bench.session->playLive(Show, Wiring, first, [&] { return WallClock::now() < pause; });
    std::this_thread::sleep_until(pause);
    bench.session->stopLive();
    std::this_thread::sleep_for(500ms);
    LiveStart resume;
    resume.fromMs = std::chrono::round<std::chrono::milliseconds>(pause - *first.startsAt).count();
    resume.startsAt = WallClock::now() + 100ms;
    const std::vector<WallSwitch> after = wallSchedule(
            Show, { resume.fromMs, 1, 1, false, *resume.startsAt, *resume.startsAt + 10s }, leds);
    expected.insert(expected.end(), after.begin(), after.end());
    bench.session->playLive(Show, Wiring, resume);
    std::this_thread::sleep_for(50ms);
    checkPace(board, pace, "pause");
    const WallCheck check = checkOnWallTime(board, board.pace(), board.edges(), Wiring, expected,
                                            *first.startsAt - 5ms, WallClock::now());
    if (!check.failure.empty())
        fail("pause: " + check.failure);
    return std::abs(check.maxDeviationMs);
}

double seekFirstEdge(Bench &bench)
{
    SimBoard &board = *bench.board;
    double worst = 0;
    for (int i = 0; i < 10; ++i) {
        // Every LED lit first; then a jump to 24 ms into the second figure: LED 4 dark.
        LiveStart hold;
        hold.hold = true;
        bench.session->playLive(Show, Wiring, hold);
        std::this_thread::sleep_for(100ms);
        board.resetLag();
        const SimBoard::Pace pace = board.pace();
        LiveStart seek;
        seek.fromMs = 276 + 24;
        const auto asked = WallClock::now();
        seek.startsAt = asked;
        bench.session->playLive(Show, Wiring, seek,
                                [&] { return WallClock::now() < asked + 100ms; });
        bench.session->stopLive();
        std::this_thread::sleep_for(50ms);
        checkPace(board, pace, "seek");
        const SimBoard::Pace now = board.pace();
        double first = -1;
        for (const PinEdge &edge : board.edges()) {
            const auto at = board.wallTimeOf(now, edge.cycle);
            if (at > asked && edge.pin == avrPinOf(Wiring.pins[4])) {
                first = std::chrono::duration<double, std::milli>(at - asked).count();
                break;
            }
        }
        if (first < 0)
            fail("a seek showed no edge");
        worst = std::max(worst, first);
    }
    return worst;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv); // QSerialPort's notifiers need one
    try {
        const double seconds = qEnvironmentVariableIsSet("PINELUME_TREE_CLOCK_SECONDS")
                                       ? qEnvironmentVariableIntValue("PINELUME_TREE_CLOCK_SECONDS")
                                       : 600.0;
        const HexImage player = embeddedPlayer();
        Bench slow = connect(-3300, player);
        const double slowDev = livePlay(slow, seconds);
        const double residual = trimResidual(slow);
        slow = Bench();
        Bench fast = connect(2000, player);
        const double fastDev = livePlay(fast, seconds);
        const double pause = pauseHold(fast);
        const double seek = seekFirstEdge(fast);
        std::printf(
                "tree-clock: ppm=-3300 live600_max_dev_ms=%.3f ppm=2000 live600_max_dev_ms=%.3f "
                "trim_residual_ppm=%.1f pause_hold_ms=%.3f seek_first_edge_ms=%.2f\n",
                slowDev, fastDev, residual, pause, seek);
    } catch (const std::exception &error) {
        fail(error.what());
    }
    return EXIT_SUCCESS;
}
