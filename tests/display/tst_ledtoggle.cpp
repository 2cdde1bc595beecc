#include "display/ledtoggle.h"

#include <QTest>

class TestLedToggle : public QObject
{
    Q_OBJECT

private slots:
    void toggleAlternatesDarkAndLit_data();
    void toggleAlternatesDarkAndLit();
};

void TestLedToggle::toggleAlternatesDarkAndLit_data()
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

void TestLedToggle::toggleAlternatesDarkAndLit()
{
    QFETCH(int, led);
    QFETCH(uint, litColour);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, darkGlyph);

    FigureState state;
    state.BlinkOrder = { 1, 2, 3, 4, 5, 6, 7, 0 };
    const FigureState before = state;
    const LampRect lamp { x, y, x + 15, y + 15 };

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

QTEST_GUILESS_MAIN(TestLedToggle)
#include "tst_ledtoggle.moc"
