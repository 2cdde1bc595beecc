// The tree keeps the host's time: live plays on simulated Unos whose resonators run off by
// thousands of ppm, each LED edge read back on wall time against the picture's schedule (a
// figure, a show, a pause and its resume, slow and fast rates, a start inside a figure, a loop
// over the list's end); the period measured while connected, stored with a show, keeping the
// board alone to the host's rate after a power cycle; and a board far off 16 MHz refused.
//
// The boards keep to wall time, so a loaded machine can make a simulation fall behind: such a
// run is no result, and skipped with how far behind it fell.

#include "board/protocol.h"
#include "firmwarecheck.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "tests/treelink/wallschedule.h"
#include "treelink/boardclock.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QTest>

#include <map>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

// How far an edge may come from its moment on the host's clock.
constexpr double MaxDeviationMs = 1.0;
// A simulation that fell further behind wall time than this did not keep time. Behind by
// less, it races to catch up: an edge still falls on its cycle, and the cycle on its wall
// time; only the board's replies reach the host late, and the host's measure drops those
// readings as it drops a stalled USB line's.
constexpr auto MaxLag = 50ms;
// Before the first play the board's clock is measured for this long.
constexpr double MeasureSeconds = 2.0;

const TreeWiring Wiring;

const std::vector<FigureState> OneFigure { figureOf(3, { 0, 1, 2, 3, NoLed, NoLed, NoLed, NoLed },
                                                    41) };
// Three figures of different shapes, and one that plays nothing, which the tree leaves out.
const std::vector<FigureState> Show {
    figureOf(2, { 7, 6, 5, NoLed, NoLed, NoLed, NoLed, NoLed }, 23),
    figureOf(0, { 1, 1, 1, 1, 1, 1, 1, 1 }, 100),
    figureOf(1, { 4, 4, 3, NoLed, NoLed, NoLed, NoLed, NoLed }, 57),
    figureOf(3, { 1, 2, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 19),
};
const std::vector<FigureState> Quick { figureOf(3, { 0, 1, 2, NoLed, NoLed, NoLed, NoLed, NoLed },
                                                5) };
const std::vector<FigureState> Short { figureOf(
        2, { 5, 6, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 31) };

enum class Play { Figure, Show, PauseResume, Eighth, Fourfold, InsideFigure, LoopOverEnd };

std::vector<std::uint8_t> bytesOf(const HexImage &image)
{
    std::vector<std::uint8_t> bytes(image.end(), 0xFF);
    std::copy(image.bytes.begin(), image.bytes.end(), bytes.begin() + image.start);
    return bytes;
}

// An instant at or after `near` with no switch within 30 ms after it: a stop reaches the
// board when the host has sent what it was sending, a few milliseconds later.
WallClock::time_point quietAfter(const std::vector<WallSwitch> &switches,
                                 WallClock::time_point near)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (const WallSwitch &the : switches) {
            if (the.at > near - 3ms && the.at < near + 30ms) {
                near = the.at + 3ms;
                moved = true;
            }
        }
    }
    return near;
}

LiveStart live(std::int64_t fromMs, int numerator = 1, int denominator = 1, bool loop = false,
               bool hold = false)
{
    LiveStart start;
    start.fromMs = fromMs;
    start.rateNumerator = numerator;
    start.rateDenominator = denominator;
    start.loop = loop;
    start.hold = hold;
    return start;
}

WallClock::time_point wholeMsAfter(WallClock::time_point start, WallClock::time_point near)
{
    return start + std::chrono::ceil<std::chrono::milliseconds>(near - start);
}

} // namespace

Q_DECLARE_METATYPE(Play)

class TestTreeClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void liveFollowsTheHost_data();
    void liveFollowsTheHost();
    void storedPeriodKeepsTheBoardAlone();
    void refusesABoardFarOff();

private:
    void liveFollows(double ppm, Play play);
    struct Bench {
        std::unique_ptr<SimBoard> board;
        std::unique_ptr<TreeSession> session;
    };
    Bench &benchAt(double ppm);
    std::unique_ptr<TreeSession> connect(SimBoard &board);

    HexImage m_player;
    std::map<double, Bench> m_benches;
};

void TestTreeClock::initTestCase()
{
    m_player = embeddedPlayer();
}

std::unique_ptr<TreeSession> TestTreeClock::connect(SimBoard &board)
{
    auto session = std::make_unique<TreeSession>(QString::fromStdString(board.portName()));
    session->start(m_player, [](int, int, const QString &) {});
    return session;
}

// One board for each clock error, connected and measured once, for every play at that error.
TestTreeClock::Bench &TestTreeClock::benchAt(double ppm)
{
    Bench &bench = m_benches[ppm];
    if (bench.session)
        return bench;
    m_benches.clear();
    Bench &fresh = m_benches[ppm];
    fresh.board = std::make_unique<SimBoard>();
    fresh.board->setClockError(ppm);
    fresh.board->setPaced(true);
    fresh.board->loadFlash(bytesOf(m_player)); // as if written already
    fresh.board->powerCycle();
    fresh.session = connect(*fresh.board);
    fresh.session->measureClock(MeasureSeconds);
    return fresh;
}

void TestTreeClock::liveFollowsTheHost_data()
{
    QTest::addColumn<double>("ppm");
    QTest::addColumn<Play>("play");
    const std::pair<const char *, Play> plays[] {
        { "a figure", Play::Figure },
        { "a show", Play::Show },
        { "pause and resume", Play::PauseResume },
        { "x1/8", Play::Eighth },
        { "x4", Play::Fourfold },
        { "from inside a figure", Play::InsideFigure },
        { "a loop over the end", Play::LoopOverEnd },
    };
    for (const double ppm : { -3300.0, 0.0, 2000.0 }) {
        for (const auto &[name, play] : plays)
            QTest::addRow("%+.0f ppm, %s", ppm, name) << ppm << play;
    }
}

void TestTreeClock::liveFollowsTheHost()
{
    QFETCH(double, ppm);
    QFETCH(Play, play);
    try {
        liveFollows(ppm, play);
    } catch (const TreeLinkError &error) {
        // A board that stopped answering: a simulation held up for a second, or a fault.
        const auto &bench = m_benches[ppm];
        const SimBoard::Pace pace = bench.board ? bench.board->pace() : SimBoard::Pace();
        m_benches.clear();
        if (pace.maxLag > MaxLag)
            QSKIP(qPrintable(QString("no result: the simulation fell %1 us behind wall time (%2)")
                                     .arg(pace.maxLag.count())
                                     .arg(error.what())));
        QFAIL(error.what());
    }
}

void TestTreeClock::liveFollows(double ppm, Play play)
{
    Bench &bench = benchAt(ppm);
    SimBoard &board = *bench.board;
    TreeSession &session = *bench.session;

    // Every LED lit first, whatever the last play left.
    session.playLive(Show, Wiring, live(0, 1, 1, false, true));
    std::this_thread::sleep_for(30ms);
    std::array<bool, 8> leds { true, true, true, true, true, true, true, true };
    board.resetLag();
    const SimBoard::Pace pace = board.pace();

    std::vector<WallSwitch> expected;
    const auto add = [&](const std::vector<WallSwitch> &more) {
        expected.insert(expected.end(), more.begin(), more.end());
    };
    const auto run = [&](const std::vector<FigureState> &figures, LiveStart start,
                         WallClock::time_point until) {
        start.startsAt = WallClock::now() + 150ms;
        WallPlay wall { start.fromMs, start.rateNumerator, start.rateDenominator,
                        start.loop,   *start.startsAt,     until };
        if (until == WallClock::time_point())
            wall.until = *start.startsAt + 600s;
        std::array<bool, 8> before = leds;
        const std::vector<WallSwitch> planned = wallSchedule(figures, wall, before);
        if (until != WallClock::time_point()) {
            // The stop falls between two switches, on a whole millisecond of the list.
            wall.until = wholeMsAfter(*start.startsAt, quietAfter(planned, until));
        }
        add(wallSchedule(figures, wall, leds));
        session.playLive(figures, Wiring, start, [&] { return WallClock::now() < wall.until; });
        if (until != WallClock::time_point()) {
            std::this_thread::sleep_until(wall.until);
            session.stopLive();
        }
        return wall;
    };

    WallClock::time_point firstStart;
    WallClock::time_point end;
    switch (play) {
    case Play::Figure:
        end = run(OneFigure, {}, {}).until;
        break;
    case Play::Show:
        end = run(Show, {}, {}).until;
        break;
    case Play::PauseResume: {
        const WallPlay first = run(Show, {}, WallClock::now() + 550ms);
        std::this_thread::sleep_for(300ms);
        const std::int64_t pausedAt
                = std::chrono::round<std::chrono::milliseconds>(first.until - first.startsAt)
                          .count();
        end = run(Show, live(pausedAt), {}).until;
        break;
    }
    case Play::Eighth:
        end = run(Quick, live(0, 1, 8), {}).until;
        break;
    case Play::Fourfold: {
        std::vector<FigureState> twice = Show;
        twice.insert(twice.end(), Show.begin(), Show.end());
        end = run(twice, live(0, 4), {}).until;
        break;
    }
    case Play::InsideFigure:
        // 24 ms into the third figure's first step, its LED dark.
        end = run(Show, live(300), {}).until;
        break;
    case Play::LoopOverEnd:
        end = run(Short, live(200, 1, 1, true), WallClock::now() + 750ms).until;
        break;
    }
    if (end > WallClock::now() + 60s)
        end = WallClock::now(); // a play to the list's end has ended by now
    std::this_thread::sleep_for(50ms);
    firstStart = expected.empty() ? WallClock::now() : expected.front().at;

    const SimBoard::Pace after = board.pace();
    qInfo("the simulation fell %lld us behind wall time at most",
          static_cast<long long>(after.maxLag.count()));
    if (after.epoch != pace.epoch || after.maxLag > MaxLag)
        QSKIP(qPrintable(QString("no result: the simulation fell %1 us behind wall time")
                                 .arg(after.maxLag.count())));
    QVERIFY(!expected.empty());
    const WallCheck check = checkOnWallTime(board, after, board.edges(), Wiring, expected,
                                            firstStart - 5ms, end + 1ms);
    if (const std::optional<ClockFit> fit = session.clock().fit())
        qInfo("%zu edges, the furthest %.3f ms off; measured %+.0f ppm (+-%.0f)", check.edges,
              check.maxDeviationMs, fit->ppm, fit->ppmUncertainty);
    QVERIFY2(check.failure.empty(), check.failure.c_str());
    QVERIFY2(std::abs(check.maxDeviationMs) <= MaxDeviationMs,
             qPrintable(QString("an edge came %1 ms off its moment").arg(check.maxDeviationMs)));
}

// A -3,300 ppm board connected for 30 s stores a show with the period measured: powered on
// again, alone, its ticks keep within 100 ppm of the host's millisecond.
void TestTreeClock::storedPeriodKeepsTheBoardAlone()
{
    m_benches.clear();
    constexpr double Ppm = -3300;
    constexpr double ConnectedSeconds = 30;
    SimBoard board;
    board.setClockError(Ppm);
    board.setPaced(true);
    board.loadFlash(bytesOf(m_player));
    board.powerCycle();
    std::unique_ptr<TreeSession> session = connect(board);
    session->measureClock(ConnectedSeconds);
    session->storeShow(Show, Wiring, [](int, int, const QString &) {});
    const std::uint32_t period = session->hello().storedTickPeriod;
    qInfo("stored period %.5f counts (%+.1f ppm)", period / 65536.0,
          (period / 65536.0 / TREE_TICK_COUNTS - 1) * 1e6);
    session.reset();

    // A minute alone, on the board's own clock: the edges against the schedule in
    // milliseconds of wall time.
    constexpr std::int64_t WindowMs = 60000;
    board.setPaced(false);
    const std::uint64_t start = board.powerCycle();
    QVERIFY(board.waitForCycle(
            start + std::uint64_t((WindowMs + 100) * board.cyclesPerSecond() / 1000), 120000));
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
    QVERIFY(edges.size() >= switches.size());
    // The rate of the board's milliseconds against wall time, from the first edge to the last.
    const double wallMs = double(edges[switches.size() - 1].cycle - edges.front().cycle)
                          / board.cyclesPerSecond() * 1000;
    const double scheduleMs = double(switches.back().atMs - switches.front().atMs);
    const double residualPpm = (wallMs / scheduleMs - 1) * 1e6;
    qInfo("alone, the board's milliseconds run %+.1f ppm off wall time", residualPpm);
    QVERIFY2(std::abs(residualPpm) <= 100, qPrintable(QString::number(residualPpm)));
}

// A board 2.3% off: a wrong resonator, or no 16 MHz board at all. It is refused by the end of
// the measure a live play makes first, if not at the connect already.
void TestTreeClock::refusesABoardFarOff()
{
    m_benches.clear();
    SimBoard board;
    board.setClockError(23000);
    board.setPaced(true);
    board.loadFlash(bytesOf(m_player));
    board.powerCycle();
    try {
        std::unique_ptr<TreeSession> session = connect(board);
        LiveStart start = live(0);
        start.startsAt = WallClock::now() + 100ms;
        session->playLive(OneFigure, Wiring, start);
        QFAIL("the board was not refused");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), TreeLinkError::WrongClock);
        const std::string text = error.message().english();
        QVERIFY2(text.find(board.portName()) != std::string::npos, text.c_str());
        // The error as measured, to the nearest 100 ppm.
        const std::size_t at = text.find(" ppm off the computer's clock");
        QVERIFY2(at != std::string::npos && at > 6, text.c_str());
        const int ppm = std::stoi(text.substr(at - 6, 6));
        QVERIFY2(ppm >= 22000 && ppm <= 24000, text.c_str());
    }
}

QTEST_GUILESS_MAIN(TestTreeClock)
#include "tst_treeclock.moc"
