// The tree's player on the simulated board, driven through its serial port: its hello, a
// stored show played at the moments of the window's schedule (also after a power cycle), the
// faults it refuses while the old show plays on, live play, and the wiring.

#include "playerbench.h"

#include "tests/support/namedfigures.h"

#include "board/protocol.h"
#include "firmware/showcodec.h"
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

// A few figures, all playing.
const std::vector<FigureState> OldShow { figureOf(2, { 0, 1, 2, 8, 8, 8, 8, 8 }, 7),
                                         figureOf(1, { 7, 6, 8, 8, 8, 8, 8, 8 }, 13) };
const std::vector<FigureState> NewShow { figureOf(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 11),
                                         figureOf(2, { 3, 8, 4, 8, 8, 8, 8, 8 }, 3) };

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

Bytes beginPayload(std::size_t length, std::uint16_t crc)
{
    Bytes payload = le16(std::uint16_t(length));
    const Bytes sum = le16(crc);
    payload.insert(payload.end(), sum.begin(), sum.end());
    return payload;
}

Bytes chunkPayload(const Bytes &image, std::size_t offset, std::size_t size)
{
    Bytes payload = le16(std::uint16_t(offset));
    payload.insert(payload.end(), image.begin() + std::ptrdiff_t(offset),
                   image.begin() + std::ptrdiff_t(std::min(image.size(), offset + size)));
    return payload;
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

enum class Fault {
    FlippedByte,
    DroppedByte,
    TooLong,
    WrongLength,
    UnknownType,
    ChunkOutOfPlace,
    CutTransfer,
    WrongCrc,
    BadRecord,
    PinTwice,
    TooBig,
    CommitWithoutBegin,
};

} // namespace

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
        // Protocol and player version, no show, the default wiring.
        QCOMPARE(hello.rest, (Bytes { TREE_PROTOCOL_VERSION, TREE_PLAYER_VERSION, 0, 0, 0, 0, 0, 0,
                                      0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 1 }));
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
    }

    // More than 80 figures, stored, then every edge for a minute, then again after the power
    // went off and on.
    void storedShowPlaysTheSchedule()
    {
        PlayerBench bench;
        const std::vector<FigureState> figures = manyFigures(120, 7);
        const Bytes image = encodeShow(figures, TreeWiring());
        QVERIFY(decodeShow(image).figures.size() >= 80);
        const std::optional<TreeFrame> commit = storeShow(*bench.port, image);
        QCOMPARE(statusOf(commit), TREE_OK);
        const std::uint64_t committed = bench.lastReceivedCycle();

        const std::optional<TreeFrame> info = bench.port->request(TREE_SHOW_INFO, {}, TimeoutMs);
        const Bytes expectedInfo = Bytes { TREE_INFO_SHOW_STORED }
                                   + le16(std::uint16_t(image.size())) + le16(treeCrc16(image))
                                   + le16(std::uint16_t(decodeShow(image).figures.size()))
                                   + Bytes { 2, 3, 4, 5, 6, 7, 8, 9, 1 };
        QVERIFY(info);
        QCOMPARE(readReply(*info).rest, expectedInfo);

        bench.runFor(committed, LongWindowMs + 1000);
        VERIFY_TIMING(
                checkPlayback(bench.board.edges(), committed, figures, TreeWiring(), LongWindowMs));

        const std::uint64_t powerUp = bench.board.powerCycle();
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

    // The largest show of figures of any numbers is stored whole and plays.
    void largestShow()
    {
        PlayerBench bench;
        std::vector<FigureState> figures(showFiguresMax(),
                                         figureOf(Max, { 0, 1, 2, 3, 4, 5, 6, 7 }, Max));
        // The first one short, so that the playback shows something within seconds.
        figures.front() = figureOf(0x1000000, { 7, 6, 5, 4, 3, 2, 1, 0 }, 0x1000);
        const Bytes image = encodeShow(figures, TreeWiring());
        QVERIFY(image.size() > TREE_SHOW_CAPACITY - TREE_RECORD_MAX_SIZE);
        const std::optional<TreeFrame> commit = storeShow(*bench.port, image);
        QCOMPARE(statusOf(commit), TREE_OK);
        const std::uint64_t committed = bench.lastReceivedCycle();
        bench.runFor(committed, 5 * 0x1000 + 1000);
        VERIFY_TIMING(
                checkPlayback(bench.board.edges(), committed, figures, TreeWiring(), 5 * 0x1000));

        bench.board.powerCycle();
        const std::optional<ParsedFrame> hello = bench.port->nextFrame(TimeoutMs);
        QVERIFY(hello);
        const PlayerReply read = readReply(hello->frame);
        QCOMPARE(Bytes(read.rest.begin() + 3, read.rest.begin() + 10),
                 Bytes { TREE_INFO_SHOW_STORED } + le16(std::uint16_t(image.size()))
                         + le16(treeCrc16(image)) + le16(std::uint16_t(showFiguresMax())));
    }

    void faults_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("reason"); // the byte after the status block; -1: none
        QTest::newRow("a flipped byte") << Fault::FlippedByte << TREE_BAD_CRC << -1;
        QTest::newRow("a dropped byte") << Fault::DroppedByte << TREE_CUT_FRAME << -1;
        QTest::newRow("a length over the limit") << Fault::TooLong << TREE_TOO_LONG << -1;
        QTest::newRow("a wrong length") << Fault::WrongLength << TREE_BAD_LENGTH << -1;
        QTest::newRow("an unknown type") << Fault::UnknownType << TREE_UNKNOWN_TYPE << -1;
        // The reply says how many bytes came so far: none.
        QTest::newRow("a chunk out of place") << Fault::ChunkOutOfPlace << TREE_BAD_OFFSET << 0;
        QTest::newRow("a cut transfer")
                << Fault::CutTransfer << TREE_BAD_SHOW << TREE_SHOW_INCOMPLETE;
        QTest::newRow("a show that fails its CRC")
                << Fault::WrongCrc << TREE_BAD_SHOW << TREE_SHOW_CRC;
        QTest::newRow("a show with a bad record")
                << Fault::BadRecord << TREE_BAD_SHOW << TREE_SHOW_RECORD;
        QTest::newRow("a show with a pin twice")
                << Fault::PinTwice << TREE_BAD_SHOW << TREE_SHOW_WIRING;
        QTest::newRow("a show too big") << Fault::TooBig << TREE_BAD_SHOW << TREE_SHOW_TOO_BIG;
        QTest::newRow("a commit without a begin")
                << Fault::CommitWithoutBegin << TREE_BAD_SHOW << TREE_SHOW_NOT_BEGUN;
    }

    // Each fault is refused with its status while the old show plays on undisturbed; a
    // second write then stores and plays the new show.
    void faults()
    {
        QFETCH(Fault, fault);
        QFETCH(int, status);
        QFETCH(int, reason);

        PlayerBench bench;
        const Bytes oldImage = encodeShow(OldShow, TreeWiring());
        QCOMPARE(statusOf(storeShow(*bench.port, oldImage)), TREE_OK);
        const std::uint64_t oldStart = bench.lastReceivedCycle();
        bench.runFor(oldStart, 300);

        const Bytes image = encodeShow(NewShow, TreeWiring());
        const std::uint16_t crc = treeCrc16(image);
        BoardPort &port = *bench.port;
        const auto begin = [&](std::size_t length, std::uint16_t sum) {
            return statusOf(port.request(TREE_SHOW_BEGIN, beginPayload(length, sum), TimeoutMs));
        };
        std::optional<TreeFrame> reply;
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
        switch (fault) {
        case Fault::FlippedByte:
        case Fault::DroppedByte: {
            QCOMPARE(begin(image.size(), crc), TREE_OK);
            const std::uint8_t seq = port.nextSeq();
            Bytes frame
                    = buildFrame({ TREE_SHOW_CHUNK, seq, chunkPayload(image, 0, image.size()) });
            if (fault == Fault::FlippedByte)
                frame[9] ^= 0x04;
            else
                frame.erase(frame.begin() + 9);
            reply = sendRaw(frame, TREE_SHOW_CHUNK, seq);
            break;
        }
        case Fault::TooLong: {
            const std::uint8_t seq = port.nextSeq();
            reply = sendRaw(withCrc({ TREE_LIVE_PLAY, seq, 0x2C, 0x01, 1, 2, 3 }), TREE_LIVE_PLAY,
                            seq);
            break;
        }
        case Fault::WrongLength:
            reply = port.request(TREE_SHOW_BEGIN, { 1, 2, 3 }, TimeoutMs);
            break;
        case Fault::UnknownType:
            reply = port.request(0x42, { 1 }, TimeoutMs);
            break;
        case Fault::ChunkOutOfPlace:
            QCOMPARE(begin(image.size(), crc), TREE_OK);
            reply = port.request(TREE_SHOW_CHUNK, chunkPayload(image, 4, 4), TimeoutMs);
            break;
        case Fault::CutTransfer:
            QCOMPARE(begin(image.size(), crc), TREE_OK);
            QCOMPARE(statusOf(port.request(TREE_SHOW_CHUNK, chunkPayload(image, 0, 8), TimeoutMs)),
                     TREE_OK);
            reply = port.request(TREE_SHOW_COMMIT, {}, TimeoutMs);
            break;
        case Fault::WrongCrc:
        case Fault::BadRecord:
        case Fault::PinTwice: {
            Bytes bad = image;
            if (fault == Fault::BadRecord)
                bad[TREE_IMAGE_HEAD_SIZE + 1] = 0; // no frames
            if (fault == Fault::PinTwice)
                bad[3] = bad[4];
            QCOMPARE(begin(bad.size(), fault == Fault::WrongCrc ? crc ^ 1 : treeCrc16(bad)),
                     TREE_OK);
            QCOMPARE(statusOf(port.request(TREE_SHOW_CHUNK, chunkPayload(bad, 0, bad.size()),
                                           TimeoutMs)),
                     TREE_OK);
            reply = port.request(TREE_SHOW_COMMIT, {}, TimeoutMs);
            break;
        }
        case Fault::TooBig:
            reply = port.request(TREE_SHOW_BEGIN, beginPayload(TREE_SHOW_CAPACITY + 1, 0),
                                 TimeoutMs);
            break;
        case Fault::CommitWithoutBegin:
            reply = port.request(TREE_SHOW_COMMIT, {}, TimeoutMs);
            break;
        }
        QVERIFY(reply);
        QCOMPARE(int(statusOf(reply)), status);
        QCOMPARE(reasonOf(reply), reason);

        // The old show is still the stored one, and played on without a break.
        const std::optional<TreeFrame> info = port.request(TREE_SHOW_INFO, {}, TimeoutMs);
        QVERIFY(info);
        const Bytes stored = readReply(*info).rest;
        QCOMPARE(Bytes(stored.begin(), stored.begin() + 5),
                 Bytes { TREE_INFO_SHOW_STORED } + le16(std::uint16_t(oldImage.size()))
                         + le16(treeCrc16(oldImage)));
        bench.runFor(bench.lastReceivedCycle(), 300);

        QCOMPARE(statusOf(storeShow(port, image)), TREE_OK);
        const std::uint64_t newStart = bench.lastReceivedCycle();
        bench.runFor(newStart, 2000);
        const std::vector<PinEdge> edges = bench.board.edges();
        std::uint64_t oldFirst = 0;
        const FirmwareTiming before
                = checkPlayback(edges, oldStart, OldShow, TreeWiring(), 1, &oldFirst);
        const auto oldWindowMs = std::int64_t((newStart - oldFirst) / AvrSimulator::CyclesPerMs);
        VERIFY_TIMING(checkPlayback(edges, oldStart, OldShow, TreeWiring(), oldWindowMs));
        VERIFY_TIMING(checkPlayback(edges, newStart, NewShow, TreeWiring(), 1900));
    }

    void livePlay()
    {
        PlayerBench bench;
        QCOMPARE(statusOf(storeShow(*bench.port, encodeShow(OldShow, TreeWiring()))), TREE_OK);
        bench.runFor(bench.lastReceivedCycle(), 500);

        const std::vector<FigureState> live = manyFigures(12, 3);
        const Bytes image = encodeShow(live, TreeWiring(), TREE_LIVE_CAPACITY);
        const std::optional<TreeFrame> played
                = bench.port->request(TREE_LIVE_PLAY, image, TimeoutMs);
        QCOMPARE(statusOf(played), TREE_OK);
        const std::uint64_t lastByte = bench.lastReceivedCycle();
        const std::int64_t passMs = onePassMs(live);
        QVERIFY(passMs > 100);
        bench.runFor(lastByte, passMs + 1000);

        std::uint64_t firstEdge = 0;
        const std::vector<PinEdge> edges = bench.board.edges();
        VERIFY_TIMING(checkPlayback(edges, lastByte, live, TreeWiring(), passMs, &firstEdge));
        QVERIFY2(firstEdge - lastByte <= 5 * AvrSimulator::CyclesPerMs,
                 qPrintable(QString("the first edge came %1 cycles after the frame")
                                    .arg(firstEdge - lastByte)));
        // Played once: the end holds, with every LED lit.
        QCOMPARE(edgesBetween(edges, firstEdge + std::uint64_t(passMs) * AvrSimulator::CyclesPerMs,
                              UINT64_MAX)
                         .size(),
                 std::size_t(0));

        // Stopped half-way, the LEDs stay as they are.
        QCOMPARE(statusOf(bench.port->request(TREE_LIVE_PLAY, image, TimeoutMs)), TREE_OK);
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
        QCOMPARE(statusOf(storeShow(*bench.port, encodeShow(NewShow, wiring))), TREE_OK);
        const std::uint64_t committed = bench.lastReceivedCycle();
        bench.runFor(committed, 1500);
        VERIFY_TIMING(checkPlayback(bench.board.edges(), committed, NewShow, wiring, 1400));

        const std::uint64_t powerUp = bench.board.powerCycle();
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
};

QTEST_GUILESS_MAIN(TestPlayer)
#include "tst_player.moc"
