// The show image the tree's player stores: its bytes, what it leaves out, its limits and size,
// its place in flash, the records of a live list, and that what it plays is the list's own
// schedule.

#include "tests/support/namedfigures.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "firmware/showcodec.h"
#include "firmware/showslot.h"
#include "model/figurelistschedule.h"

#include <QTest>

#include <limits>
#include <random>

// Registers the types with Qt's meta-type system, through which addColumn and QFETCH pass the
// values of a row. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(FigureState)
Q_DECLARE_METATYPE(TreeWiring)

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// A figure with this order lights nothing, so the encoder leaves it out whatever its frame count
// and delay are.
constexpr std::array<std::int32_t, 8> Empty {
    NoLed, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed
};

// An order of these LEDs, the other slots empty.
std::array<std::int32_t, 8> leds(std::initializer_list<std::int32_t> steps)
{
    // Takes at most eight steps, since the copy does not check for the end of the array.
    std::array<std::int32_t, 8> order = Empty;
    std::copy(steps.begin(), steps.end(), order.begin());
    return order;
}

// The largest record: eight steps, and a frame count and delay of four bytes each.
FigureState largestFigure()
{
    return figureOf(Max, { 0, 1, 2, 3, 4, 5, 6, 7 }, Max);
}

// What a default TreeWiring encodes to: the pins of LEDs 0 to 7 in order, then the polarity, 1 for
// lit high and 0 for lit low.
const Bytes DefaultWiring { 2, 3, 4, 5, 6, 7, 8, 9, 1 };

// The left side is taken by value, so a chain of pieces grows a copy and constants such as
// DefaultWiring stay as they are.
Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The message of the ShowError thrown, empty when none was.
QString showError(const std::function<void()> &run)
{
    try {
        run();
        return {};
    } catch (const ShowError &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

// The encode rows pin the format to bytes written out by hand; the round trips then use decodeShow
// as the inverse of encodeShow. The decodeRefuses rows are hand-made as well, because they hold
// images that encodeShow does not produce. Qt runs each test once for every row of the slot with
// the same name and _data at its end.
class TestShowCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<std::vector<FigureState>>("figures");
        QTest::addColumn<TreeWiring>("wiring");
        QTest::addColumn<Bytes>("image");

        // After the nine wiring bytes comes the number of records in two bytes, low byte first,
        // then the records themselves. An empty list is still a valid image of eleven bytes.
        QTest::newRow("no figure")
                << std::vector<FigureState>() << TreeWiring() << DefaultWiring + Bytes { 0, 0 };
        // Red: 2 steps, 1-byte count and delay, LEDs 5 and 7 as 101 111.
        QTest::newRow("Red") << std::vector { redFigure().figure } << TreeWiring()
                             << DefaultWiring + Bytes { 1, 0, 0x01, 3, 200, 0x3D };
        // The head byte 0x6C holds three sizes, each less one: 4 in the low three bits for five
        // steps, 1 in the next two for a two-byte count, 3 in the next two for a four-byte delay.
        // The slots 8, 9 and -1 are dropped and the remaining steps close up.
        TreeWiring rewired { { 19, 18, 17, 16, 15, 14, 13, 12 }, false };
        QTest::newRow("the wiring, lit low, and wide fields")
                << std::vector { figureOf(256, { 7, 8, 9, -1, 0, 7, 7, 7 }, 0x1000000) } << rewired
                << Bytes { 19, 18, 17, 16, 15, 14, 13, 12, 0, 1, 0 }
                           // 5 steps, 2-byte count, 4-byte delay; LEDs 7 0 7 7 7.
                           + Bytes { 0x6C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0xC7, 0x7F };
        // Eight LEDs of three bits fill three bytes exactly, lowest bits first, so the record
        // takes 1 + 4 + 4 + 3 = 12 bytes.
        QTest::newRow("the largest record")
                << std::vector { largestFigure() } << TreeWiring()
                << DefaultWiring + Bytes { 1,    0,    0x7F, 0xFF, 0xFF, 0xFF, 0x7F,
                                           0xFF, 0xFF, 0xFF, 0x7F, 0x88, 0xC6, 0xFA };
        // Only Red is left of the six figures, and the stored count is 1, not 6. A delay of 0 or
        // less drops a figure just as a missing frame or LED does.
        QTest::newRow("figures that play nothing are left out")
                << std::vector { figureOf(0, { 1 }, 10), redFigure().figure,
                                 figureOf(5, Empty, 10), figureOf(-3, { 1 }, 10),
                                 figureOf(2, { 3 }, 0),  figureOf(2, { 3 }, Min) }
                << TreeWiring() << DefaultWiring + Bytes { 1, 0, 0x01, 3, 200, 0x3D };
    }

    void encode()
    {
        QFETCH(std::vector<FigureState>, figures);
        QFETCH(TreeWiring, wiring);
        QFETCH(Bytes, image);
        QCOMPARE(encodeShow(figures, wiring), image);
    }

    // Every frame count and delay of 1..2^31-1 comes back, in the fewest bytes.
    void roundTrip_data()
    {
        QTest::addColumn<FigureState>("figure");
        QTest::addColumn<int>("recordSize");
        // Each pair holds a value and the bytes it needs, taken at both ends of every width: 255
        // is the last to fit one byte, 256 the first to need two.
        const std::array<std::pair<std::int32_t, int>, 8> values { {
                { 1, 1 },
                { 255, 1 },
                { 256, 2 },
                { 65535, 2 },
                { 65536, 3 },
                { 0xFFFFFF, 3 },
                { 0x1000000, 4 },
                { Max, 4 },
        } };
        // The fixed 3 is the head byte, one byte for the other number (9 here) and one byte for
        // the LEDs, since one or two steps need at most six bits.
        for (const auto &[value, bytes] : values) {
            QTest::addRow("frame count %d", value)
                    << figureOf(value, leds({ 4, 2 }), 9) << 3 + bytes;
            QTest::addRow("delay %d", value) << figureOf(9, leds({ 6 }), value) << 3 + bytes;
        }
        for (int steps = 1; steps <= 8; ++steps) {
            std::array<std::int32_t, 8> order = Empty;
            for (int step = 0; step < steps; ++step)
                order[std::size_t(step)] = 7 - step;
            // The LED bits are rounded up to whole bytes: three steps are 9 bits, and (9 + 7) / 8
            // gives 2 bytes, so the record takes 5.
            QTest::addRow("%d steps", steps) << figureOf(2, order, 3) << 3 + (steps * 3 + 7) / 8;
        }
    }

    void roundTrip()
    {
        QFETCH(FigureState, figure);
        QFETCH(int, recordSize);
        // Each pin and the polarity differ from the default wiring, so a decoder that ignored the
        // stored wiring would be caught.
        const TreeWiring wiring { { 14, 2, 9, 13, 3, 19, 10, 4 }, false };
        const Bytes image = encodeShow({ figure }, wiring);
        QCOMPARE(image.size(), std::size_t(TREE_IMAGE_HEAD_SIZE + recordSize));
        const DecodedShow show = decodeShow(image);
        QCOMPARE(show.wiring, wiring);
        QCOMPARE(show.figures.size(), std::size_t(1));
        // The figure comes back slot for slot because its LEDs already stand at the front with the
        // empty slots behind them; gaps would be closed up by the encoding.
        QCOMPARE(show.figures[0], figure);
    }

    // Whatever the list holds, the tree plays what the window's schedule of the list shows.
    void decodedPlaysTheSameSchedule()
    {
        // Both tables mix ordinary values with the extremes and with those just past the valid
        // range, such as -1 and 8 around LEDs 0 to 7.
        constexpr std::array<std::int32_t, 9> delays { Min, -5, 0, 1, 2, 17, 150, 4000, Max };
        constexpr std::array<std::int32_t, 6> outside { Min, -1, 8, 9, 100, Max };
        // The fixed seed repeats the same lists on each run, so a failure can be reproduced.
        // Counts from 0 include the empty list, and frame counts from -1 include figures that do
        // not play.
        std::mt19937 random(16);
        std::uniform_int_distribution<int> count(0, 12), frames(-1, 4), percent(0, 99), led(0, 7);
        std::uniform_int_distribution<std::size_t> delay(0, delays.size() - 1),
                odd(0, outside.size() - 1);
        for (int list = 0; list < 200; ++list) {
            std::vector<FigureState> figures(std::size_t(count(random)));
            for (FigureState &figure : figures) {
                figure.FrameCount = frames(random);
                figure.DelayMs = delays[delay(random)];
                for (std::int32_t &slot : figure.BlinkOrder)
                    slot = percent(random) < 60 ? led(random) : outside[odd(random)];
            }
            const DecodedShow show = decodeShow(encodeShow(figures, TreeWiring()));
            // The schedules are compared, not the figures, because decoding gives back fewer
            // figures and closed-up orders when the list holds silent figures or slots outside 0
            // to 7.
            QCOMPARE(scheduleFigureList(show.figures, 60000), scheduleFigureList(figures, 60000));
        }
    }

    void largestShow()
    {
        // With every record at its greatest size, this is the longest list that fits whatever its
        // numbers are; smaller records leave room for more figures.
        const std::vector<FigureState> largest(showFiguresMax(), largestFigure());
        QCOMPARE(encodeShow(largest, TreeWiring()).size(),
                 std::size_t(TREE_IMAGE_HEAD_SIZE + TREE_RECORD_MAX_SIZE * showFiguresMax()));
        QCOMPARE(decodeShow(encodeShow(largest, TreeWiring())).figures, largest);

        std::vector<FigureState> oneMore = largest;
        oneMore.push_back(largestFigure());
        const std::size_t size = TREE_IMAGE_HEAD_SIZE + TREE_RECORD_MAX_SIZE * oneMore.size();
        // Shows that showFiguresMax is the true limit and not merely a low estimate: a single
        // further record passes the capacity.
        QVERIFY(size > TREE_SHOW_CAPACITY);
        QCOMPARE(showError([&] { encodeShow(oneMore, TreeWiring()); }),
                 QString("The %1 figures that play take %2 bytes on the tree, which holds %3 (at "
                         "least %4 figures of any numbers).")
                         .arg(oneMore.size())
                         .arg(size)
                         .arg(TREE_SHOW_CAPACITY)
                         .arg(showFiguresMax()));
        // Figures that play nothing take no room.
        oneMore.back().FrameCount = 0;
        // The silent last figure is gone from the image, so decoding gives the list without it.
        QCOMPARE(decodeShow(encodeShow(oneMore, TreeWiring())).figures, largest);
    }

    // What the window and the command line show before storing: the figures that play, the
    // image's bytes, the room; at least 1,000 figures of any numbers fit.
    void measuresTheShow()
    {
        // The last figure has a frame count of 0, so only two of the three are counted.
        const std::vector<FigureState> figures { redFigure().figure, largestFigure(),
                                                 figureOf(0, leds({ 1 }), 10) };
        const ShowSize size = measureShow(figures);
        QCOMPARE(size.figures, std::size_t(2));
        QCOMPARE(size.bytes, encodeShow(figures, TreeWiring()).size());
        QCOMPARE(size.capacity, std::size_t(TREE_SHOW_CAPACITY));
        QCOMPARE(size.figuresMax, showFiguresMax());
        QVERIFY(size.fits());
        QVERIFY(showFiguresMax() >= 1000);
        // Unlike encodeShow, measureShow must answer for a list that is too large instead of
        // throwing, so that its size can be shown.
        const std::vector<FigureState> tooMany(showFiguresMax() + 1, largestFigure());
        QVERIFY(!measureShow(tooMany).fits());
        QVERIFY(measureShow(std::vector<FigureState>(showFiguresMax(), largestFigure())).fits());
    }

    // A live list: the wiring, then one record per figure that plays, as in the image.
    void liveRecords()
    {
        // The middle figure has no LED and gets no record, which leaves two records for three
        // figures.
        const std::vector<FigureState> figures { redFigure().figure, figureOf(3, Empty, 5),
                                                 largestFigure() };
        const std::vector<Bytes> records = encodeRecords(figures);
        QCOMPARE(records.size(), std::size_t(2));
        const Bytes image = encodeShow(figures, TreeWiring());
        // Joining the separately encoded pieces must give the stored image byte for byte, so a
        // live list and a stored show share one record format.
        const Bytes expected = encodeWiring(TreeWiring()) + Bytes { 2, 0 } + records[0]
                               + records[1];
        QCOMPARE(expected, image);
        // encodeWiring refuses a doubled pin by itself, without encodeShow around it.
        const TreeWiring twice { { 2, 3, 4, 5, 6, 7, 8, 2 }, true };
        QCOMPARE(showError([&] { encodeWiring(twice); }),
                 QString("LEDs 0 and 7 are both wired to pin 2."));
    }

    // The slot's header: what the player checks, so that a header cut short or an image that
    // differs from it is no show.
    void slotHeader()
    {
        const Bytes image = encodeShow({ redFigure().figure }, TreeWiring());
        // The generation and tick period have four different bytes each, so a swapped byte order
        // shows up in the comparison below.
        const Bytes slot = showSlotBytes(image, 0x01020304, 0x00F9A1B2);
        QCOMPARE(slot.size(), std::size_t(TREE_FLASH_PAGE_SIZE));
        // Numbers stand low byte first. The image is 15 bytes long, so the high byte of its length
        // is 0. The last two bytes are compared with themselves here, only to fill the list; the
        // next check tests them.
        QCOMPARE(Bytes(slot.begin(), slot.begin() + 20),
                 (Bytes { 'P',
                          'L',
                          'S',
                          'H',
                          TREE_SLOT_LAYOUT,
                          0,
                          4,
                          3,
                          2,
                          1,
                          std::uint8_t(image.size()),
                          0,
                          std::uint8_t(treeCrc16(image)),
                          std::uint8_t(treeCrc16(image) >> 8),
                          0xB2,
                          0xA1,
                          0xF9,
                          0,
                          slot[18],
                          slot[19] }));
        // The header's own CRC covers the 18 bytes before it and is stored low byte first, whereas
        // the frames of the tree link send the high byte first.
        QCOMPARE(std::uint16_t(slot[18] | slot[19] << 8), treeCrc16(slot.data(), 18));
        QCOMPARE(Bytes(slot.begin() + 20, slot.begin() + 20 + std::ptrdiff_t(image.size())), image);
        // The rest of the page is filled with 0xFF, the value of erased flash.
        QVERIFY(std::all_of(slot.begin() + 20 + std::ptrdiff_t(image.size()), slot.end(),
                            [](std::uint8_t byte) { return byte == 0xFF; }));
        const std::optional<ShowSlotHeader> header = readShowSlotHeader(slot);
        QVERIFY(header);
        QCOMPARE(header->generation, 0x01020304u);
        QCOMPARE(header->length, image.size());
        QCOMPARE(header->crc, treeCrc16(image));
        QCOMPARE(header->tickPeriod, 0x00F9A1B2u);
        // Every byte of the header counts.
        for (std::size_t at = 0; at < TREE_SLOT_HEADER_SIZE; ++at) {
            Bytes torn = slot;
            torn[at] ^= 0x10;
            QVERIFY2(!readShowSlotHeader(torn), qPrintable(QString::number(at)));
        }
        // A full slot takes its pages to the last byte; one byte more does not fit.
        const std::vector<FigureState> full(showFiguresMax(), largestFigure());
        QCOMPARE(showSlotBytes(encodeShow(full, TreeWiring()), 1).size() % TREE_FLASH_PAGE_SIZE,
                 std::size_t(0));
        // An image of exactly the capacity still fits the slot together with its header; the limit
        // is checked on the image, before any bytes are returned.
        QVERIFY(showSlotBytes(Bytes(TREE_SHOW_CAPACITY, 0), 1).size() <= TREE_SLOT_SIZE);
        QVERIFY_THROWS_EXCEPTION(std::length_error,
                                 showSlotBytes(Bytes(TREE_SHOW_CAPACITY + 1, 0), 1));
        // The slots adjoin, so a slot longer than TREE_SLOT_SIZE would run into the next one.
        QCOMPARE(showSlotAddress(0) + TREE_SLOT_SIZE, showSlotAddress(1));
        // Both slots lie below the older Nano bootloader.
        QCOMPARE(showSlotAddress(1) + TREE_SLOT_SIZE, 0x7800u);
    }

    void wrongWiring_data()
    {
        QTest::addColumn<TreeWiring>("wiring");
        QTest::addColumn<QString>("message");
        // Pins 0 and 1 carry the board's serial line, so 2 is the lowest pin an LED may take.
        QTest::newRow("a serial pin") << TreeWiring { { 2, 3, 4, 5, 6, 7, 8, 1 }, true }
                                      << "LED 7 is wired to pin 1, but the tree's LEDs take "
                                         "Arduino pins 2 to 19.";
        // A5 is pin 19 on these boards, which makes 20 the first number past the range.
        QTest::newRow("past A5") << TreeWiring { { 20, 3, 4, 5, 6, 7, 8, 9 }, true }
                                 << "LED 0 is wired to pin 20, but the tree's LEDs take Arduino "
                                    "pins 2 to 19.";
        // The message names both LEDs that share the pin, the lower one first.
        QTest::newRow("a pin twice") << TreeWiring { { 2, 3, 4, 5, 6, 7, 8, 3 }, false }
                                     << "LEDs 1 and 7 are both wired to pin 3.";
    }

    void wrongWiring()
    {
        QFETCH(TreeWiring, wiring);
        QFETCH(QString, message);
        // The figure is valid, so the wiring is the only reason for encodeShow to throw.
        QCOMPARE(showError([&] { encodeShow({ redFigure().figure }, wiring); }), message);
    }

    // The player's checks, mirrored: each image is one fault away from a valid one.
    void decodeRefuses_data()
    {
        QTest::addColumn<Bytes>("image");
        QTest::addColumn<QString>("problem");
        const Bytes red { 1, 0, 0x01, 3, 200, 0x3D };
        // Proves the base image good, so the rows that alter it fail because of their alteration.
        QTest::newRow("valid") << DefaultWiring + red << QString();
        QTest::newRow("cut in the wiring") << Bytes { 2, 3, 4 } << "ends inside the wiring";
        QTest::newRow("cut in a record")
                << DefaultWiring + Bytes { 1, 0, 0x01, 3, 200 } << "ends inside a figure's LEDs";
        // The count promises two records but the bytes end after the first.
        QTest::newRow("a figure short")
                << DefaultWiring + Bytes { 2, 0, 0x01, 3, 200, 0x3D } << "ends inside a figure";
        QTest::newRow("a byte over") << DefaultWiring + red + Bytes { 0 } << "bytes follow";
        QTest::newRow("polarity 2")
                << Bytes { 2, 3, 4, 5, 6, 7, 8, 9, 2 } + red << "polarity is neither";
        QTest::newRow("pin twice")
                << Bytes { 2, 3, 4, 5, 6, 7, 8, 2, 1 } + red << "both wired to pin 2";
        QTest::newRow("head top bit")
                << DefaultWiring + Bytes { 1, 0, 0x81, 3, 200, 0x3D } << "top bit";
        QTest::newRow("no frames")
                << DefaultWiring + Bytes { 1, 0, 0x01, 0, 200, 0x3D } << "frame count is out";
        QTest::newRow("no delay") << DefaultWiring + Bytes { 1, 0, 0x01, 3, 0, 0x3D }
                                  << "delay is out";
        // The head 0x09 announces a two-byte count, and 3, 0 is the number 3, which fits in one.
        // Refusing it leaves a single encoding for each figure.
        QTest::newRow("a count in more bytes than it needs")
                << DefaultWiring + Bytes { 1, 0, 0x09, 3, 0, 200, 0x3D } << "fewest bytes";
        // The four delay bytes, low byte first, make 2^31, one more than a signed 32-bit number
        // can hold.
        QTest::newRow("a delay of 2^31")
                << DefaultWiring + Bytes { 1, 0, 0x61, 3, 0, 0, 0, 0x80, 0x3D } << "delay is out";
        // Two LEDs use six bits; 0x7D is Red's 0x3D with bit 6 set as well.
        QTest::newRow("unused LED bits")
                << DefaultWiring + Bytes { 1, 0, 0x01, 3, 200, 0x7D } << "unused bits";
    }

    void decodeRefuses()
    {
        QFETCH(Bytes, image);
        QFETCH(QString, problem);
        const QString message = showError([&] { decodeShow(image); });
        // An empty problem means the image must decode. For the other rows an image wrongly
        // accepted fails too, since the empty message does not contain the expected words.
        if (problem.isEmpty())
            QCOMPARE(message, QString());
        else
            QVERIFY2(message.contains(problem), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestShowCodec)
#include "tst_showcodec.moc"
