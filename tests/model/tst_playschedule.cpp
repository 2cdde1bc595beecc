#include "model/playschedule.h"

#include <QTest>

#include <limits>

namespace {

// One drawing as a test reads it: which LED, dark or lit, and when.
struct ExpectedDraw {
    int led;
    bool lit;
    qint64 atMs;
};

PlayStep stepOf(const ExpectedDraw &draw)
{
    const LedRow &row = LedTable[draw.led];
    return { LampRectAt(row.position), draw.lit ? ColorOf(row.lit) : ColorOf(DarkRgb), draw.atMs };
}

std::array<std::int32_t, 8> orderOf(const QList<int> &slotValues)
{
    std::array<std::int32_t, 8> order {};
    std::copy(slotValues.begin(), slotValues.end(), order.begin());
    return order;
}

} // namespace

Q_DECLARE_METATYPE(QList<ExpectedDraw>)

class TestPlaySchedule : public QObject
{
    Q_OBJECT

private slots:
    void laysOutEveryFrame_data();
    void laysOutEveryFrame();
    void stepsCarryTheLampAndColourOfTheirLed();
    void largestFrameCountNeedsNoListOfItsSize();
    void timesPastTheClockSaturate();
};

void TestPlaySchedule::laysOutEveryFrame_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<ExpectedDraw>>("expected");
    QTest::addColumn<qint64>("durationMs");

    const QList<int> fiveAndSeven { 5, 7, 8, 8, 8, 8, 8, 8 };
    const QList<ExpectedDraw> none;

    QTest::newRow("count 0 plays nothing") << 0 << 100 << fiveAndSeven << none << qint64(0);
    QTest::newRow("negative count plays nothing") << -3 << 100 << fiveAndSeven << none << qint64(0);
    QTest::newRow("every slot empty plays nothing")
            << 3 << 100 << QList<int> { 8, 8, 8, 8, 8, 8, 8, 8 } << none << qint64(0);
    QTest::newRow("two frames of L5 and L7 at 100 ms")
            << 2 << 100 << fiveAndSeven
            << QList<ExpectedDraw> { { 5, false, 0 },   { 5, true, 100 },  { 7, false, 200 },
                                     { 7, true, 300 },  { 5, false, 400 }, { 5, true, 500 },
                                     { 7, false, 600 }, { 7, true, 700 } }
            << qint64(800);
    QTest::newRow("zero delay: all due at once, each LED dark then lit")
            << 1 << 0 << QList<int> { 3, 1, 8, 8, 8, 8, 8, 8 }
            << QList<ExpectedDraw> { { 3, false, 0 },
                                     { 3, true, 0 },
                                     { 1, false, 0 },
                                     { 1, true, 0 } }
            << qint64(0);
    QTest::newRow("negative delay counts as none")
            << 2 << -50 << QList<int> { 8, 3, 8, 8, 8, 8, 8, 8 }
            << QList<ExpectedDraw> { { 3, false, 0 },
                                     { 3, true, 0 },
                                     { 3, false, 0 },
                                     { 3, true, 0 } }
            << qint64(0);
    QTest::newRow("a repeated LED is drawn each time it appears")
            << 1 << 10 << QList<int> { 2, 8, 2, 8, 8, 8, 8, 2 }
            << QList<ExpectedDraw> { { 2, false, 0 }, { 2, true, 10 },  { 2, false, 20 },
                                     { 2, true, 30 }, { 2, false, 40 }, { 2, true, 50 } }
            << qint64(60);
    QTest::newRow("slots -1 and 100 pass without a wait")
            << 1 << 10 << QList<int> { -1, 4, 100, 8, 6, -1, 100, 8 }
            << QList<ExpectedDraw> { { 4, false, 0 },
                                     { 4, true, 10 },
                                     { 6, false, 20 },
                                     { 6, true, 30 } }
            << qint64(40);

    const qint64 longest = std::numeric_limits<std::int32_t>::max();
    QTest::newRow("times past the int range keep counting")
            << 2 << int(longest) << QList<int> { 0, 8, 8, 8, 8, 8, 8, 8 }
            << QList<ExpectedDraw> { { 0, false, 0 },
                                     { 0, true, longest },
                                     { 0, false, 2 * longest },
                                     { 0, true, 3 * longest } }
            << 4 * longest;
}

void TestPlaySchedule::laysOutEveryFrame()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(QList<int>, order);
    QFETCH(QList<ExpectedDraw>, expected);
    QFETCH(qint64, durationMs);

    FigureState state;
    state.FrameCount = frames;
    state.DelayMs = delay;
    state.BlinkOrder = orderOf(order);
    state.PlayOrder = { 1, 1, 1, 1, 1, 1, 1, 1 }; // left from an earlier playback
    state.LedDark = { 1, 0, 0, 1, 1, 0, 0, 1 };
    const FigureState before = state;

    const PlaySchedule schedule = schedulePlayback(state);

    QCOMPARE(std::size_t(schedule.stepCount()), std::size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PlayStep want = stepOf(expected[i]);
        const PlayStep got = schedule.step(i);
        QVERIFY2(got == want, qPrintable(QStringLiteral("step %1").arg(i)));
    }
    QCOMPARE(schedule.durationMs(), durationMs);

    // Only the play order moves: it becomes the blink order, even when nothing plays.
    QCOMPARE(state.PlayOrder, before.BlinkOrder);
    state.PlayOrder = before.PlayOrder;
    QCOMPARE(state, before);
}

void TestPlaySchedule::stepsCarryTheLampAndColourOfTheirLed()
{
    FigureState state;
    state.FrameCount = 1;
    state.DelayMs = 25;
    state.BlinkOrder = { 0, 4, 8, 8, 8, 8, 8, 8 };

    const PlaySchedule schedule = schedulePlayback(state);

    const LampRect white = LampRectAt(LedTable[0].position);
    const LampRect yellow = LampRectAt(LedTable[4].position);
    const std::vector<PlayStep> expected {
        { white, 0x00000000u, 0 },
        { white, ColorOf(LedTable[0].lit), 25 },
        { yellow, 0x00000000u, 50 },
        { yellow, ColorOf(LedTable[4].lit), 75 },
    };
    QCOMPARE(schedule.stepCount(), std::int64_t(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY(schedule.step(std::int64_t(i)) == expected[i]);
    QCOMPARE(schedule.durationMs(), qint64(100));
}

// Any number can be typed as the frame count; laying out every frame would exhaust memory.
void TestPlaySchedule::largestFrameCountNeedsNoListOfItsSize()
{
    FigureState state;
    state.FrameCount = std::numeric_limits<std::int32_t>::max();
    state.DelayMs = 5000;
    state.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };

    const PlaySchedule schedule = schedulePlayback(state);

    const std::int64_t frames = state.FrameCount;
    QCOMPARE(schedule.stepCount(), frames * 16);
    QCOMPARE(schedule.durationMs(), frames * 16 * 5000);
    const PlayStep last = schedule.step(schedule.stepCount() - 1);
    QCOMPARE(last.lamp, LampRectAt(LedTable[7].position));
    QCOMPARE(last.colour, ColorOf(LedTable[7].lit));
    QCOMPARE(last.atMs, schedule.durationMs() - 5000);
    const PlayStep secondFrame = schedule.step(16);
    QCOMPARE(secondFrame.atMs, std::int64_t(16 * 5000));
    QCOMPARE(secondFrame.colour, ColorOf(DarkRgb));
}

// The largest count and delay make a figure of about 2^66 ms: later steps read NeverMs, so
// the player waits for them until stopped, and nothing overflows on the way.
void TestPlaySchedule::timesPastTheClockSaturate()
{
    constexpr std::int64_t max32 = std::numeric_limits<std::int32_t>::max();
    FigureState state;
    state.FrameCount = std::int32_t(max32);
    state.DelayMs = std::int32_t(max32);
    state.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };

    const PlaySchedule schedule = schedulePlayback(state);

    const std::int64_t frameMs = 16 * max32;
    QCOMPARE(schedule.stepCount(), 16 * max32);
    QCOMPARE(schedule.step(16 * 1000 + 1).atMs, 1000 * frameMs + max32);
    const std::int64_t lastFittingFrame = NeverMs / frameMs - 1;
    QCOMPARE(schedule.step(16 * lastFittingFrame).atMs, lastFittingFrame * frameMs);
    QCOMPARE(schedule.step(16 * (lastFittingFrame + 2)).atMs, NeverMs);
    QCOMPARE(schedule.step(schedule.stepCount() - 1).atMs, NeverMs);
    QCOMPARE(schedule.durationMs(), NeverMs);
}

QTEST_GUILESS_MAIN(TestPlaySchedule)
#include "tst_playschedule.moc"
