// The tree's player on the simulated board, driven through its serial port: its hello, a
// stored show played at the moments of the window's schedule (also after a power cycle), the
// slot it plays when both hold shows, the faults it refuses while the old show plays on, live
// lists sent in parts, the wiring, its clock's wrap and its frames' cut.

#include "playerbench.h"

#include "tests/support/namedfigures.h"

#include "board/protocol.h"
#include "firmware/showcodec.h"
#include "firmware/showslot.h"
#include "model/figurelistschedule.h"
#include "model/ledtable.h"

#include <QTest>

#include <limits>
#include <random>

Q_DECLARE_METATYPE(TreeWiring)

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int TimeoutMs = 10000;
// 20 µs at 16 MHz.
constexpr std::int64_t MaxDeviationCycles = 320;
// Under a microsecond.
constexpr std::int64_t MaxDriftCycles = 15;
constexpr std::int64_t LongWindowMs = 60000;
// After a power cycle: long enough for many figures.
constexpr std::int64_t AfterPowerUpMs = 10000;
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Many short figures of every shape, some of which play nothing.
std::vector<FigureState> manyFigures(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> frames(0, 3), delay(-1, 40), percent(0, 99), led(0, 7);
    std::vector<FigureState> figures(count);
    for (FigureState &figure : figures) {
        figure.FrameCount = frames(random);
        figure.DelayMs = delay(random);
        for (std::int32_t &slot : figure.BlinkOrder)
            slot = percent(random) < 40 ? led(random) : NoLed;
    }
    return figures;
}

// Many short figures that all play: one or two frames of one to three LEDs, 1 to 6 ms.
std::vector<FigureState> smallFigures(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> frames(1, 2), delay(1, 6), leds(1, 3), led(0, 7), slot(0, 7);
    std::vector<FigureState> figures(count);
    for (FigureState &figure : figures) {
        figure.FrameCount = frames(random);
        figure.DelayMs = delay(random);
        figure.BlinkOrder.fill(NoLed);
        for (int i = leds(random); i > 0; --i)
            figure.BlinkOrder[std::size_t(slot(random))] = led(random);
    }
    return figures;
}

// A few figures, all playing.
const std::vector<FigureState> OldShow { figureOf(2, { 0, 1, 2, 8, 8, 8, 8, 8 }, 7),
                                         figureOf(1, { 7, 6, 8, 8, 8, 8, 8, 8 }, 13) };
const std::vector<FigureState> NewShow { figureOf(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 11),
                                         figureOf(2, { 3, 8, 4, 8, 8, 8, 8, 8 }, 3) };
const std::vector<FigureState> EepromShow { figureOf(4, { 6, 2, 8, 8, 8, 8, 8, 8 }, 9) };
// Each show with a wiring of its own, stored with it.
const TreeWiring OldWiring;
const TreeWiring NewWiring { { 9, 8, 7, 6, 5, 4, 3, 2 }, false };
const TreeWiring EepromWiring { { 14, 15, 16, 17, 18, 19, 10, 11 }, true };

QString describe(const FirmwareTiming &timing)
{
    return QString::fromStdString(timing.failure)
           + QString(" (max deviation %1 cycles, drift %2)")
                     .arg(timing.maxDeviationCycles)
                     .arg(timing.driftCycles);
}

#define VERIFY_TIMING(timing) \
    do { \
        const FirmwareTiming checked = (timing); \
        QVERIFY2(checked.failure.empty(), qPrintable(describe(checked))); \
        QVERIFY2(std::llabs(checked.maxDeviationCycles) <= MaxDeviationCycles, \
                 qPrintable(describe(checked))); \
        QVERIFY2(std::llabs(checked.driftCycles) <= MaxDriftCycles, \
                 qPrintable(describe(checked))); \
        QVERIFY(checked.edges > 0); \
    } while (false)

// A live list comes in while it plays: a byte's interrupt (or a reply's) may hold a tick up
// by a few microseconds, the first edge's too, from which the others are timed. Such a delay
// is no drift, which would be a millisecond.
constexpr std::int64_t MaxJitterCycles = 64;
#define VERIFY_LIVE_TIMING(timing) \
    do { \
        const FirmwareTiming checked = (timing); \
        QVERIFY2(checked.failure.empty(), qPrintable(describe(checked))); \
        QVERIFY2(std::llabs(checked.maxDeviationCycles) <= MaxDeviationCycles, \
                 qPrintable(describe(checked))); \
        QVERIFY2(std::llabs(checked.driftCycles) <= MaxJitterCycles, \
                 qPrintable(describe(checked))); \
        QVERIFY(checked.edges > 0); \
    } while (false)

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::uint8_t statusOf(const std::optional<TreeFrame> &reply)
{
    return reply ? readReply(*reply).status : 0xFF;
}

// The reason byte after the status block, for replies that have one.
int reasonOf(const std::optional<TreeFrame> &reply)
{
    if (!reply)
        return -1;
    const PlayerReply read = readReply(*reply);
    return read.rest.empty() ? -1 : read.rest[0];
}

Bytes withCrc(const Bytes &headAndPayload)
{
    Bytes frame { TREE_MARKER0, TREE_MARKER1 };
    frame.insert(frame.end(), headAndPayload.begin(), headAndPayload.end());
    const std::uint16_t crc = treeCrc16(headAndPayload);
    frame.push_back(std::uint8_t(crc >> 8));
    frame.push_back(std::uint8_t(crc));
    return frame;
}

// The records of figures from..to, as a live list sends them.
Bytes recordsOf(const std::vector<FigureState> &figures, std::size_t from = 0,
                std::size_t to = SIZE_MAX)
{
    Bytes bytes;
    const std::vector<Bytes> records = encodeRecords(figures);
    for (std::size_t i = from; i < std::min(to, records.size()); ++i)
        bytes = bytes + records[i];
    return bytes;
}

// The first part of a live list, starting on the board's tick after next, at full speed, and
// the next ones.
Bytes playPart(std::uint8_t flags, const TreeWiring &wiring, const Bytes &records)
{
    Bytes start(TREE_LIVE_START_SIZE, 0);
    start[TREE_LIVE_DARK_AT] = TREE_LIVE_NO_DARK;
    return Bytes { std::uint8_t(flags | TREE_LIVE_AT_ONCE) } + encodeWiring(wiring) + start
           + records;
}

Bytes morePart(std::uint8_t flags, const Bytes &records)
{
    return Bytes { flags } + records;
}

// The room a live part's reply gives.
int roomOf(const std::optional<TreeFrame> &reply)
{
    const PlayerReply read = reply ? readReply(*reply) : PlayerReply();
    return read.rest.size() >= 3 ? read.rest[1] | read.rest[2] << 8 : -1;
}

// The tick's period of a board whose clock was not measured, as the info block ends with it.
const Bytes Nominal { 0, 0, TREE_TICK_COUNTS, 0 };

// The info block a player sends for a stored image.
Bytes infoOf(const Bytes &image, int source, std::uint32_t generation)
{
    const DecodedShow show = decodeShow(image);
    return Bytes { TREE_INFO_SHOW_STORED } + le16(std::uint16_t(image.size()))
           + le16(treeCrc16(image)) + le16(std::uint16_t(show.figures.size()))
           + Bytes(image.begin(), image.begin() + TREE_WIRING_SIZE) + Bytes { std::uint8_t(source) }
           + le16(std::uint16_t(generation)) + le16(std::uint16_t(generation >> 16)) + Nominal;
}

// The info block that follows the versions in a hello.
Bytes helloInfo(const std::optional<ParsedFrame> &hello)
{
    if (!hello)
        return {};
    const PlayerReply read = readReply(hello->frame);
    return read.rest.size() < 3 ? Bytes() : Bytes(read.rest.begin() + 3, read.rest.end());
}

// Every millisecond a figure list plays once, from its first switch.
std::int64_t onePassMs(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures) {
        if (!playsOnTree(figure))
            continue;
        std::int64_t steps = 0;
        for (const std::int32_t slot : figure.BlinkOrder)
            steps += isLedIndex(slot) ? 1 : 0;
        total += std::int64_t(figure.FrameCount) * steps * 2 * figure.DelayMs;
    }
    return total;
}

// How a slot holds its show, for the tests of which one plays.
enum class Slot {
    Erased,
    Valid,
    HeaderTorn, // written whole but for its header, cut short as it was written
    BodyBroken, // its header whole, but a byte of its image not what the header's CRC says
};

struct SlotCase {
    Slot a;
    std::uint32_t generationA;
    Slot b;
    std::uint32_t generationB;
    bool eeprom; // player 1 left a show in EEPROM
    int plays; // TREE_FROM_...
};

enum class Fault {
    FlippedByte,
    DroppedByte,
    TooLong,
    WrongLength,
    UnknownType,
    PlayerOneStore,
    BadRecord,
    PinTwice,
    MoreWithoutPlay,
    MoreThanRoom,
};

} // namespace

Q_DECLARE_METATYPE(SlotCase)
Q_DECLARE_METATYPE(Fault)

class TestPlayer : public QObject
{
    Q_OBJECT

private slots:
    void helloAfterReset()
    {
        PlayerBench bench(PlayerBench::Start::ThroughBootloader);
        QVERIFY(bench.hello);
        QCOMPARE(bench.hello->result, FrameResult::Complete);
        QCOMPARE(bench.hello->frame.type, TREE_HELLO_UNSOLICITED);
        QCOMPARE(bench.board.portResets(), 1);
        const PlayerReply hello = readReply(bench.hello->frame);
        QCOMPARE(hello.status, TREE_OK);
        // Protocol and player version, no show, the default wiring, from nowhere.
        QCOMPARE(hello.rest, (Bytes { TREE_PROTOCOL_VERSION,
                                      TREE_PLAYER_VERSION,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      2,
                                      3,
                                      4,
                                      5,
                                      6,
                                      7,
                                      8,
                                      9,
                                      1,
                                      TREE_FROM_NOWHERE,
                                      0,
                                      0,
                                      0,
                                      0 }
                              + Nominal));
        // The bootloader listened for about a second before it started the player.
        QVERIFY(bench.board.cycle() > 1000 * AvrSimulator::CyclesPerMs);

        // Asked again, the player says the same, with its clock running on.
        const std::optional<TreeFrame> again = bench.port->request(TREE_HELLO, {}, TimeoutMs);
        QVERIFY(again);
        QCOMPARE(readReply(*again).rest, hello.rest);
        QVERIFY(readReply(*again).millis >= hello.millis);

        // The stamp the host reads through the bootloader sits below it.
        const Bytes flash = bench.board.flash();
        QCOMPARE(Bytes(flash.begin() + TREE_STAMP_ADDRESS,
                       flash.begin() + TREE_STAMP_ADDRESS + TREE_STAMP_SIZE),
                 (Bytes { 'P', 'L', 'U', 'M', TREE_PROTOCOL_VERSION, 0, TREE_PLAYER_VERSION, 0 }));
        // The player ends below the show slots.
        const Bytes player = playerImage();
        QVERIFY(std::find_if(player.begin() + TREE_SLOT_A, player.begin() + TREE_STAMP_ADDRESS,
                             [](std::uint8_t byte) { return byte != 0xFF; })
                == player.begin() + TREE_STAMP_ADDRESS);
    }

    // More than 80 figures, stored, then every edge for a minute from power-up, then again
    // after the power went off and on.
    void storedShowPlaysTheSchedule()
    {
        PlayerBench bench;
        const std::vector<FigureState> figures = manyFigures(120, 7);
        const Bytes image = encodeShow(figures, TreeWiring());
        QVERIFY(decodeShow(image).figures.size() >= 80);
        const std::uint64_t firstPowerUp = bench.storeAndPowerCycle(image, 1, 5);
        QCOMPARE(helloInfo(bench.hello), infoOf(image, TREE_FROM_SLOT_B, 5));
        const std::optional<TreeFrame> info = bench.port->request(TREE_SHOW_INFO, {}, TimeoutMs);
        QVERIFY(info);
        QCOMPARE(readReply(*info).rest, infoOf(image, TREE_FROM_SLOT_B, 5));

        bench.runFor(firstPowerUp, LongWindowMs + 1000);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), firstPowerUp, figures, TreeWiring(),
                                    LongWindowMs));

        const std::uint64_t powerUp = bench.powerCycle();
        bench.runFor(powerUp, AfterPowerUpMs + 1000);
        // The power cut darkens every LED; the player lights them all again before it plays.
        const std::vector<PinEdge> afterPowerUp
                = edgesBetween(bench.board.edges(), powerUp - 1, UINT64_MAX);
        std::size_t lit = 0;
        for (const PinEdge &edge : afterPowerUp) {
            if (edge.high)
                ++lit;
            else if (edge.cycle > afterPowerUp.front().cycle)
                break;
        }
        QCOMPARE(lit, std::size_t(8));
        VERIFY_TIMING(
                checkPlayback(bench.board.edges(), powerUp, figures, TreeWiring(), AfterPowerUpMs));
        QCOMPARE(bench.board.failure(), std::string());
    }

    // The largest show of figures of any numbers, a slot full, plays.
    void largestShow()
    {
        PlayerBench bench;
        std::vector<FigureState> figures(showFiguresMax(),
                                         figureOf(Max, { 0, 1, 2, 3, 4, 5, 6, 7 }, Max));
        // The first one short, so that the playback shows something within seconds.
        figures.front() = figureOf(0x1000000, { 7, 6, 5, 4, 3, 2, 1, 0 }, 0x1000);
        const Bytes image = encodeShow(figures, TreeWiring());
        QVERIFY(showFiguresMax() >= 1000);
        QVERIFY(image.size() > TREE_SHOW_CAPACITY - TREE_RECORD_MAX_SIZE);
        const std::uint64_t powerUp = bench.storeAndPowerCycle(image, 0, 1);
        QCOMPARE(helloInfo(bench.hello), infoOf(image, TREE_FROM_SLOT_A, 1));
        bench.runFor(powerUp, 9000);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), powerUp, figures, TreeWiring(), 8000));
    }

    // The tick's period stored with a show sets the board's millisecond at power-up; a slot of
    // layout 1 (no period) still plays, at the nominal tick, and so does a period out of range.
    void storedPeriodSetsTheTick_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<std::uint32_t>("period");
        QTest::addColumn<double>("tickCounts"); // the tick it must run at
        QTest::newRow("layout 1") << 1 << std::uint32_t(0) << 250.0;
        QTest::newRow("layout 2, nominal") << 2 << std::uint32_t(TREE_PERIOD_NOMINAL) << 250.0;
        QTest::newRow("layout 2, 3,300 ppm slow") << 2 << std::uint32_t(249.175 * 65536) << 249.175;
        QTest::newRow("layout 2, 2% fast") << 2 << std::uint32_t(TREE_PERIOD_MAX) << 255.0;
        QTest::newRow("layout 2, out of range") << 2 << std::uint32_t(300 * 65536) << 250.0;
    }

    void storedPeriodSetsTheTick()
    {
        QFETCH(int, layout);
        QFETCH(std::uint32_t, period);
        QFETCH(double, tickCounts);
        PlayerBench bench;
        const Bytes image = encodeShow(NewShow, NewWiring);
        Bytes slot = showSlotBytes(image, 3, period);
        if (layout == 1) {
            // Its header ends with its CRC at 14, the image right after it.
            slot.erase(slot.begin() + TREE_SLOT1_HEADER_SIZE, slot.begin() + TREE_SLOT_HEADER_SIZE);
            slot[TREE_SLOT_LAYOUT_AT] = TREE_SLOT_LAYOUT1;
            const std::uint16_t crc = treeCrc16(slot.data(), TREE_SLOT1_HEADER_CRC_AT);
            slot[TREE_SLOT1_HEADER_CRC_AT] = std::uint8_t(crc);
            slot[TREE_SLOT1_HEADER_CRC_AT + 1] = std::uint8_t(crc >> 8);
        }
        bench.board.loadFlash(slot, showSlotAddress(0));
        const std::uint64_t powerUp = bench.powerCycle();
        // The info block tells the period stored (none in layout 1: nominal).
        Bytes wanted = infoOf(image, TREE_FROM_SLOT_A, 3);
        wanted.resize(TREE_INFO_PERIOD_AT);
        wanted = wanted
                 + (layout == 1 ? Nominal
                                : le16(std::uint16_t(period)) + le16(std::uint16_t(period >> 16)));
        QCOMPARE(helloInfo(bench.hello), wanted);

        // Five seconds of the show: its milliseconds are ticks of that many timer counts, each
        // a whole count, none more than one off the mean.
        constexpr std::int64_t WindowMs = 5000;
        bench.runFor(powerUp, WindowMs + 500);
        const std::vector<LedSwitch> switches = scheduleFigureList(NewShow, WindowMs);
        std::vector<PinEdge> edges = edgesBetween(bench.board.edges(), powerUp, UINT64_MAX);
        std::erase_if(edges,
                      [](const PinEdge &edge) { return edge.pin.port == 'D' && edge.pin.bit < 2; });
        std::size_t first = 0;
        while (first < edges.size() && edges[first].high != !NewWiring.litWhenHigh)
            ++first;
        QVERIFY(edges.size() >= first + switches.size());
        const double cyclesPerCount = double(AvrSimulator::CyclesPerMs) / TREE_TICK_COUNTS;
        for (std::size_t i = 0; i < switches.size(); ++i) {
            const double wanted = double(switches[i].atMs - switches.front().atMs) * tickCounts
                                  * cyclesPerCount;
            const double came = double(edges[first + i].cycle - edges[first].cycle);
            QVERIFY2(std::abs(came - wanted) <= cyclesPerCount + MaxJitterCycles,
                     qPrintable(QString("edge %1 came %2 cycles off").arg(i).arg(came - wanted)));
        }
    }

    // The clock request: the board's count read back, its tick's period set, or refused out of
    // range.
    void clockRequest()
    {
        PlayerBench bench;
        const auto block = [](const std::optional<TreeFrame> &reply) {
            return reply ? readReply(*reply).rest : Bytes();
        };
        const auto le32 = [](const Bytes &bytes, std::size_t at) {
            return std::uint32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
                                 | std::uint32_t(bytes[at + 3]) << 24);
        };
        Bytes read = block(bench.port->request(TREE_CLOCK, {}, TimeoutMs));
        QCOMPARE(read.size(), std::size_t(TREE_CLOCK_BLOCK_SIZE));
        QCOMPARE(int(read[TREE_CLOCK_TICK_LENGTH_AT]), TREE_TICK_COUNTS);
        QCOMPARE(le32(read, TREE_CLOCK_PERIOD_AT), std::uint32_t(TREE_PERIOD_NOMINAL));
        QVERIFY(read[TREE_CLOCK_TIMER_AT] < TREE_TICK_COUNTS);
        // Each tick so far lasted 250 counts.
        QCOMPARE(le32(read, TREE_CLOCK_TICK_COUNT_AT), le32(read, TREE_CLOCK_TICK_AT) * 250);

        const std::uint32_t period = std::uint32_t(249.5 * 65536);
        const Bytes payload = le16(std::uint16_t(period)) + le16(std::uint16_t(period >> 16));
        Bytes set = block(bench.port->request(TREE_CLOCK, payload, TimeoutMs));
        QCOMPARE(le32(set, TREE_CLOCK_PERIOD_AT), period);
        bench.runFor(bench.board.cycle(), 1000);
        Bytes later = block(bench.port->request(TREE_CLOCK, {}, TimeoutMs));
        const double ticks = le32(later, TREE_CLOCK_TICK_AT) - le32(set, TREE_CLOCK_TICK_AT);
        const double counts = le32(later, TREE_CLOCK_TICK_COUNT_AT)
                              - le32(set, TREE_CLOCK_TICK_COUNT_AT);
        QVERIFY2(std::abs(counts / ticks - 249.5) * ticks <= 2,
                 qPrintable(QString::number(counts / ticks)));

        const Bytes tooLong = le16(0) + le16(300);
        QCOMPARE(statusOf(bench.port->request(TREE_CLOCK, tooLong, TimeoutMs)), TREE_BAD_LENGTH);
        QCOMPARE(le32(block(bench.port->request(TREE_CLOCK, {}, TimeoutMs)), TREE_CLOCK_PERIOD_AT),
                 period);
    }

    void newestValidSlotPlays_data()
    {
        QTest::addColumn<SlotCase>("placement");
        // Slot A holds the old show, slot B the new one, the EEPROM player 1's.
        QTest::newRow("nothing stored")
                << SlotCase { Slot::Erased, 0, Slot::Erased, 0, false, TREE_FROM_NOWHERE };
        QTest::newRow("slot A alone")
                << SlotCase { Slot::Valid, 1, Slot::Erased, 0, false, TREE_FROM_SLOT_A };
        QTest::newRow("slot B alone")
                << SlotCase { Slot::Erased, 0, Slot::Valid, 1, false, TREE_FROM_SLOT_B };
        QTest::newRow("B newer") << SlotCase { Slot::Valid, 1,     Slot::Valid,
                                               2,           false, TREE_FROM_SLOT_B };
        QTest::newRow("A newer") << SlotCase { Slot::Valid, 7,     Slot::Valid,
                                               6,           false, TREE_FROM_SLOT_A };
        QTest::newRow("B newer across 2^31")
                << SlotCase { Slot::Valid, 0x7FFFFFFF, Slot::Valid,
                              0x80000000,  false,      TREE_FROM_SLOT_B };
        QTest::newRow("B's header cut short")
                << SlotCase { Slot::Valid, 1, Slot::HeaderTorn, 2, false, TREE_FROM_SLOT_A };
        QTest::newRow("B's image broken")
                << SlotCase { Slot::Valid, 1, Slot::BodyBroken, 2, false, TREE_FROM_SLOT_A };
        QTest::newRow("A's image broken, older B")
                << SlotCase { Slot::BodyBroken, 9, Slot::Valid, 8, false, TREE_FROM_SLOT_B };
        QTest::newRow("both broken: player 1's show")
                << SlotCase { Slot::BodyBroken, 1, Slot::HeaderTorn, 2, true, TREE_FROM_EEPROM };
        QTest::newRow("a slot before player 1's show")
                << SlotCase { Slot::Valid, 1, Slot::Erased, 0, true, TREE_FROM_SLOT_A };
    }

    // At power-up the player plays the valid slot with the newest generation, with its own
    // wiring; else the show player 1 left in EEPROM; else nothing, every LED lit.
    void newestValidSlotPlays()
    {
        QFETCH(SlotCase, placement);
        PlayerBench bench;
        const Bytes oldImage = encodeShow(OldShow, OldWiring);
        const Bytes newImage = encodeShow(NewShow, NewWiring);
        const Bytes eepromImage = encodeShow(EepromShow, EepromWiring);
        const auto place = [&](Slot state, const Bytes &image, int slot, std::uint32_t generation) {
            if (state == Slot::Erased)
                return;
            Bytes bytes = showSlotBytes(image, generation);
            if (state == Slot::HeaderTorn)
                bytes[7] ^= 0x21; // in the generation: the magic stays
            if (state == Slot::BodyBroken)
                bytes[TREE_SLOT_HEADER_SIZE + TREE_IMAGE_HEAD_SIZE + 2] ^= 0x01;
            bench.board.loadFlash(bytes, showSlotAddress(slot));
        };
        place(placement.a, oldImage, 0, placement.generationA);
        place(placement.b, newImage, 1, placement.generationB);
        if (placement.eeprom) {
            const Bytes header = le16(TREE_EEPROM_MAGIC) + Bytes { TREE_EEPROM_LAYOUT, 0 }
                                 + le16(std::uint16_t(eepromImage.size()))
                                 + le16(treeCrc16(eepromImage));
            bench.board.loadEeprom(header + eepromImage);
        }
        const std::uint64_t powerUp = bench.powerCycle();
        bench.runFor(powerUp, 1500);
        const std::vector<PinEdge> edges = bench.board.edges();
        switch (placement.plays) {
        case TREE_FROM_NOWHERE:
            QCOMPARE(helloInfo(bench.hello),
                     (Bytes { 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 1, TREE_FROM_NOWHERE,
                              0, 0, 0, 0 }
                      + Nominal));
            // Every LED lit, and nothing more.
            QCOMPARE(edgesBetween(edges, powerUp + AvrSimulator::CyclesPerMs, UINT64_MAX).size(),
                     std::size_t(0));
            break;
        case TREE_FROM_SLOT_A:
            QCOMPARE(helloInfo(bench.hello),
                     infoOf(oldImage, TREE_FROM_SLOT_A, placement.generationA));
            VERIFY_TIMING(checkPlayback(edges, powerUp, OldShow, OldWiring, 1400));
            break;
        case TREE_FROM_SLOT_B:
            QCOMPARE(helloInfo(bench.hello),
                     infoOf(newImage, TREE_FROM_SLOT_B, placement.generationB));
            VERIFY_TIMING(checkPlayback(edges, powerUp, NewShow, NewWiring, 1400));
            break;
        case TREE_FROM_EEPROM:
            QCOMPARE(helloInfo(bench.hello), infoOf(eepromImage, TREE_FROM_EEPROM, 0));
            VERIFY_TIMING(checkPlayback(edges, powerUp, EepromShow, EepromWiring, 1400));
            break;
        }
    }

    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("reason"); // the byte after the status block; -1: none
        QTest::addColumn<bool>("showPlaysOn"); // the stored show played on through it
        QTest::newRow("a flipped byte") << Fault::FlippedByte << TREE_BAD_CRC << -1 << true;
        QTest::newRow("a dropped byte") << Fault::DroppedByte << TREE_CUT_FRAME << -1 << true;
        QTest::newRow("a length over the limit") << Fault::TooLong << TREE_TOO_LONG << -1 << true;
        QTest::newRow("a wrong length") << Fault::WrongLength << TREE_BAD_LENGTH << -1 << true;
        QTest::newRow("an unknown type") << Fault::UnknownType << TREE_UNKNOWN_TYPE << -1 << true;
        QTest::newRow("player 1's store of a show into EEPROM")
                << Fault::PlayerOneStore << TREE_UNKNOWN_TYPE << -1 << true;
        QTest::newRow("a live list with a bad record")
                << Fault::BadRecord << TREE_BAD_SHOW << TREE_SHOW_RECORD << true;
        QTest::newRow("a live list with a pin twice")
                << Fault::PinTwice << TREE_BAD_SHOW << TREE_SHOW_WIRING << true;
        QTest::newRow("more of a live list that does not play")
                << Fault::MoreWithoutPlay << TREE_NOT_LIVE << TREE_LIVE_ENDED << true;
        QTest::newRow("more of a live list than it has room for")
                << Fault::MoreThanRoom << TREE_BAD_SHOW << TREE_SHOW_TOO_BIG << false;
    }

    // Each fault is refused with its status, the stored show playing on undisturbed where no
    // live list had started; a valid live list then plays, and the stored show is unchanged.
    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(int, status);
        QFETCH(int, reason);
        QFETCH(bool, showPlaysOn);

        PlayerBench bench;
        const Bytes oldImage = encodeShow(OldShow, TreeWiring());
        const std::uint64_t oldStart = bench.storeAndPowerCycle(oldImage);
        bench.runFor(oldStart, 300);

        BoardPort &port = *bench.port;
        const Bytes part = playPart(TREE_LIVE_LAST, TreeWiring(), recordsOf(NewShow));
        const auto sendRaw = [&](const Bytes &frame, std::uint8_t type, std::uint8_t seq) {
            port.write(frame);
            for (;;) {
                const std::optional<ParsedFrame> got = port.nextFrame(TimeoutMs);
                if (!got)
                    return std::optional<TreeFrame>();
                if (got->frame.type == TREE_REPLY(type) && got->frame.seq == seq)
                    return std::optional<TreeFrame>(got->frame);
            }
        };
        std::optional<TreeFrame> reply;
        switch (fault) {
        case Fault::FlippedByte:
        case Fault::DroppedByte: {
            const std::uint8_t seq = port.nextSeq();
            Bytes frame = buildFrame({ TREE_LIVE_PLAY, seq, part });
            if (fault == Fault::FlippedByte)
                frame[9] ^= 0x04;
            else
                frame.erase(frame.begin() + 9);
            reply = sendRaw(frame, TREE_LIVE_PLAY, seq);
            break;
        }
        case Fault::TooLong: {
            const std::uint8_t seq = port.nextSeq();
            reply = sendRaw(withCrc({ TREE_LIVE_PLAY, seq, 0x2C, 0x01, 1, 2, 3 }), TREE_LIVE_PLAY,
                            seq);
            break;
        }
        case Fault::WrongLength:
            reply = port.request(TREE_LIVE_PLAY, { TREE_LIVE_LAST, 2, 3 }, TimeoutMs);
            break;
        case Fault::UnknownType:
            reply = port.request(0x42, { 1 }, TimeoutMs);
            break;
        case Fault::PlayerOneStore:
            reply = port.request(0x02, le16(std::uint16_t(oldImage.size())) + le16(0), TimeoutMs);
            break;
        case Fault::BadRecord:
        case Fault::PinTwice: {
            Bytes bad = part;
            if (fault == Fault::BadRecord)
                bad[1 + TREE_WIRING_SIZE + TREE_LIVE_START_SIZE + 1] = 0; // no frames
            else
                bad[1 + 3] = bad[1 + 4];
            reply = port.request(TREE_LIVE_PLAY, bad, TimeoutMs);
            break;
        }
        case Fault::MoreWithoutPlay:
            reply = port.request(TREE_LIVE_MORE, morePart(0, recordsOf(NewShow)), TimeoutMs);
            break;
        case Fault::MoreThanRoom: {
            // Figures that play for long, so that none leaves the room while this runs, the
            // board keeping to wall time.
            bench.board.setPaced(true);
            const std::vector<FigureState> slow(47, figureOf(1, { 3, 8, 8, 8, 8, 8, 8, 8 }, 5000));
            const Bytes records = recordsOf(slow); // a part's worth
            reply = port.request(TREE_LIVE_PLAY, playPart(0, TreeWiring(), recordsOf(slow, 0, 1)),
                                 TimeoutMs);
            QCOMPARE(statusOf(reply), TREE_OK);
            int room = roomOf(reply);
            QVERIFY(room > 0);
            for (;;) {
                const int size = int(records.size());
                reply = port.request(TREE_LIVE_MORE, morePart(0, records), TimeoutMs);
                if (size > room)
                    break;
                QCOMPARE(statusOf(reply), TREE_OK);
                // Less room, but for the figures taken into the switch queue meanwhile.
                QVERIFY(roomOf(reply) < room);
                room = roomOf(reply);
            }
            break;
        }
        }
        QVERIFY(reply);
        QCOMPARE(int(statusOf(reply)), status);
        QCOMPARE(reasonOf(reply), reason);

        // The stored show is still the stored one.
        const std::optional<TreeFrame> info = port.request(TREE_SHOW_INFO, {}, TimeoutMs);
        QVERIFY(info);
        const Bytes stored = readReply(*info).rest;
        const Bytes oldInfo = infoOf(oldImage, TREE_FROM_SLOT_A, 1);
        QCOMPARE(Bytes(stored.begin() + 1, stored.end()),
                 Bytes(oldInfo.begin() + 1, oldInfo.end()));
        bench.runFor(bench.lastReceivedCycle(), 300);

        QCOMPARE(statusOf(port.request(TREE_LIVE_PLAY, part, TimeoutMs)), TREE_OK);
        const std::uint64_t newStart = bench.lastReceivedCycle();
        bench.runFor(newStart, onePassMs(NewShow) + 200);
        const std::vector<PinEdge> edges = bench.board.edges();
        if (showPlaysOn) {
            std::uint64_t oldFirst = 0;
            checkPlayback(edges, oldStart, OldShow, TreeWiring(), 1, &oldFirst);
            const auto oldWindowMs
                    = std::int64_t((newStart - oldFirst) / AvrSimulator::CyclesPerMs);
            VERIFY_TIMING(checkPlayback(edges, oldStart, OldShow, TreeWiring(), oldWindowMs));
        }
        VERIFY_LIVE_TIMING(
                checkPlayback(edges, newStart, NewShow, TreeWiring(), onePassMs(NewShow)));
    }

    void livePlay()
    {
        PlayerBench bench;
        bench.storeAndPowerCycle(encodeShow(OldShow, TreeWiring()));
        bench.runFor(bench.board.cycle(), 500);

        const std::vector<FigureState> live = manyFigures(12, 3);
        const Bytes part = playPart(TREE_LIVE_LAST, TreeWiring(), recordsOf(live));
        const std::optional<TreeFrame> played
                = bench.port->request(TREE_LIVE_PLAY, part, TimeoutMs);
        QCOMPARE(statusOf(played), TREE_OK);
        const std::uint64_t lastByte = bench.lastReceivedCycle();
        const std::int64_t passMs = onePassMs(live);
        QVERIFY(passMs > 100);
        bench.runFor(lastByte, passMs + 1000);

        std::uint64_t firstEdge = 0;
        const std::vector<PinEdge> edges = bench.board.edges();
        VERIFY_LIVE_TIMING(checkPlayback(edges, lastByte, live, TreeWiring(), passMs, &firstEdge));
        QVERIFY2(firstEdge - lastByte <= 5 * AvrSimulator::CyclesPerMs,
                 qPrintable(QString("the first edge came %1 cycles after the frame")
                                    .arg(firstEdge - lastByte)));
        // Played once: the end holds, with every LED lit.
        QCOMPARE(edgesBetween(edges, firstEdge + std::uint64_t(passMs) * AvrSimulator::CyclesPerMs,
                              UINT64_MAX)
                         .size(),
                 std::size_t(0));

        // Stopped half-way, the LEDs stay as they are.
        QCOMPARE(statusOf(bench.port->request(TREE_LIVE_PLAY, part, TimeoutMs)), TREE_OK);
        bench.runFor(bench.lastReceivedCycle(), passMs / 2);
        QCOMPARE(statusOf(bench.port->request(TREE_LIVE_STOP, {}, TimeoutMs)), TREE_OK);
        const std::uint64_t stopped = bench.lastReceivedCycle();
        bench.runFor(stopped, passMs);
        QCOMPARE(edgesBetween(bench.board.edges(), stopped + AvrSimulator::CyclesPerMs, UINT64_MAX)
                         .size(),
                 std::size_t(0));

        // Resumed, the stored show plays from its start.
        QCOMPARE(statusOf(bench.port->request(TREE_RESUME, {}, TimeoutMs)), TREE_OK);
        const std::uint64_t resumed = bench.lastReceivedCycle();
        bench.runFor(resumed, 3000);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), resumed, OldShow, TreeWiring(), 2900));
    }

    // A list longer than the board's room, sent in parts while it plays: each figure starts on
    // the millisecond its predecessor ends, with no drift from the first edge to the last.
    void liveListInParts()
    {
        PlayerBench bench;
        // The board keeps to wall time, as the parts come at the host's pace.
        bench.board.setPaced(true);
        const std::vector<FigureState> live = smallFigures(200, 11);
        const std::vector<Bytes> records = encodeRecords(live);
        std::size_t next = 4;
        const std::optional<TreeFrame> started = bench.port->request(
                TREE_LIVE_PLAY, playPart(0, NewWiring, recordsOf(live, 0, next)), TimeoutMs);
        QCOMPARE(statusOf(started), TREE_OK);
        const std::uint64_t lastByte = bench.lastReceivedCycle();
        int room = roomOf(started);
        std::size_t sent = 0;
        for (std::size_t i = 0; i < next; ++i)
            sent += records[i].size();
        QVERIFY(recordsOf(live).size() > 600); // more than the room
        while (next < records.size()) {
            Bytes part;
            while (next < records.size() && part.size() + records[next].size() <= std::size_t(room)
                   && part.size() + records[next].size() < 60)
                part = part + records[next++];
            const std::optional<TreeFrame> reply = bench.port->request(
                    TREE_LIVE_MORE, morePart(next == records.size() ? TREE_LIVE_LAST : 0, part),
                    TimeoutMs);
            QCOMPARE(statusOf(reply), TREE_OK);
            room = roomOf(reply);
            if (part.empty())
                bench.runFor(bench.board.cycle(), 20);
        }
        const std::int64_t passMs = onePassMs(live);
        bench.runFor(lastByte, passMs + 500);
        std::uint64_t firstEdge = 0;
        const std::vector<PinEdge> edges = bench.board.edges();
        VERIFY_LIVE_TIMING(checkPlayback(edges, lastByte, live, NewWiring, passMs, &firstEdge));
        QCOMPARE(edgesBetween(edges, firstEdge + std::uint64_t(passMs) * AvrSimulator::CyclesPerMs,
                              UINT64_MAX)
                         .size(),
                 std::size_t(0));
    }

    // A host that falls behind: the board plays the figures it has, whole, then ends the list
    // and holds its end; the late part is refused, and a new list plays.
    void liveListThatRunsDry()
    {
        PlayerBench bench;
        bench.storeAndPowerCycle(encodeShow(OldShow, TreeWiring()));
        bench.runFor(bench.board.cycle(), 200);
        const std::vector<FigureState> first { figureOf(2, { 1, 4, 8, 8, 8, 8, 8, 8 }, 10),
                                               figureOf(1, { 6, 8, 8, 8, 8, 8, 8, 8 }, 25) };
        QCOMPARE(statusOf(bench.port->request(
                         TREE_LIVE_PLAY, playPart(0, TreeWiring(), recordsOf(first)), TimeoutMs)),
                 TREE_OK);
        const std::uint64_t lastByte = bench.lastReceivedCycle();
        bench.runFor(lastByte, onePassMs(first) + 300);
        const std::optional<TreeFrame> late = bench.port->request(
                TREE_LIVE_MORE, morePart(TREE_LIVE_LAST, recordsOf(NewShow)), TimeoutMs);
        QCOMPARE(int(statusOf(late)), TREE_NOT_LIVE);
        QCOMPARE(reasonOf(late), TREE_LIVE_LATE);
        bench.runFor(bench.lastReceivedCycle(), 300);

        std::uint64_t firstEdge = 0;
        const std::vector<PinEdge> edges = bench.board.edges();
        VERIFY_LIVE_TIMING(
                checkPlayback(edges, lastByte, first, TreeWiring(), onePassMs(first), &firstEdge));
        // Nothing after the last whole figure: the late records never played.
        QCOMPARE(edgesBetween(edges,
                              firstEdge
                                      + std::uint64_t(onePassMs(first)) * AvrSimulator::CyclesPerMs,
                              UINT64_MAX)
                         .size(),
                 std::size_t(0));
        const std::optional<TreeFrame> info = bench.port->request(TREE_SHOW_INFO, {}, TimeoutMs);
        QVERIFY(info);
        QCOMPARE(readReply(*info).rest[0], std::uint8_t(TREE_INFO_SHOW_STORED | TREE_INFO_LIVE));

        QCOMPARE(statusOf(bench.port->request(
                         TREE_LIVE_PLAY, playPart(TREE_LIVE_LAST, TreeWiring(), recordsOf(NewShow)),
                         TimeoutMs)),
                 TREE_OK);
        const std::uint64_t again = bench.lastReceivedCycle();
        bench.runFor(again, onePassMs(NewShow) + 100);
        VERIFY_LIVE_TIMING(checkPlayback(bench.board.edges(), again, NewShow, TreeWiring(),
                                         onePassMs(NewShow)));
    }

    void wiring_data()
    {
        QTest::addColumn<TreeWiring>("wiring");
        QTest::newRow("the default pins, lit low")
                << TreeWiring { { 2, 3, 4, 5, 6, 7, 8, 9 }, false };
        QTest::newRow("the analog pins and D10..D12, lit high")
                << TreeWiring { { 19, 14, 18, 15, 17, 16, 10, 12 }, true };
        QTest::newRow("mixed, lit low") << TreeWiring { { 11, 2, 14, 9, 3, 19, 4, 10 }, false };
    }

    // The wiring stored with the show: the LEDs' own pins at their levels, the pins left out
    // released, and the same after a power cycle.
    void wiring()
    {
        QFETCH(TreeWiring, wiring);
        PlayerBench bench;
        const std::uint64_t stored = bench.storeAndPowerCycle(encodeShow(NewShow, wiring));
        bench.runFor(stored, 1500);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), stored, NewShow, wiring, 1400));

        const std::uint64_t powerUp = bench.powerCycle();
        bench.runFor(powerUp, 1500);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), powerUp, NewShow, wiring, 1400));
        // Every pin that holds no LED is an input without pull-up; every LED pin an output.
        const std::array<PortState, 3> ports = bench.board.portStates();
        for (std::size_t index = 0; index < ports.size(); ++index) {
            for (int bit = 0; bit < 8; ++bit) {
                const AvrPin pin { AvrSimulator::Ports[index], bit };
                bool isLed = false;
                for (const int arduinoPin : wiring.pins)
                    isLed = isLed || avrPinOf(arduinoPin) == pin;
                const bool output = ports[index].ddr >> bit & 1;
                // D0 and D1 are the serial port's, B5 the bootloader's LED.
                if (pin == AvrPin { 'D', 0 } || pin == AvrPin { 'D', 1 }
                    || pin == AvrPin { 'B', 5 })
                    continue;
                QVERIFY2(output == isLed, qPrintable(QString("P%1%2").arg(pin.port).arg(bit)));
                if (!isLed)
                    QVERIFY(!(ports[index].port >> bit & 1));
            }
        }
    }

    // The player's clock wraps after 2^32 ms (49.7 days): its test build starts a second before
    // the wrap. A stored show, a live list in parts and a frame cut short all go on across it.
    void clockWrap()
    {
        PlayerBench bench(PlayerBench::Start::AtPowerOn, playerWrapImage());
        QVERIFY(bench.hello);
        QVERIFY(readReply(bench.hello->frame).millis - playerWrapStartMs() < 100);
        const std::vector<FigureState> show = manyFigures(30, 5);
        const std::uint64_t powerUp = bench.storeAndPowerCycle(encodeShow(show, TreeWiring()));
        bench.runFor(powerUp, 3500);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), powerUp, show, TreeWiring(), 3000));

        // A live list started before the wrap, its second part sent across it, the board
        // keeping to wall time while the host sends.
        bench.board.setPaced(true);
        const std::uint64_t again = bench.powerCycle();
        bench.runFor(again, 700);
        const std::vector<FigureState> live { figureOf(2, { 0, 3, 8, 8, 8, 8, 8, 8 }, 70),
                                              figureOf(3, { 5, 1, 7, 8, 8, 8, 8, 8 }, 40),
                                              figureOf(1, { 2, 8, 8, 8, 8, 8, 8, 8 }, 90) };
        QCOMPARE(statusOf(bench.port->request(TREE_LIVE_PLAY,
                                              playPart(0, TreeWiring(), recordsOf(live, 0, 1)),
                                              TimeoutMs)),
                 TREE_OK);
        const std::uint64_t started = bench.lastReceivedCycle();
        bench.runFor(started, 250);
        QCOMPARE(statusOf(bench.port->request(
                         TREE_LIVE_MORE, morePart(TREE_LIVE_LAST, recordsOf(live, 1)), TimeoutMs)),
                 TREE_OK);
        bench.runFor(started, onePassMs(live) + 200);
        VERIFY_LIVE_TIMING(
                checkPlayback(bench.board.edges(), started, live, TreeWiring(), onePassMs(live)));
        // The clock wrapped meanwhile.
        QVERIFY(readReply(*bench.port->request(TREE_HELLO, {}, TimeoutMs)).millis < 10000);

        // A frame cut short 20 ms before the wrap is answered once the gap passed, after it: on
        // the chip alone, so that the frame comes in on the cycle chosen.
        AvrSimulator chip(playerWrapImage());
        std::vector<std::pair<std::uint8_t, std::uint64_t>> sent;
        chip.setUartOutput([&](std::uint8_t byte) { sent.emplace_back(byte, chip.cycle()); });
        chip.runUntil(980 * AvrSimulator::CyclesPerMs);
        const std::size_t helloBytes = sent.size();
        chip.sendToUart({ TREE_MARKER0, TREE_MARKER1, TREE_HELLO, 77 });
        const std::uint64_t lastByte = chip.uartReceived().back().cycle;
        chip.runUntil(lastByte + 100 * AvrSimulator::CyclesPerMs);
        QVERIFY(sent.size() > helloBytes);
        const std::uint64_t answered = sent[helloBytes].second;
        QVERIFY2(answered - lastByte > TREE_FRAME_GAP_MS * AvrSimulator::CyclesPerMs
                         && answered - lastByte
                                    < (TREE_FRAME_GAP_MS + 3) * AvrSimulator::CyclesPerMs,
                 qPrintable(QString::number(answered - lastByte)));
        Bytes reply;
        for (std::size_t i = helloBytes; i < sent.size(); ++i)
            reply.push_back(sent[i].first);
        FrameParser parser;
        const std::vector<ParsedFrame> frames = parser.feed(reply, 0);
        QCOMPARE(frames.size(), std::size_t(1));
        QCOMPARE(frames[0].frame.seq, std::uint8_t(77));
        QCOMPARE(readReply(frames[0].frame).status, TREE_CUT_FRAME);
        // Said after the wrap, as the frame came before it.
        QVERIFY(readReply(frames[0].frame).millis < TREE_FRAME_GAP_MS);
    }

    // A frame stops for the gap time, and its next byte comes just as the player decides that
    // it was cut: the frame is answered either as cut, its late bytes dropped, or as the
    // frame it became with them, never handed on half written. The chip runs alone, so that
    // each byte comes in on the cycle chosen.
    void frameCutAsAByteArrives()
    {
        // A stop request with a payload byte too many: answered as cut, or as of the wrong
        // length once whole; its first part, then the rest.
        const Bytes frame = buildFrame({ TREE_LIVE_STOP, 9, { 0x11, 0x22 } });
        const Bytes head(frame.begin(), frame.begin() + 7);
        const Bytes rest(frame.begin() + 7, frame.end());
        constexpr std::uint64_t Gap = (TREE_FRAME_GAP_MS + 1) * AvrSimulator::CyclesPerMs;

        // Returns the statuses of the replies with seq 9, and when the first reply byte went.
        struct Outcome {
            std::vector<int> statuses;
            std::uint64_t firstReplyCycle = 0;
        };
        const auto attempt = [&](std::optional<std::uint64_t> restAfter) {
            AvrSimulator chip(playerImage());
            Bytes sent;
            bool listening = false;
            std::uint64_t firstReply = 0;
            chip.setUartOutput([&](std::uint8_t byte) {
                sent.push_back(byte);
                if (listening && !firstReply)
                    firstReply = chip.cycle();
            });
            chip.runUntil(20 * AvrSimulator::CyclesPerMs); // past the hello
            const std::size_t helloBytes = sent.size();
            listening = true;
            chip.sendToUart(head);
            const std::uint64_t headIn = chip.uartReceived().back().cycle;
            if (restAfter) {
                chip.runUntil(headIn + *restAfter);
                chip.sendToUart(rest);
            }
            chip.runUntil(headIn + Gap + 20 * AvrSimulator::CyclesPerMs);
            Outcome outcome;
            FrameParser parser;
            for (const ParsedFrame &parsed :
                 parser.feed(sent.data() + helloBytes, sent.size() - helloBytes, 0)) {
                if (parsed.frame.seq == 9 && !parsed.frame.payload.empty())
                    outcome.statuses.push_back(parsed.frame.payload[0]);
            }
            outcome.firstReplyCycle = firstReply ? firstReply - headIn : 0;
            return outcome;
        };
        // Alone, the first part is answered as cut: when tells where to look.
        const Outcome alone = attempt(std::nullopt);
        QCOMPARE(alone.statuses, std::vector<int> { TREE_CUT_FRAME });
        QVERIFY(alone.firstReplyCycle > Gap - AvrSimulator::CyclesPerMs);
        // The rest sent from before the decision (its first byte takes a byte's time on the
        // line, the reply's first byte as long) to after it, a few cycles apart.
        int cut = 0, whole = 0;
        for (std::uint64_t after = alone.firstReplyCycle - 5000; after < alone.firstReplyCycle;
             after += 6) {
            const Outcome outcome = attempt(after);
            const bool fine = outcome.statuses == std::vector<int> { TREE_CUT_FRAME }
                              || outcome.statuses == std::vector<int> { TREE_BAD_LENGTH };
            QVERIFY2(fine, qPrintable(QString("the rest %1 cycles after the first part: replies "
                                              "%2")
                                              .arg(after)
                                              .arg(QString::fromStdString([&] {
                                                  std::string text;
                                                  for (const int status : outcome.statuses)
                                                      text += std::to_string(status) + " ";
                                                  return text;
                                              }()))));
            (outcome.statuses.front() == TREE_CUT_FRAME ? cut : whole) += 1;
        }
        // Both came: the sweep crossed the moment of the decision.
        QVERIFY2(cut > 0 && whole > 0, qPrintable(QString("%1 cut, %2 whole, first reply %3")
                                                          .arg(cut)
                                                          .arg(whole)
                                                          .arg(alone.firstReplyCycle)));
    }
};

QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
