/*
 * Feeds small Intel HEX texts to readIntelHex() and compares either the image it returns or the
 * exact message of the HexError it throws. Each test is a pair of slots: the one ending in _data
 * fills a table, and Qt Test runs the other once per row, where QFETCH takes the columns by name.
 * A new case is therefore just a new row.
 */
#include "treelink/intelhex.h"

#include <QTest>

#include <string>

using Bytes = std::vector<std::uint8_t>;
// Makes HexImage known to Qt's meta-type system, so that it can be the type of a test column.
Q_DECLARE_METATYPE(HexImage)

class TestIntelHex : public QObject
{
    Q_OBJECT

private slots:
    void readsImages_data();
    void readsImages();
    void refusesBrokenText_data();
    void refusesBrokenText();
};

void TestIntelHex::readsImages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<HexImage>("image");

    // The checksum brings the sum of the record's bytes to 0 modulo 256: 03 + 01 + 02 + 0A is
    // 0x10, so it is 0xF0.
    QTest::newRow("one record, CRLF lines") << ":0300000001020AF0\r\n:00000001FF\r\n"
                                            << HexImage { 0, Bytes { 1, 2, 10 } };
    // The image starts at the lowest address written, 0x10, and is not padded from 0.
    QTest::newRow("lower-case digits, blank lines and spaces around records")
            << "\n  :02001000ABcd76  \n\n:00000001ff\n"
            << HexImage { 0x10, Bytes { 0xAB, 0xCD } };
    // Addresses 0 and 3 are written; 1 and 2 between them come out as 0xFF.
    QTest::newRow("a gap is erased flash") << ":0100000011EE\n:0100030022DA\n:00000001FF"
                                           << HexImage { 0, Bytes { 0x11, 0xFF, 0xFF, 0x22 } };
    QTest::newRow("records out of order") << ":0100030022DA\n:0100000011EE\n:00000001FF"
                                          << HexImage { 0, Bytes { 0x11, 0xFF, 0xFF, 0x22 } };
    // The record gives the upper 16 bits of the address: 0x0001 << 16, plus offset 2, is 0x10002.
    QTest::newRow("extended linear address") << ":020000040001F9\n:0100020033CA\n:00000001FF"
                                             << HexImage { 0x10002, Bytes { 0x33 } };
    // A segment counts in units of 16 bytes: 0x1000 * 16 + 2 is 0x10002, the same address as in
    // the row above.
    QTest::newRow("extended segment address") << ":020000021000EC\n:0100020033CA\n:00000001FF"
                                              << HexImage { 0x10002, Bytes { 0x33 } };
    QTest::newRow("start addresses are ignored")
            << ":0400000300003800C1\n:0400000500000000F7\n:0100000011EE\n:00000001FF"
            << HexImage { 0, Bytes { 0x11 } };
    QTest::newRow("no data") << ":00000001FF\n" << HexImage {};
}

void TestIntelHex::readsImages()
{
    QFETCH(QString, text);
    QFETCH(HexImage, image);
    QCOMPARE(readIntelHex(text.toStdString(), "player.hex"), image);
}

void TestIntelHex::refusesBrokenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The second record's other bytes sum to 0x24, so 0xDC would be right where the text has 0xFF.
    QTest::newRow("wrong checksum") << ":0100000011EE\n:0100010022FF\n:00000001FF"
                                    << "player.hex, line 2: checksum 0xFF does not match the "
                                       "record (0xDC)";
    QTest::newRow("no colon") << "0100000011EE\n:00000001FF"
                              << "player.hex, line 1: a record starts with ':'";
    QTest::newRow("not a digit") << ":01000000G1EE\n:00000001FF"
                                 << "player.hex, line 1: 'G' is not a hexadecimal digit";
    QTest::newRow("odd digits") << ":0100000011E\n:00000001FF"
                                << "player.hex, line 1: odd number of hexadecimal digits";
    // A record without data still takes five bytes: length, two of address, type and checksum.
    // Here there are two.
    QTest::newRow("too short") << ":0000\n"
                               << "player.hex, line 1: the record is too short";
    // The checksum is right for the bytes present, so the length is the record's one error.
    QTest::newRow("length disagrees") << ":0200000011ED\n:00000001FF"
                                      << "player.hex, line 1: the record says 2 data bytes but "
                                         "holds 1";
    QTest::newRow("unknown type") << ":00000006FA\n:00000001FF"
                                  << "player.hex, line 1: unknown record type 0x06";
    QTest::newRow("address record of three bytes")
            << ":03000004000100F8\n:00000001FF"
            << "player.hex, line 1: an address record holds 2 bytes, not 3";
    QTest::newRow("one address twice") << ":0100000011EE\n:0100000022DD\n:00000001FF"
                                       << "player.hex, line 2: address 0x0000 is written twice";
    QTest::newRow("record after the end") << ":00000001FF\n:0100000011EE\n"
                                          << "player.hex, line 2: a record follows the "
                                             "end-of-file record";
    // No single line is at fault, so the message has no line number.
    QTest::newRow("no end record") << ":0100000011EE\n"
                                   << "player.hex: the end-of-file record is missing";
    // Four bytes are left of a record announcing 16 of data: the message is about the missing
    // minimum, not the disagreeing length.
    QTest::newRow("a cut file") << ":0100000011EE\n:10001000"
                                << "player.hex, line 2: the record "
                                   "is too short";
    // 0x0100 << 16 is 16777216; a byte there and one at 0 make a span of 16777217, one more than
    // the limit.
    QTest::newRow("span larger than any flash")
            << ":0100000011EE\n:020000040100F9\n:0100000022DD\n:00000001FF"
            << "player.hex: the records span 16777217 bytes, more than 16777216";
}

void TestIntelHex::refusesBrokenText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        readIntelHex(text.toStdString(), "player.hex");
        // Reached only when nothing was thrown.
        QFAIL("the text was read");
    } catch (const HexError &error) {
        // The whole text is compared, so a change of wording in the reader needs the same change
        // in the rows above.
        QCOMPARE(QString::fromStdString(error.what()), message);
    }
}

QTEST_GUILESS_MAIN(TestIntelHex)
#include "tst_intelhex.moc"
