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

    LedPreview preview;

    for (int round = 0; round < 2; ++round) {
        const LedToggle dark = toggleLed(preview, led);
        QCOMPARE(dark.lamp, lamp);
        QCOMPARE(dark.colour, 0u);
        QCOMPARE(dark.glyph, darkGlyph);
        LedPreview expected;
        expected.dark[std::size_t(led)] = true;
        QVERIFY(preview == expected); // only this LED's flag moved

        const LedToggle lit = toggleLed(preview, led);
        QCOMPARE(lit.lamp, lamp);
        QCOMPARE(lit.colour, litColour);
        QCOMPARE(lit.glyph, darkGlyph + 1);
        QVERIFY(preview == LedPreview {}); // and it is back where it began
    }
}

QTEST_GUILESS_MAIN(TestLedToggle)
#include "tst_ledtoggle.moc"
