// A board that plays a show takes a new one through the real session code and loses its power
// (tst_powercuts), or its cable alone (tst_cablecuts), at one of some thirty moments of the
// write: before the bootloader answers, as it erases and writes each page (while the chip
// programs it, when a power cut leaves the page torn), most densely around the page that holds
// the show's header, and as the bootloader leaves and the player starts. After the cut and a
// power cycle the board plays, edge by edge over a whole pass, the old show or the new one with
// its own wiring, never a mix or nothing; and a second write succeeds.
//
// Built twice from this file, CUT_KIND set to Power or Cable, so that both run side by side.

#include "board/protocol.h"
#include "firmware/frame.h"
#include "firmware/showslot.h"
#include "simboard.h"
#include "tests/support/namedfigures.h"
#include "tests/treelink/boardschedule.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QTest>

#include <memory>
#include <random>

Q_DECLARE_METATYPE(SimBoard::Cut)

namespace {

constexpr SimBoard::Cut::What Kind = SimBoard::Cut::CUT_KIND;
constexpr std::uint64_t Ms = AvrSimulator::CyclesPerMs;

// A show of some hundred short figures, four pages of flash, with a wiring of its own.
struct Show {
    std::vector<FigureState> figures;
    TreeWiring wiring;
    std::int64_t passMs = 0;
};

Show showOf(unsigned seed, const TreeWiring &wiring)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> frames(1, 2), delay(1, 3), leds(1, 3), led(0, 7), slot(0, 7);
    Show show;
    show.wiring = wiring;
    for (int i = 0; i < 95; ++i) {
        FigureState figure = figureOf(frames(random), { 8, 8, 8, 8, 8, 8, 8, 8 }, delay(random));
        for (int n = leds(random); n > 0; --n)
            figure.BlinkOrder[std::size_t(slot(random))] = led(random);
        show.figures.push_back(figure);
    }
    std::int64_t pass = 0;
    for (const FigureState &figure : show.figures) {
        std::int64_t steps = 0;
        for (const std::int32_t led : figure.BlinkOrder)
            steps += led < 8 ? 1 : 0;
        pass += std::int64_t(figure.FrameCount) * steps * 2 * figure.DelayMs;
    }
    show.passMs = pass;
    return show;
}

const Show Shows[] {
    showOf(1, TreeWiring()),
    showOf(2, { { 9, 8, 7, 6, 5, 4, 3, 2 }, false }),
    showOf(3, { { 14, 15, 16, 17, 18, 19, 10, 11 }, true }),
};

std::uint16_t crcOf(const Show &show)
{
    return treeCrc16(encodeShow(show.figures, show.wiring));
}

// The flash operations of a write, counted from 0: each page is erased as its bytes start to
// come and written once they came, the body's three pages first, the header's page last.
constexpr int EraseHeader = 6;
constexpr int WriteHeader = 7;

} // namespace

class TestShowCuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cuts_data();
    void cuts();

private:
    // Which show the board plays from `powerUp`, edge by edge over a whole pass; -1 for none.
    void cutAndWriteAgain();
    int showPlayedFrom(std::uint64_t powerUp, std::string &why);
    void connectAndStore(int playing, int show);

    std::unique_ptr<SimBoard> m_board;
    std::unique_ptr<TreeSession> m_session;
    HexImage m_player;
    int m_playing = 0;
};

void TestShowCuts::initTestCase()
{
    for (const Show &show : Shows)
        QCOMPARE(showSlotBytes(encodeShow(show.figures, show.wiring), 1).size(),
                 std::size_t(4 * TREE_FLASH_PAGE_SIZE));
    m_player = embeddedPlayer();
    m_board = std::make_unique<SimBoard>();
    m_board->setPaced(true);
    m_board->setChipProgrammingTime(true);
    m_board->powerCycle();
    connectAndStore(-1, 0);
}

// A session of its own, kept for the next cut. The board says first that it holds `playing`.
void TestShowCuts::connectAndStore(int playing, int show)
{
    m_board->setPaced(true);
    m_session = std::make_unique<TreeSession>(QString::fromStdString(m_board->portName()));
    m_session->start(m_player, [](int, int, const QString &) {});
    if (playing >= 0) {
        QVERIFY(m_session->hello().showStored);
        QCOMPARE(m_session->hello().showCrc, crcOf(Shows[playing]));
    }
    m_session->storeShow(Shows[show].figures, Shows[show].wiring, [](int, int, const QString &) {});
    QCOMPARE(m_session->hello().showCrc, crcOf(Shows[show]));
    m_playing = show;
}

void TestShowCuts::cuts_data()
{
    QTest::addColumn<SimBoard::Cut>("cut");
    const auto row = [](const char *name, int afterOperation, std::uint64_t delayCycles) {
        QTest::newRow(name) << SimBoard::Cut { Kind, afterOperation, delayCycles };
    };
    // Before the bootloader answers: the port reopened, the board restarting, the sync.
    row("as the write starts", -1, 0);
    row("as the board restarts", -1, 40 * Ms);
    row("as the bootloader syncs", -1, 90 * Ms);
    // Each page of the body: its erase (its bytes then come for 11 ms) and its write, as the
    // chip programs it (4.5 ms) and after.
    for (const int page : { 0, 1, 2 }) {
        for (const auto &[what, operation] :
             { std::pair { "erasing", 2 * page }, std::pair { "writing", 2 * page + 1 } }) {
            for (const auto &[when, delay] : { std::pair { "as it starts", std::uint64_t(0) },
                                               std::pair { "2 ms into", 2 * Ms } }) {
                const std::string name = std::string(when) + " " + what + " body page "
                                         + std::to_string(page + 1);
                row(name.c_str(), operation, delay);
            }
        }
    }
    // The header's page, densely.
    row("as the header's page is erased", EraseHeader, 0);
    row("2 ms into erasing the header's page", EraseHeader, 2 * Ms);
    row("4.4 ms into erasing the header's page", EraseHeader, 4400 * Ms / 1000);
    row("as the header's bytes come", EraseHeader, 8 * Ms);
    row("as the header's page is written", WriteHeader, 0);
    row("100 cycles into writing the header's page", WriteHeader, 100);
    row("1 ms into writing the header's page", WriteHeader, Ms);
    row("2 ms into writing the header's page", WriteHeader, 2 * Ms);
    row("3 ms into writing the header's page", WriteHeader, 3 * Ms);
    row("4 ms into writing the header's page", WriteHeader, 4 * Ms);
    row("4.4 ms into writing the header's page", WriteHeader, 4400 * Ms / 1000);
    // After it: the header read back, the bootloader leaving, the player's first boot.
    row("as the header is read back", WriteHeader, 10 * Ms);
    row("as the bootloader leaves", WriteHeader, 18 * Ms);
    row("as the watchdog restarts the board", WriteHeader, 34 * Ms);
    row("as the player first starts", WriteHeader, 40 * Ms);
    row("as the player greets", WriteHeader, 60 * Ms);
}

int TestShowCuts::showPlayedFrom(std::uint64_t powerUp, std::string &why)
{
    for (int show = 0; show < 3; ++show) {
        const Show &candidate = Shows[show];
        const std::vector<LedSwitch> switches
                = scheduleFigureList(candidate.figures, candidate.passMs + 50);
        std::vector<PinEdge> edges
                = withoutLighting(edgesAfter(m_board->edges(), powerUp), candidate.wiring);
        if (edges.size() < switches.size()) {
            why += "show " + std::to_string(show) + ": " + std::to_string(edges.size())
                   + " edges; ";
            continue;
        }
        edges.resize(switches.size());
        const EdgeCheck check = checkEdges(edges, switches, candidate.wiring);
        if (check.failure.empty() && std::llabs(check.maxDeviationCycles) <= 20 * 16)
            return show;
        why += "show " + std::to_string(show) + ": " + check.failure + "; ";
    }
    return -1;
}

void TestShowCuts::cuts()
{
    try {
        cutAndWriteAgain();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

void TestShowCuts::cutAndWriteAgain()
{
    QFETCH(SimBoard::Cut, cut);
    const int old = m_playing;
    const int next = (old + 1) % 3;
    const int second = (old + 2) % 3;

    QVERIFY(m_session);
    bool stored = false;
    m_board->armCut(cut, unsigned(cut.afterOperation * 1000 + cut.delayCycles));
    try {
        m_session->storeShow(Shows[next].figures, Shows[next].wiring,
                             [](int, int, const QString &) {});
        stored = true;
    } catch (const TreeLinkError &error) {
        QVERIFY2(error.reason() == TreeLinkError::BoardGone, error.what());
    }
    m_session.reset();
    // A cut after the board confirmed the show strikes all the same, a little later.
    for (int waited = 0; !m_board->cutCycle() && waited < 100; ++waited)
        QTest::qWait(10);
    QVERIFY(m_board->cutCycle());

    m_board->replug();
    m_board->setPaced(false);
    const std::uint64_t powerUp = m_board->powerCycle();
    const std::int64_t longest = std::max(Shows[old].passMs, Shows[next].passMs);
    QVERIFY(m_board->waitForCycle(powerUp + std::uint64_t(longest + 300) * Ms, 60000));
    std::string why;
    const int played = showPlayedFrom(powerUp, why);
    QVERIFY2(played == old || played == next, why.c_str());
    if (stored)
        QCOMPARE(played, next);
    qInfo("%s; plays the %s show%s", m_board->cutTorePage() ? "a page torn" : "no page torn",
          played == old ? "old" : "new", stored ? " (confirmed before the cut)" : "");

    // The board says so when asked, and takes the next show.
    connectAndStore(played, second);
}

QTEST_GUILESS_MAIN(TestShowCuts)
#include "tst_showcuts.moc"
