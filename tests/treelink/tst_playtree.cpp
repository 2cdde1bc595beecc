#include "figurefile/figurereader.h"
#include "firmwarecheck.h"
#include "model/playschedule.h"
#include "simboard.h"
#include "tests/support/displaylessrun.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/babblingport.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treesession.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(TreeWiring)

namespace {

constexpr std::uint64_t Ms = AvrSimulator::CyclesPerMs;
// The tree keeps the computer's time, its tick trimmed as its clock is measured: within a
// millisecond of the schedule (the board here runs true, so its cycles are wall time).
constexpr std::int64_t MaxDeviationCycles = 1 * Ms;

// The board's stored show plays LEDs 6 and 7 only, and the live lists LEDs 0 to 2, so that
// each pin tells which of them plays. Not the default wiring: pins on all three ports, lit when
// low; the live lists are played with the same.
const TreeWiring StoredWiring { { 14, 15, 16, 17, 18, 19, 10, 11 }, false };
const QStringList StoredWiringOptions { "--pins", "14,15,16,17,18,19,10,11", "--lit-low" };
const std::vector<FigureState> StoredShow { figureOf(
        1000, { 6, 7, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, 10) };
constexpr int LiveLeds[] = { 0, 1, 2 };
constexpr int StoredLeds[] = { 6, 7 };

const QByteArray LiveText = "SomeOne (2,0,1,2,8,8,8,8,8,40);     //Run\r\n"
                            "SomeOne (0,1,1,1,1,1,1,1,1,10);     //Nothing\r\n";
const QByteArray BackText = "SomeOne (1,2,0,8,8,8,8,8,8,60);     //Back\r\n";
const QByteArray LongText = "SomeOne (100,0,1,2,8,8,8,8,8,40);     //Long\r\n";
const QByteArray StillText = "SomeOne (0,0,1,2,8,8,8,8,8,40);     //No frame\r\n"
                             "SomeOne (3,0,1,2,8,8,8,8,8,0);     //No delay\r\n";

// The program awaits the end of a list by its own clock. Paced, the simulated board keeps to
// wall time, but falls behind on a busy machine as a slow board's clock would: the checks of
// when a pass ended count that lag back in. Past this much, the program's return to the stored
// show (right by its clock) cuts the list's last edges off, and the run says nothing.
constexpr std::int64_t MaxLagMs = 60;

class BoardLag
{
public:
    void start(const SimBoard &board)
    {
        m_wall.start();
        m_cycle = board.cycle();
    }
    bool started() const { return m_wall.isValid(); }
    std::uint64_t startCycle() const { return m_cycle; }
    // Since start(), or 0 before it.
    std::int64_t ms(const SimBoard &board) const
    {
        if (!started())
            return 0;
        return m_wall.elapsed() - std::int64_t((board.cycle() - m_cycle) / Ms);
    }

private:
    QElapsedTimer m_wall;
    std::uint64_t m_cycle = 0;
};

std::int64_t passMsOf(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures)
        total += schedulePlayback(figure).durationMs();
    return total;
}

// The switches of one pass of the list, not those of the loop's next.
std::vector<LedSwitch> onePass(const std::vector<FigureState> &figures)
{
    const std::int64_t passMs = passMsOf(figures);
    std::vector<LedSwitch> switches = scheduleFigureList(figures, passMs + 1);
    std::erase_if(switches, [&](const LedSwitch &the) { return the.atMs >= passMs; });
    return switches;
}

// The edges of the pins of `leds`, as `wiring` has them.
template<std::size_t Count>
std::vector<PinEdge> onPinsOf(const std::vector<PinEdge> &edges, const int (&leds)[Count],
                              const TreeWiring &wiring)
{
    std::vector<PinEdge> kept;
    for (const PinEdge &edge : edges) {
        for (const int led : leds) {
            if (edge.pin == avrPinOf(wiring.pins[std::size_t(led)]))
                kept.push_back(edge);
        }
    }
    return kept;
}

// `edges` against the first switches of `switches`, as many as there are edges.
QString mismatch(std::vector<PinEdge> edges, std::vector<LedSwitch> switches,
                 const TreeWiring &wiring)
{
    switches.resize(std::min(switches.size(), edges.size()));
    const EdgeCheck check = checkEdges(edges, switches, wiring);
    if (!check.failure.empty())
        return QString::fromStdString(check.failure);
    if (std::llabs(check.maxDeviationCycles) > MaxDeviationCycles)
        return QString("an edge %1 cycles off").arg(check.maxDeviationCycles);
    return {};
}

std::vector<PinEdge> slice(const std::vector<PinEdge> &edges, std::size_t from, std::size_t count)
{
    from = std::min(from, edges.size());
    count = std::min(count, edges.size() - from);
    return { edges.begin() + std::ptrdiff_t(from), edges.begin() + std::ptrdiff_t(from + count) };
}

} // namespace

// pinelume --play-tree, run as the real program without a display, against the simulated
// board: what the board's pins did, and how the program ended.
class TestPlayTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsLiveThenTheStoredShow_data();
    void playsLiveThenTheStoredShow();
    void stopsWhileThePlayerIsWritten();
    void failures_data();
    void failures();

private:
    void start(QProcess &process, const QStringList &arguments);
    QString writeFile(const QString &name, const QByteArray &text);

    std::unique_ptr<SimBoard> m_board;
    QTemporaryDir m_folder;
};

void TestPlayTree::initTestCase()
{
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->powerCycle();
    TreeSession session(QString::fromStdString(m_board->portName()));
    session.start(embeddedPlayer(), [](int, int, const QString &) {});
    session.storeShow(StoredShow, StoredWiring, [](int, int, const QString &) {});
    writeFile("Live.txt", LiveText);
    writeFile("Back.txt", BackText);
    writeFile("Long.txt", LongText);
    writeFile("Still.txt", StillText);
}

// The real program, without a display, in the folder of the files.
void TestPlayTree::start(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_folder.path());
    // A program started in the background of a script ignores SIGINT, and so would this one.
    process.setChildProcessModifier([] {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
    });
    process.start(PINELUME_EXECUTABLE, arguments);
}

QString TestPlayTree::writeFile(const QString &name, const QByteArray &text)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPlayTree::playsLiveThenTheStoredShow_data()
{
    QTest::addColumn<QStringList>("arguments"); // after --play-tree PORT
    QTest::addColumn<TreeWiring>("wiring"); // what those arguments say
    QTest::addColumn<bool>("freshBoard"); // a board with its bootloader only
    QTest::addColumn<int>("signal"); // sent once `passes` passes played, or 0
    QTest::addColumn<int>("passes"); // whole passes of the list played
    QTest::addColumn<int>("exitCode");

    const QStringList twoFiles { "Live.txt", "Back.txt" };
    QTest::newRow("to its end, then the stored show")
            << StoredWiringOptions + twoFiles << StoredWiring << false << 0 << 1 << 0;
    QTest::newRow("the player written first, on the default wiring")
            << twoFiles << TreeWiring() << true << 0 << 1 << 0;
    QTest::newRow("--loop until SIGINT")
            << StoredWiringOptions + QStringList { "--loop" } + twoFiles << StoredWiring << false
            << SIGINT << 2 << 130;
    QTest::newRow("SIGTERM in the middle") << StoredWiringOptions + QStringList { "Long.txt" }
                                           << StoredWiring << false << SIGTERM << 0 << 143;
}

void TestPlayTree::playsLiveThenTheStoredShow()
{
    QFETCH(QStringList, arguments);
    QFETCH(TreeWiring, wiring);
    QFETCH(bool, freshBoard);
    QFETCH(int, signal);
    QFETCH(int, passes);
    QFETCH(int, exitCode);

    SimBoard *board = m_board.get();
    std::unique_ptr<SimBoard> fresh;
    if (freshBoard) {
        fresh = std::make_unique<SimBoard>();
        fresh->setPaced(true);
        fresh->powerCycle();
        board = fresh.get();
    }
    std::vector<FigureState> figures;
    for (const QString &argument : arguments) {
        if (argument.endsWith(".txt")) {
            for (const NamedFigure &named :
                 ReadFigureFile(m_folder.filePath(argument).toStdString()))
                figures.push_back(named.figure);
        }
    }
    const std::vector<LedSwitch> pass = onePass(figures);
    const std::int64_t passMs = passMsOf(figures);
    const std::uint64_t asked = board->cycle();
    const auto liveEdges = [&] {
        return withoutLighting(onPinsOf(edgesAfter(board->edges(), asked), LiveLeds, wiring),
                               wiring);
    };
    QProcess process;
    start(process,
          QStringList { "--play-tree", QString::fromStdString(board->portName()) } + arguments);
    QVERIFY(process.waitForStarted());

    // From the first live edge on: until the signal, or the end.
    // From the first live edge to the stored show's return, when there is one, or the signal.
    BoardLag lag;
    std::optional<std::int64_t> lagAtReturn;
    const auto watchLag = [&] {
        if (!lag.started()) {
            if (!liveEdges().empty())
                lag.start(*board);
        } else if (!freshBoard && !lagAtReturn
                   && !onPinsOf(edgesAfter(board->edges(), lag.startCycle()), StoredLeds, wiring)
                               .empty()) {
            lagAtReturn = lag.ms(*board);
        }
    };
    QElapsedTimer waited;
    waited.start();
    std::uint64_t signalled = 0;
    std::int64_t lagMs = 0;
    if (signal != 0) {
        // Some edges into the pass after the whole ones.
        while (liveEdges().size() < std::size_t(passes) * pass.size() + 4) {
            QVERIFY(waited.elapsed() < 30000);
            watchLag();
            QTest::qWait(10);
        }
        lagMs = lag.ms(*board);
        signalled = board->cycle();
        QElapsedTimer clock;
        clock.start();
        ::kill(process.processId(), signal);
        QVERIFY(process.waitForFinished(10000));
        qInfo("stopped %lld ms after the signal", static_cast<long long>(clock.elapsed()));
        QVERIFY2(clock.elapsed() <= 500, qPrintable(QString::number(clock.elapsed())));
    } else {
        while (!process.waitForFinished(10)) {
            QVERIFY(waited.elapsed() < 60000);
            watchLag();
        }
        lagMs = lagAtReturn.value_or(lag.ms(*board));
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QCOMPARE(process.exitCode(), exitCode);
    qInfo("the board fell %lld ms behind wall time while it played", static_cast<long long>(lagMs));
    if (passes > 0 && lagMs > MaxLagMs)
        QSKIP("the simulation fell too far behind wall time: no result");
    const std::uint64_t behind = std::uint64_t(std::max<std::int64_t>(lagMs, 0)) * Ms;
    const std::uint64_t exited = board->cycle();
    QVERIFY(board->waitForCycle(exited + 400 * Ms, 10000));

    // Each whole pass edge for edge, the next starting as the one before ended; then what
    // played of the next until the signal.
    const std::vector<PinEdge> live = liveEdges();
    QVERIFY(!live.empty());
    for (int p = 0; p < passes; ++p) {
        const std::vector<PinEdge> edges = slice(live, std::size_t(p) * pass.size(), pass.size());
        QCOMPARE(edges.size(), pass.size());
        const QString failure = mismatch(edges, pass, wiring);
        QVERIFY2(failure.isEmpty(), qPrintable(QString("pass %1: %2").arg(p).arg(failure)));
        // A pass takes its length on the computer's clock: a board tick kept to it may take
        // a little less of the board's own.
        if (p > 0)
            QVERIFY(edges.front().cycle + behind + std::uint64_t(MaxDeviationCycles)
                    >= live[std::size_t(p - 1) * pass.size()].cycle + std::uint64_t(passMs) * Ms);
    }
    std::vector<PinEdge> rest = slice(live, std::size_t(passes) * pass.size(), live.size());
    if (signal == 0) {
        QCOMPARE(rest.size(), std::size_t(0));
    } else {
        std::erase_if(rest, [&](const PinEdge &edge) { return edge.cycle > signalled; });
        const QString failure = mismatch(rest, pass, wiring);
        QVERIFY2(failure.isEmpty(), qPrintable("before the signal: " + failure));
    }
    QVERIFY(edgesAfter(onPinsOf(board->edges(), LiveLeds, wiring), exited).empty());

    if (freshBoard) {
        TreeSession session(QString::fromStdString(board->portName()));
        session.start(embeddedPlayer(), [](int, int, const QString &) {});
        QVERIFY(!session.wroteThePlayer());
        return;
    }
    // The stored show from its start, once the list ended or the signal came, and soon.
    const std::uint64_t lastPass = live[std::size_t(std::max(passes - 1, 0)) * pass.size()].cycle;
    const std::uint64_t over = signal != 0 ? signalled : lastPass + std::uint64_t(passMs) * Ms;
    const std::vector<PinEdge> stored = withoutLighting(
            onPinsOf(edgesAfter(board->edges(), live.front().cycle), StoredLeds, wiring), wiring);
    QVERIFY2(stored.size() >= 20, qPrintable(QString::number(stored.size())));
    QVERIFY2(stored.front().cycle + behind >= over,
             qPrintable(QString("%1 ms early").arg((over - stored.front().cycle - behind) / Ms)));
    QVERIFY2(stored.front().cycle <= over + 1000 * Ms,
             qPrintable(QString("%1 ms late").arg((stored.front().cycle - over) / Ms)));
    const QString failure
            = mismatch(slice(stored, 0, 20), scheduleFigureList(StoredShow, 1000), StoredWiring);
    QVERIFY2(failure.isEmpty(), qPrintable("the stored show: " + failure));
}

// Ctrl+C in the middle of the player's write ends the run as soon, and as the window's Cancel
// does: the next session finds no player of this version there and writes it whole.
void TestPlayTree::stopsWhileThePlayerIsWritten()
{
    SimBoard board;
    board.setPaced(true);
    board.powerCycle();
    QProcess process;
    start(process, { "--play-tree", QString::fromStdString(board.portName()), "Live.txt" });
    QVERIFY(process.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (board.flashOperations().size() < 8) {
        QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
        QVERIFY(waited.elapsed() < 30000);
        QTest::qWait(5);
    }
    QElapsedTimer clock;
    clock.start();
    ::kill(process.processId(), SIGINT);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY2(clock.elapsed() <= 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
    QCOMPARE(process.exitCode(), 130);

    try {
        TreeSession session(QString::fromStdString(board.portName()));
        session.start(embeddedPlayer(), [](int, int, const QString &) {});
        QVERIFY(session.wroteThePlayer());
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

void TestPlayTree::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // BABBLER is the babbling port
    QTest::addColumn<bool>("babbling"); // whether PORT is a port where a GPS receiver talks

    QTest::newRow("no such port")
            << QStringList { "--play-tree", "FOLDER/ttyACM7", "Live.txt" }
            << "pinelume: There is no serial port FOLDER/ttyACM7: is the board plugged in?\n"
            << false;
    QTest::newRow("nothing that plays, refused before the port opens")
            << QStringList { "--play-tree", "BOARD", "Still.txt", "Still.txt" }
            << "pinelume: Nothing to play on BOARD: none of the figures of Still.txt, Still.txt "
               "plays, each lacking a frame, an LED in its blink order, or a delay\n"
            << false;
    QTest::newRow("a port where a GPS receiver talks")
            << QStringList { "--play-tree", "PORT", "--loop", "Live.txt" }
            << "pinelume: Something else is sending on PORT: it answers neither as the "
               "bootloader of an Arduino Uno or Nano nor as the tree's player (a GPS receiver, "
               "a 3D printer, or a board running another program?)\n"
            << true;
}

// Told in one line, status 1; the board is not touched.
void TestPlayTree::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(bool, babbling);

    std::unique_ptr<BabblingPort> babbler;
    if (babbling)
        babbler = std::make_unique<BabblingPort>(BabblingPort::Nmea);
    const QString board = QString::fromStdString(m_board->portName());
    const QString port = babbler ? babbler->portName() : board;
    arguments.replaceInStrings("FOLDER", m_folder.path());
    arguments.replaceInStrings("BOARD", board);
    arguments.replaceInStrings("PORT", port);
    const int resets = m_board->portResets();
    const DisplaylessRun run
            = runWithoutDisplay(PINELUME_EXECUTABLE, arguments, m_folder.path(), 30000);
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromUtf8(run.err), QString(message)
                                                 .replace("FOLDER", m_folder.path())
                                                 .replace("BOARD", board)
                                                 .replace("PORT", port));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(m_board->portResets(), resets);
}

QTEST_GUILESS_MAIN(TestPlayTree)
#include "tst_playtree.moc"
