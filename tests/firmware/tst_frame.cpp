// The tree link's frames: the CRC, the bytes of a frame, and a parser that finds every frame
// again in a stream with noise, cuts and damage.

#include "board/protocol.h"
#include "firmware/frame.h"

#include <QTest>

#include <cstring>
#include <numeric>

Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(std::vector<ParsedFrame>)

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const char *text)
{
    return Bytes(text, text + std::strlen(text));
}

Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const TreeFrame Hello { TREE_HELLO, 1, {} };
const TreeFrame Part { TREE_LIVE_MORE, 7, { 0x02, 0x00, 0x11, 0x22 } };
// A payload holding the marker, which must not restart the frame.
const TreeFrame MarkerInside { TREE_LIVE_PLAY, 9, { TREE_MARKER0, TREE_MARKER1, 0x00, 0xA5 } };

TreeFrame largest()
{
    TreeFrame frame { TREE_LIVE_PLAY, 255, Bytes(TREE_MAX_PAYLOAD) };
    std::iota(frame.payload.begin(), frame.payload.end(), std::uint8_t(0));
    return frame;
}

ParsedFrame complete(const TreeFrame &frame)
{
    return { FrameResult::Complete, frame };
}

} // namespace

bool operator==(const ParsedFrame &a, const ParsedFrame &b)
{
    return a.result == b.result && a.frame == b.frame;
}

namespace QTest {
template<> char *toString(const std::vector<ParsedFrame> &frames)
{
    QString text;
    for (const ParsedFrame &parsed : frames)
        text += QString("{result %1, type %2, seq %3, %4 bytes} ")
                        .arg(int(parsed.result))
                        .arg(parsed.frame.type)
                        .arg(parsed.frame.seq)
                        .arg(parsed.frame.payload.size());
    return qstrdup(qPrintable(text));
}
} // namespace QTest

class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void crc_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("the check string") << bytesOf("123456789") << 0x29B1;
        QTest::newRow("nothing leaves the initial value") << Bytes() << 0xFFFF;
        QTest::newRow("one byte") << bytesOf("A") << 0xB915;
        Bytes all(256);
        std::iota(all.begin(), all.end(), std::uint8_t(0));
        QTest::newRow("every byte value") << all << 0x3FBD;
    }

    void crc()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, crc);
        QCOMPARE(treeCrc16(bytes), crc);
    }

    void crcContinues()
    {
        const Bytes text = bytesOf("123456789");
        QCOMPARE(treeCrc16(text.data() + 4, 5, treeCrc16(text.data(), 4)), 0x29B1);
    }

    void build()
    {
        // CRC over 09 07 04 00 02 00 11 22.
        const Bytes head { 0x09, 0x07, 0x04, 0x00, 0x02, 0x00, 0x11, 0x22 };
        const std::uint16_t crc = treeCrc16(head);
        QCOMPARE(buildFrame(Part), (Bytes { 0xA5, 0x5A } + head
                                    + Bytes { std::uint8_t(crc >> 8), std::uint8_t(crc) }));
        QCOMPARE(buildFrame(largest()).size(), std::size_t(TREE_MAX_PAYLOAD + TREE_FRAME_OVERHEAD));
    }

    void buildRefusesTooLong()
    {
        TreeFrame frame = largest();
        frame.payload.push_back(0);
        QVERIFY_THROWS_EXCEPTION(std::length_error, buildFrame(frame));
    }

    void parse_data()
    {
        QTest::addColumn<Bytes>("stream");
        QTest::addColumn<std::vector<ParsedFrame>>("expected");

        QTest::newRow("one frame") << buildFrame(Hello) << std::vector { complete(Hello) };
        QTest::newRow("the largest frame")
                << buildFrame(largest()) << std::vector { complete(largest()) };
        QTest::newRow("noise before and between")
                << Bytes { 0x00, 0x5A, 0xA5, 0x00 } + buildFrame(Part) + Bytes { 0x5A, 0x17 }
                           + buildFrame(Hello)
                << std::vector { complete(Part), complete(Hello) };
        QTest::newRow("a doubled first marker byte")
                << Bytes { 0xA5 } + buildFrame(Part) << std::vector { complete(Part) };
        QTest::newRow("the marker inside the payload")
                << buildFrame(MarkerInside) << std::vector { complete(MarkerInside) };

        Bytes flipped = buildFrame(Part);
        flipped[7] ^= 0x10;
        TreeFrame damaged = Part;
        damaged.payload[1] ^= 0x10;
        QTest::newRow("a flipped payload bit fails the CRC, the next frame is found")
                << flipped + buildFrame(Hello)
                << std::vector { ParsedFrame { FrameResult::BadCrc, damaged }, complete(Hello) };
        Bytes badCrc = buildFrame(Hello);
        badCrc.back() ^= 1;
        QTest::newRow("a flipped CRC bit")
                << badCrc << std::vector { ParsedFrame { FrameResult::BadCrc, Hello } };

        // A length of 241 is refused from the head; the payload bytes are then passed over.
        Bytes tooLong { 0xA5, 0x5A, TREE_LIVE_PLAY, 3, 0xF1, 0x00, 1, 2, 3 };
        QTest::newRow("a length over the limit")
                << tooLong + buildFrame(Hello)
                << std::vector { ParsedFrame { FrameResult::TooLong, { TREE_LIVE_PLAY, 3, {} } },
                                 complete(Hello) };
    }

    void parse()
    {
        QFETCH(Bytes, stream);
        QFETCH(std::vector<ParsedFrame>, expected);
        FrameParser whole;
        QCOMPARE(whole.feed(stream, 0), expected);
        QVERIFY(!whole.inFrame());

        // The same bytes one at a time, a millisecond apart.
        FrameParser single;
        std::vector<ParsedFrame> parsed;
        for (std::size_t i = 0; i < stream.size(); ++i) {
            for (ParsedFrame &frame : single.feed(&stream[i], 1, std::int64_t(i)))
                parsed.push_back(std::move(frame));
        }
        QCOMPARE(parsed, expected);
    }

    // A frame missing a byte is completed by the next frame's first bytes at the earliest;
    // after the gap, the parser drops it and finds the next frame whole.
    void parseDropsCutFrame()
    {
        Bytes dropped = buildFrame(Part);
        dropped.erase(dropped.begin() + 8);
        FrameParser parser;
        QVERIFY(parser.feed(dropped, 100).empty());
        QVERIFY(parser.inFrame());
        // The payload takes the CRC's first byte in place of the dropped one.
        TreeFrame received = Part;
        received.payload.assign(dropped.begin() + TREE_FRAME_HEAD_SIZE,
                                dropped.begin() + TREE_FRAME_HEAD_SIZE + 4);
        QCOMPARE(parser.feed(buildFrame(Hello), 100 + TREE_FRAME_GAP_MS + 1),
                 (std::vector { ParsedFrame { FrameResult::Cut, received }, complete(Hello) }));
    }

    // Bytes that arrive within the gap belong to the same frame, however slowly they come.
    void parseWaitsWithinGap()
    {
        const Bytes frame = buildFrame(Part);
        FrameParser parser;
        std::vector<ParsedFrame> parsed;
        for (std::size_t i = 0; i < frame.size(); ++i)
            parsed = parser.feed(&frame[i], 1, std::int64_t(i) * TREE_FRAME_GAP_MS);
        QCOMPARE(parsed, std::vector { complete(Part) });
    }
};

QTEST_GUILESS_MAIN(TestFrame)
#include "tst_frame.moc"
