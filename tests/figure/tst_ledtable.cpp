/*
 * Checks the LED table and the functions that work on it: colour packing, lamp rectangles, glyph
 * numbers, toggling and the reset. The toggle rows repeat each LED's colour, position and dark
 * glyph as literals, so an accidental edit of the table fails here instead of being compared with
 * itself. toggleLed and resetFigure change the FigureState they are given, so those tests also
 * compare the fields that must stay as they were.
 */
#include "display/ledtoggle.h"
#include "figure/figurestate.h"
#include "figure/ledtable.h"

#include <QTest>

class TestLedTable : public QObject
{
    Q_OBJECT

private slots:
    void colorOf_data();
    void colorOf();
    void lampRectIsFifteenPixelsFromItsPosition();
    void litGlyphFollowsDarkGlyph();
    void toggleAlternatesDarkAndLit_data();
    void toggleAlternatesDarkAndLit();
    void resetEmptiesEveryStepAndMatchesTheFields();
};

void TestLedTable::colorOf_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<uint>("expected");

    // Blue 255, green 255 and red 102 (0x66) pack as 0xFF << 16 | 0xFF << 8 | 0x66, which is
    // 0x00FFFF66.
    QTest::newRow("light cyan") << 102 << 255 << 255 << 0x00FFFF66u;
    QTest::newRow("black") << 0 << 0 << 0 << 0u;
    QTest::newRow("red sits in the low byte") << 255 << 0 << 0 << 0x000000FFu;
    QTest::newRow("blue sits in the high byte") << 0 << 0 << 255 << 0x00FF0000u;
    // 257 keeps 0x01, -1 keeps 0xFF and 512 keeps 0x00, so no component spills into its
    // neighbour's byte.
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
    QCOMPARE(LampRectAt({ 273, 340 }), (LampRect { 273, 340, 288, 355 }));
}

void TestLedTable::litGlyphFollowsDarkGlyph()
{
    for (const LedRow &row : LedTable) {
        // Each pair starts on an even number, 6 and 7 for instance, so two different pairs can
        // never share a glyph.
        QCOMPARE(row.darkGlyph % 2, 0);
        QCOMPARE(row.litGlyph(), row.darkGlyph + 1);
    }
}

void TestLedTable::toggleAlternatesDarkAndLit_data()
{
    QTest::addColumn<int>("led");
    QTest::addColumn<uint>("litColour");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("darkGlyph");

    QTest::newRow("L0 white") << 0 << 0x00FFFFFFu << 390 << 110 << 6;
    QTest::newRow("L1 green") << 1 << 0x0000FF00u << 353 << 164 << 10;
    QTest::newRow("L2 same green elsewhere") << 2 << 0x0000FF00u << 426 << 164 << 10;
    QTest::newRow("L3 light cyan") << 3 << 0x00FFFF66u << 390 << 220 << 8;
    QTest::newRow("L4 yellow") << 4 << 0x0033FFFFu << 314 << 266 << 4;
    QTest::newRow("L5 red") << 5 << 0x000000FFu << 273 << 340 << 0;
    QTest::newRow("L6 same yellow elsewhere") << 6 << 0x0033FFFFu << 475 << 266 << 4;
    QTest::newRow("L7 same red elsewhere") << 7 << 0x000000FFu << 503 << 340 << 0;
}

void TestLedTable::toggleAlternatesDarkAndLit()
{
    QFETCH(int, led);
    QFETCH(uint, litColour);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, darkGlyph);

    FigureState state;
    // No slot holds its own index, so a toggle that took the LED number from BlinkOrder would hit
    // another lamp.
    state.BlinkOrder = { 1, 2, 3, 4, 5, 6, 7, 0 };
    const FigureState before = state;
    const LampRect lamp { x, y, x + 15, y + 15 };

    // The first toggle must darken, as a fresh state has its LEDs lit. The second round starts
    // from the flag that the first one left.
    for (int round = 0; round < 2; ++round) {
        const LedToggle dark = toggleLed(state, led);
        QCOMPARE(dark.lamp, lamp);
        QCOMPARE(dark.colour, 0u);
        QCOMPARE(dark.glyph, darkGlyph);
        QCOMPARE(state.LedDark[led], 1);

        const LedToggle lit = toggleLed(state, led);
        QCOMPARE(lit.lamp, lamp);
        QCOMPARE(lit.colour, litColour);
        QCOMPARE(lit.glyph, darkGlyph + 1);
        QCOMPARE(state.LedDark[led], 0);
    }
    QCOMPARE(state, before); // only the flag moved, and it is back where it began
}

void TestLedTable::resetEmptiesEveryStepAndMatchesTheFields()
{
    FigureState state;
    state.FrameCount = 3;
    state.DelayMs = 200;
    state.BlinkOrder = { 5, 7, 1, 2, 3, 4, 6, 0 };
    state.PlayOrder = state.BlinkOrder;
    state.LedDark = { 1, 0, 1, 0, 1, 0, 1, 0 };

    // The second press resets a figure that is already empty and must give the same result.
    for (int press = 0; press < 2; ++press) {
        resetFigure(state);
        QCOMPARE(state.FrameCount, 8);
        QCOMPARE(state.DelayMs, 8);
        for (int slot = 0; slot < 8; ++slot) {
            QCOMPARE(state.BlinkOrder[slot], NoLed);
            QCOMPARE(state.PlayOrder[slot], NoLed);
        }
        // The dark flags describe what the picture shows at the moment, so the reset has to leave
        // the alternating pattern alone.
        QCOMPARE(state.LedDark, (std::array<std::int32_t, 8> { 1, 0, 1, 0, 1, 0, 1, 0 }));
    }
}

QTEST_GUILESS_MAIN(TestLedTable)
#include "tst_ledtable.moc"
