/*
 * Checks the fixed table of lamps, the helpers for colours and lamp squares, and the reset of a
 * figure. The table is tested as a whole for glyph numbers and positions, the helpers with worked
 * values.
 */
#include "model/figurestate.h"
#include "model/ledtable.h"

#include <QTest>

class TestLedTable : public QObject
{
    Q_OBJECT

private slots:
    void colorOf_data();
    void colorOf();
    void lampRectIsFifteenPixelsFromItsPosition();
    void litGlyphFollowsDarkGlyph();
    void everyLampHasASquareOfItsOwnOnTheLayer();
    void resetEmptiesEveryStepAndMatchesTheFields();
};

void TestLedTable::colorOf_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<uint>("expected");

    QTest::newRow("light cyan") << 102 << 255 << 255 << 0x00FFFF66u;
    QTest::newRow("black") << 0 << 0 << 0 << 0u;
    QTest::newRow("red sits in the low byte") << 255 << 0 << 0 << 0x000000FFu;
    QTest::newRow("blue sits in the high byte") << 0 << 0 << 255 << 0x00FF0000u;
    // 257 keeps 0x01, -1 keeps 0xFF and 512 keeps 0x00, which gives 0x0000FF01 with red lowest.
    QTest::newRow("components keep their low 8 bits") << 256 + 1 << -1 << 512 << 0x0000FF01u;
}

void TestLedTable::colorOf()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(uint, expected);
    QCOMPARE(ColorOf({ red, green, blue }), expected);
}

void TestLedTable::lampRectIsFifteenPixelsFromItsPosition()
{
    // The far corner is the position plus 15: 273 + 15 = 288 and 340 + 15 = 355.
    QCOMPARE(LampRectAt({ 273, 340 }), (LampRect { 273, 340, 288, 355 }));
}

void TestLedTable::litGlyphFollowsDarkGlyph()
{
    for (const LedRow &row : LedTable) {
        // Dark glyphs are even and each lit one is the odd number after it, so no two pairs can
        // overlap partly.
        QCOMPARE(row.darkGlyph % 2, 0);
        QCOMPARE(row.litGlyph(), row.darkGlyph + 1);
    }
}

void TestLedTable::everyLampHasASquareOfItsOwnOnTheLayer()
{
    for (int led = 0; led < LedCount; ++led) {
        const LampRect a = LampRectAt(LedTable[led].position);
        QVERIFY(a.x1 >= 0 && a.y1 >= PictureTopInLampLayer && a.x2 <= PictureWidth
                && a.y2 <= PictureHeight);
        QVERIFY(LedTable[led].litGlyph() < GlyphCount);
        for (int other = led + 1; other < LedCount; ++other) {
            const LampRect b = LampRectAt(LedTable[other].position);
            // Squares that only touch count as apart, since x2 and y2 may equal the next square's
            // x1 and y1.
            const bool apart = a.x2 <= b.x1 || b.x2 <= a.x1 || a.y2 <= b.y1 || b.y2 <= a.y1;
            QVERIFY2(apart, qPrintable(QStringLiteral("L%1 and L%2").arg(led).arg(other)));
        }
    }
}

void TestLedTable::resetEmptiesEveryStepAndMatchesTheFields()
{
    FigureState state;
    state.FrameCount = 3;
    state.DelayMs = 200;
    state.BlinkOrder = { 5, 7, 1, 2, 3, 4, 6, 0 };

    // The second pass resets a figure that is already empty, which has to give the same values
    // again.
    for (int press = 0; press < 2; ++press) {
        resetFigure(state);
        QCOMPARE(state.FrameCount, 8);
        QCOMPARE(state.DelayMs, 8);
        for (int slot = 0; slot < SlotCount; ++slot)
            QCOMPARE(state.BlinkOrder[slot], NoLed);
    }
}

QTEST_GUILESS_MAIN(TestLedTable)
#include "tst_ledtable.moc"
