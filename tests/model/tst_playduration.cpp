/*
 * Checks playDurationText, which tells in one sentence how long a figure plays. Each row gives
 * frame count, blink order and delay with the exact text expected. The total is frames x LEDs x 2
 * x delay, the 2 standing for the dark and the lit wait of an LED. Where nothing plays or no wait
 * is left, the sentence gives the reason instead of a time.
 */
#include "model/figurestate.h"
#include "model/playduration.h"

#include <QTest>

#include <cstdint>
#include <limits>

using BlinkOrder = std::array<std::int32_t, SlotCount>;
// The alias is needed: the macro would take the comma between the template arguments for its own.
Q_DECLARE_METATYPE(BlinkOrder)

// The Test button's tooltip: how long a figure plays, in words.
class TestPlayDuration : public QObject
{
    Q_OBJECT

private slots:
    void tellsHowLongItPlays_data();
    void tellsHowLongItPlays();
};

void TestPlayDuration::tellsHowLongItPlays_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<BlinkOrder>("order");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("text");

    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // Slots holding 8 are empty, so this order has two LEDs.
    const BlinkOrder redPair { 5, 7, 8, 8, 8, 8, 8, 8 };
    const BlinkOrder one { 0, 8, 8, 8, 8, 8, 8, 8 };
    const BlinkOrder all { 0, 1, 2, 3, 4, 5, 6, 7 };
    const BlinkOrder none { 8, 8, 8, 8, 8, 8, 8, 8 };

    // 3 frames x 2 LEDs x 2 waits x 200 ms = 2400 ms.
    QTest::newRow("the red pair") << 3 << redPair << 200
                                  << "Plays 2.4 s: 3 frames of 2 LEDs, 200 ms dark and 200 ms lit";
    QTest::newRow("one of everything")
            << 1 << one << 1 << "Plays 2 ms: 1 frame of 1 LED, 1 ms dark and 1 ms lit";
    QTest::newRow("just under a second")
            << 1 << one << 499 << "Plays 998 ms: 1 frame of 1 LED, 499 ms dark and 499 ms lit";
    QTest::newRow("a second") << 1 << one << 500
                              << "Plays 1 s: 1 frame of 1 LED, 500 ms dark and 500 ms lit";
    // 2 x 29999 = 59998 ms would round to 60.0 s, so the digits after the first decimal are
    // dropped.
    QTest::newRow("just under a minute is cut, not rounded up")
            << 1 << one << 29999 << "Plays 59.9 s: 1 frame of 1 LED, 29.9 s dark and 29.9 s lit";
    QTest::newRow("whole minutes")
            << 3 << all << 5000 << "Plays 4 min: 3 frames of 8 LEDs, 5 s dark and 5 s lit";
    QTest::newRow("minutes and seconds")
            << 2 << one << 32500
            << "Plays 2 min 10 s: 2 frames of 1 LED, 32.5 s dark and 32.5 s lit";
    // 1000 x 8 x 2 x 5000 ms = 80,000 s, or 22 h 13 min 20 s; the seconds are left out beside
    // hours.
    QTest::newRow("hours and minutes")
            << 1000 << all << 5000
            << "Plays 22 h 13 min: 1,000 frames of 8 LEDs, 5 s dark and 5 s lit";
    QTest::newRow("a day") << 1 << one << 43200000
                           << "Plays 1 day: 1 frame of 1 LED, 12 h dark and 12 h lit";
    QTest::newRow("the longest delay")
            << 1 << one << Max
            << "Plays 49 days 17 h: 1 frame of 1 LED, 24 days 20 h dark and 24 days 20 h lit";
    // 16 x (2^31 - 1)^2 ms is about 2^66. Less than an hour remains after the whole days, so no
    // hours follow.
    QTest::newRow("every field at its largest, past 64-bit milliseconds")
            << Max << all << Max
            << "Plays 854,015,928,543 days: 2,147,483,647 frames of 8 LEDs, 24 days 20 h dark "
               "and 24 days 20 h lit";
    // Only 5, 7 and 0 count: 3 x 2 x 10 = 60 ms.
    QTest::newRow("only slots 0..7 count")
            << 1 << BlinkOrder { 5, 8, -1, 7, 100, Min, 0, Max } << 10
            << "Plays 60 ms: 1 frame of 3 LEDs, 10 ms dark and 10 ms lit";
    QTest::newRow("an LED twice counts twice")
            << 1 << BlinkOrder { 5, 5, 8, 8, 8, 8, 8, 8 } << 10
            << "Plays 40 ms: 1 frame of 2 LEDs, 10 ms dark and 10 ms lit";

    QTest::newRow("no delay") << 3 << redPair << 0
                              << "Plays at once: 3 frames of 2 LEDs, without delay";
    // The wording differs from that of delay 0, and the value itself is not shown.
    QTest::newRow("a negative delay")
            << 3 << redPair << Min
            << "Plays at once: 3 frames of 2 LEDs, a negative delay counting as none";

    const QString noFrame = "Plays nothing: the frame count (NB_Trame) is %1";
    // BlinkOrder {} is eight zeros, which means LED 0 eight times and not eight empty slots, so
    // the frame count is the reason given.
    QTest::newRow("the start values") << 0 << BlinkOrder {} << 0 << noFrame.arg(0);
    QTest::newRow("negative frame count") << -3 << all << 100 << noFrame.arg(-3);
    QTest::newRow("smallest frame count") << Min << all << Max << noFrame.arg(Min);
    const QString noLed = "Plays nothing: no Blink Order step holds an LED from 0 to 7";
    QTest::newRow("every slot empty, the reset figure") << 8 << none << 8 << noLed;
    QTest::newRow("slots beyond both ends")
            << Max << BlinkOrder { Min, Max, -1, 8, 9, Min, Max, 100 } << Max << noLed;
}

void TestPlayDuration::tellsHowLongItPlays()
{
    QFETCH(int, frames);
    QFETCH(BlinkOrder, order);
    QFETCH(int, delay);
    QFETCH(QString, text);

    FigureState figure;
    figure.FrameCount = frames;
    figure.BlinkOrder = order;
    figure.DelayMs = delay;
    QCOMPARE(QString::fromStdString(playDurationText(figure)), text);
}

QTEST_GUILESS_MAIN(TestPlayDuration)
#include "tst_playduration.moc"
