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
    for (int led = 0; led < LedCount; ++led)
        QTest::addRow("L%d", led) << led;
}

// Each LED shows its own row of the table: its square, its lit colour, its pair of glyphs.
void TestLedToggle::toggleAlternatesDarkAndLit()
{
    QFETCH(int, led);
    const LedRow &row = LedTable[led];
    const uint litColour = ColorOf(row.lit);
    const int darkGlyph = row.darkGlyph;
    const LampRect lamp { row.position.x, row.position.y, row.position.x + 15,
                          row.position.y + 15 };

    FigureState state;
    state.BlinkOrder = { 1, 2, 3, 4, 5, 6, 7, 0 };
    const FigureState before = state;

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
