/*
 * Checks the schedule that schedulePlayback makes from a figure: which LED changes when, how long
 * the whole lasts and which lamps are lit after a number of steps. A slot from 0 to 7 gives two
 * steps, dark then lit, and each step is followed by one delay; other slots give nothing. So a
 * figure has frames x LEDs x 2 steps, and step i is due at i x delay. Indexes past the last step
 * run on into further rounds, and times too large for the clock read NeverMs. The rows hold the
 * figure's fields, from which each test builds its own schedule.
 */
#include "model/playschedule.h"
#include "tests/support/namedfigures.h"

#include <QTest>

#include <limits>

namespace {

using Order = std::array<std::int32_t, SlotCount>;

constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();
constexpr Order EveryLed { 0, 1, 2, 3, 4, 5, 6, 7 };
// Two LEDs, then six slots with 8, one past the last LED, which are skipped.
constexpr Order FiveAndSeven { 5, 7, 8, 8, 8, 8, 8, 8 };
constexpr Order NoSlotUsed { 8, 8, 8, 8, 8, 8, 8, 8 };

// "L5 L7", or "none".
QString namesOf(const LedSet &leds)
{
    QStringList names;
    // Goes by LED number and not by play order: a figure playing 3 then 1 reads "L1 L3".
    for (int led = 0; led < LedCount; ++led) {
        if (leds.test(std::size_t(led)))
            names << QStringLiteral("L%1").arg(led);
    }
    return names.isEmpty() ? QStringLiteral("none") : names.join(' ');
}

// Writes an ExactMs digit by digit, because it can hold more than the 64-bit numbers QString
// formats. The last digit is split off and put in front: 2400 grows as "0", "00", "400", "2400".
// The value has to be 0 or more.
QString decimal(ExactMs value)
{
    QString digits;
    // The body runs before the test, so 0 gives "0" and not an empty text.
    do {
        digits.prepend(QChar('0' + int(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// Turns the optional reason into a word a data row can hold; no value means that the figure plays.
// Whatever is not NoFrame reads as "no LED", so a further NothingPlays value would need its own
// case here.
QString reasonOf(const PlaySchedule &schedule)
{
    const std::optional<NothingPlays> why = schedule.whyNothingPlays();
    if (!why)
        return QStringLiteral("plays");
    return *why == NothingPlays::NoFrame ? QStringLiteral("no frame") : QStringLiteral("no LED");
}

} // namespace

Q_DECLARE_METATYPE(Order)
Q_DECLARE_METATYPE(QList<PlayStep>)
Q_DECLARE_METATYPE(PlayStep)

class TestPlaySchedule : public QObject
{
    Q_OBJECT

private slots:
    void laysOutEveryFrame_data();
    void laysOutEveryFrame();
    void answersWhatPlays_data();
    void answersWhatPlays();
    void stepEndsWhenTheNextIsDue_data();
    void stepEndsWhenTheNextIsDue();
    void largestFrameCountNeedsNoListOfItsSize();
    void timesPastTheClockSaturate();
    void goesOnPastTheLastStepAsALoop_data();
    void goesOnPastTheLastStepAsALoop();
    void lampsAfterAnyStep_data();
    void lampsAfterAnyStep();
};

void TestPlaySchedule::laysOutEveryFrame_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QList<PlayStep>>("expected");
    QTest::addColumn<qint64>("durationMs");

    const QList<PlayStep> none;

    QTest::newRow("count 0 plays nothing") << 0 << 100 << FiveAndSeven << none << qint64(0);
    QTest::newRow("negative count plays nothing") << -3 << 100 << FiveAndSeven << none << qint64(0);
    QTest::newRow("every slot empty plays nothing") << 3 << 100 << NoSlotUsed << none << qint64(0);
    // A step reads LED, lit, due time in ms. A frame takes 4 steps of 100 ms, so the second begins
    // at 400. The last step is due at 700 and still has its wait, which makes the duration 800.
    QTest::newRow("two frames of L5 and L7 at 100 ms")
            << 2 << 100 << FiveAndSeven
            << QList<PlayStep> { { 5, false, 0 },   { 5, true, 100 },  { 7, false, 200 },
                                 { 7, true, 300 },  { 5, false, 400 }, { 5, true, 500 },
                                 { 7, false, 600 }, { 7, true, 700 } }
            << qint64(800);
    // All times are equal, so the order of the steps alone tells what is drawn first.
    QTest::newRow("zero delay: all due at once, each LED dark then lit")
            << 1 << 0 << Order { 3, 1, 8, 8, 8, 8, 8, 8 }
            << QList<PlayStep> { { 3, false, 0 }, { 3, true, 0 }, { 1, false, 0 }, { 1, true, 0 } }
            << qint64(0);
    QTest::newRow("negative delay counts as none")
            << 2 << -50 << Order { 8, 3, 8, 8, 8, 8, 8, 8 }
            << QList<PlayStep> { { 3, false, 0 }, { 3, true, 0 }, { 3, false, 0 }, { 3, true, 0 } }
            << qint64(0);
    // Slots 0, 2 and 7 hold LED 2: 3 x 2 steps of 10 ms.
    QTest::newRow("a repeated LED is drawn each time it appears")
            << 1 << 10 << Order { 2, 8, 2, 8, 8, 8, 8, 2 }
            << QList<PlayStep> { { 2, false, 0 }, { 2, true, 10 },  { 2, false, 20 },
                                 { 2, true, 30 }, { 2, false, 40 }, { 2, true, 50 } }
            << qint64(60);
    // LED 6 is due at 20, as soon as the lit wait of LED 4 is over, although two slots lie between
    // them.
    QTest::newRow("slots -1 and 100 pass without a wait")
            << 1 << 10 << Order { -1, 4, 100, 8, 6, -1, 100, 8 }
            << QList<PlayStep> { { 4, false, 0 },
                                 { 4, true, 10 },
                                 { 6, false, 20 },
                                 { 6, true, 30 } }
            << qint64(40);

    // Held in 64 bits so that the products below are too; 2 * Max32 would overflow an int.
    const qint64 longest = Max32;
    QTest::newRow("times past the int range keep counting")
            << 2 << int(longest) << Order { 0, 8, 8, 8, 8, 8, 8, 8 }
            << QList<PlayStep> { { 0, false, 0 },
                                 { 0, true, longest },
                                 { 0, false, 2 * longest },
                                 { 0, true, 3 * longest } }
            << 4 * longest;
}

void TestPlaySchedule::laysOutEveryFrame()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(Order, order);
    QFETCH(QList<PlayStep>, expected);
    QFETCH(qint64, durationMs);

    FigureState figure = figureOf(frames, order, delay);
    const PlaySchedule schedule = schedulePlayback(figure);
    // The schedule took its own copy: editing the figure during playback changes nothing played.
    figure = figureOf(1, Order { 0, 0, 0, 0, 0, 0, 0, 0 }, 1);

    // Comes before the loop, so that no step is asked for beyond the count. For a figure that
    // plays nothing it is the check that no steps exist.
    QCOMPARE(schedule.stepCount(), qint64(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PlayStep got = schedule.step(i);
        // The message names the step, which the failed comparison alone would not tell.
        QVERIFY2(got == expected[i], qPrintable(QStringLiteral("step %1").arg(i)));
    }
    QCOMPARE(schedule.durationMs(), durationMs);
}

void TestPlaySchedule::answersWhatPlays_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<Order>("order");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("instant");
    QTest::addColumn<qint64>("frameCount");
    // Counts the used slots, repeats included, whereas the two columns after it are sets: LED 2 in
    // three slots gives 3 here and "L2" there.
    QTest::addColumn<qint64>("ledsPerFrame");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("endsLit");
    QTest::addColumn<qint64>("durationMs");
    QTest::addColumn<QString>("exactDurationMs");

    // The order holds two LEDs, yet the LEDs per frame are 0 and the sets are empty: without a
    // frame nothing is used.
    QTest::newRow("frame count 0: no frame")
            << 0 << 100 << FiveAndSeven << "no frame" << false << qint64(0) << qint64(0) << "none"
            << "none" << qint64(0) << "0";
    QTest::newRow("the smallest frame count: no frame")
            << Min32 << Max32 << EveryLed << "no frame" << false << qint64(0) << qint64(0) << "none"
            << "none" << qint64(0) << "0";
    // Both reasons hold and the frame count wins. instant is true because it follows the delay
    // alone, whether or not anything plays; the rows above have a positive delay and read false.
    QTest::newRow("no frame and no LED: the frame count is the reason")
            << -3 << 0 << NoSlotUsed << "no frame" << true << qint64(0) << qint64(0) << "none"
            << "none" << qint64(0) << "0";
    QTest::newRow("every slot empty: no LED")
            << 8 << 8 << NoSlotUsed << "no LED" << false << qint64(0) << qint64(0) << "none"
            << "none" << qint64(0) << "0";
    QTest::newRow("slots beyond both ends: no LED")
            << Max32 << Max32 << Order { Min32, Max32, -1, 8, 9, Min32, Max32, 100 } << "no LED"
            << false << qint64(0) << qint64(0) << "none"
            << "none" << qint64(0) << "0";
    QTest::newRow("the red pair at 200 ms")
            << 3 << 200 << FiveAndSeven << "plays" << false << qint64(3) << qint64(2) << "L5 L7"
            << "L5 L7" << qint64(2400) << "2400";
    QTest::newRow("a repeated LED counts each time, is used once")
            << 1 << 10 << Order { 2, 8, 2, 8, 8, 8, 8, 2 } << "plays" << false << qint64(1)
            << qint64(3) << "L2"
            << "L2" << qint64(60) << "60";
    QTest::newRow("zero delay: instant") << 3 << 0 << Order { 3, 1, 8, 8, 8, 8, 8, 8 } << "plays"
                                         << true << qint64(3) << qint64(2) << "L1 L3"
                                         << "L1 L3" << qint64(0) << "0";
    // The negative delay counts as 0 before it is multiplied, so even the largest frame count
    // lasts 0 ms.
    QTest::newRow("the smallest delay: instant")
            << Max32 << Min32 << EveryLed << "plays" << true << qint64(Max32) << qint64(8)
            << "L0 L1 L2 L3 L4 L5 L6 L7"
            << "L0 L1 L2 L3 L4 L5 L6 L7" << qint64(0) << "0";
    // 2 x 2147483647 = 4294967294 still fits the 64-bit clock, so both durations agree. The cast
    // comes first to keep the product out of 32 bits.
    QTest::newRow("the longest delay, one LED: past 32 bits")
            << 1 << Max32 << Order { 0, 8, 8, 8, 8, 8, 8, 8 } << "plays" << false << qint64(1)
            << qint64(1) << "L0"
            << "L0" << qint64(2) * Max32 << "4294967294";
    // (2^31 - 1)^2 * 16: about 2^66 ms, which only the exact duration holds.
    QTest::newRow("every field at its largest: past 64 bits")
            << Max32 << Max32 << EveryLed << "plays" << false << qint64(Max32) << qint64(8)
            << "L0 L1 L2 L3 L4 L5 L6 L7"
            << "L0 L1 L2 L3 L4 L5 L6 L7" << qint64(NeverMs) << "73786976226118729744";
}

void TestPlaySchedule::answersWhatPlays()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(Order, order);
    QFETCH(QString, reason);
    QFETCH(bool, instant);
    QFETCH(qint64, frameCount);
    QFETCH(qint64, ledsPerFrame);
    QFETCH(QString, used);
    QFETCH(QString, endsLit);
    QFETCH(qint64, durationMs);
    QFETCH(QString, exactDurationMs);

    const PlaySchedule schedule = schedulePlayback(figureOf(frames, order, delay));

    QCOMPARE(reasonOf(schedule), reason);
    // isEmpty() has to agree with whyNothingPlays(): empty exactly when there is a reason.
    QCOMPARE(schedule.isEmpty(), reason != "plays");
    QCOMPARE(schedule.isInstant(), instant);
    QCOMPARE(schedule.frameCount(), frameCount);
    QCOMPARE(schedule.ledsPerFrame(), ledsPerFrame);
    QCOMPARE(namesOf(schedule.usedLeds()), used);
    QCOMPARE(namesOf(schedule.endsLit()), endsLit);
    QCOMPARE(schedule.durationMs(), durationMs);
    QCOMPARE(decimal(schedule.exactDurationMs()), exactDurationMs);
}

void TestPlaySchedule::stepEndsWhenTheNextIsDue_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<Order>("order");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("endMs");

    QTest::newRow("the first step") << 2 << 100 << FiveAndSeven << qint64(0) << qint64(100);
    // Step 3 is due at 300 and ends at 400, when step 4 is due.
    QTest::newRow("a frame's last step, at the next frame's first")
            << 2 << 100 << FiveAndSeven << qint64(3) << qint64(400);
    // No step of this round follows, but the last LED keeps its lit wait, so the end is the
    // duration: 8 x 100.
    QTest::newRow("the last step, with the last wait")
            << 2 << 100 << FiveAndSeven << qint64(7) << qint64(800);
    // Step 1 lights LED 4 at 10. It ends at 20, when LED 6 from the last slot goes dark; the six
    // slots between take no time.
    QTest::newRow("skipped slots add no wait")
            << 1 << 10 << Order { 4, -1, 100, 8, 8, 8, 8, 6 } << qint64(1) << qint64(20);
    QTest::newRow("instant: every step ends at once")
            << 3 << 0 << FiveAndSeven << qint64(5) << qint64(0);
    // A frame of eight LEDs has 16 steps, so 16 x Max32 - 1 is the index of the last step.
    QTest::newRow("past the clock: never")
            << Max32 << Max32 << EveryLed << qint64(16) * Max32 - 1 << qint64(NeverMs);
}

void TestPlaySchedule::stepEndsWhenTheNextIsDue()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(Order, order);
    QFETCH(qint64, step);
    QFETCH(qint64, endMs);

    const PlaySchedule schedule = schedulePlayback(figureOf(frames, order, delay));
    QCOMPARE(schedule.stepEndMs(step), endMs);
}

// Any number can be typed as the frame count; laying out every frame would exhaust memory.
void TestPlaySchedule::largestFrameCountNeedsNoListOfItsSize()
{
    const PlaySchedule schedule = schedulePlayback(figureOf(Max32, EveryLed, 5000));

    // A 64-bit copy, because the products below would overflow an int: frames * 16 is
    // 34,359,738,352.
    const std::int64_t frames = Max32;
    QCOMPARE(schedule.stepCount(), frames * 16);
    QCOMPARE(schedule.durationMs(), frames * 16 * 5000);
    const PlayStep last = schedule.step(schedule.stepCount() - 1);
    // The last step lights LED 7 and is due one delay before the end.
    QVERIFY(last == (PlayStep { 7, true, schedule.durationMs() - 5000 }));
    // Index 16 is the first step of the second frame, due after 16 waits of 5000 ms: 80,000 ms.
    QVERIFY(schedule.step(16) == (PlayStep { 0, false, 16 * 5000 }));
}

// The largest count and delay make a figure of about 2^66 ms: later steps read NeverMs, so
// the player waits for them until stopped, and nothing overflows on the way.
void TestPlaySchedule::timesPastTheClockSaturate()
{
    constexpr std::int64_t max32 = Max32;
    const PlaySchedule schedule = schedulePlayback(figureOf(Max32, EveryLed, Max32));

    // The length of one frame: 8 LEDs x 2 waits x the longest delay.
    const std::int64_t frameMs = 16 * max32;
    QCOMPARE(schedule.stepCount(), 16 * max32);
    // Step 1 of frame 1000, counted from 0, is due a thousand frames and one delay in. That is far
    // below the limit, so it has to be exact.
    QCOMPARE(schedule.step(16 * 1000 + 1).atMs, 1000 * frameMs + max32);
    // NeverMs / frameMs whole frames fit below the limit. Counted from 0, the last of them has
    // this number, so both its start and its end fit.
    const std::int64_t lastFittingFrame = NeverMs / frameMs - 1;
    QCOMPARE(schedule.step(16 * lastFittingFrame).atMs, lastFittingFrame * frameMs);
    // Two frames on, the start is (NeverMs / frameMs + 1) * frameMs, which is past NeverMs
    // whatever the division left over. The frame between starts at or below the limit and is not
    // checked.
    QCOMPARE(schedule.step(16 * (lastFittingFrame + 2)).atMs, NeverMs);
    QCOMPARE(schedule.step(schedule.stepCount() - 1).atMs, NeverMs);
    QCOMPARE(schedule.durationMs(), NeverMs);
}

void TestPlaySchedule::goesOnPastTheLastStepAsALoop_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<Order>("order");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<PlayStep>("expected");

    // Two frames of L5 and L7 at 100 ms: 8 steps, 800 ms a round.
    QTest::newRow("the second round's first step, one duration in")
            << 2 << 100 << FiveAndSeven << qint64(8) << PlayStep { 5, false, 800 };
    QTest::newRow("the second round's last step")
            << 2 << 100 << FiveAndSeven << qint64(15) << PlayStep { 7, true, 1500 };
    // Index 75 is nine rounds of 8 steps and then step 3, which lights LED 7 at 300: 7200 + 300 =
    // 7500 ms.
    QTest::newRow("the tenth round's fourth step")
            << 2 << 100 << FiveAndSeven << qint64(9 * 8 + 3) << PlayStep { 7, true, 9 * 800 + 300 };
    // One LED in 3 frames makes 6 steps and 60 ms a round, so index 7 is step 1 of the second
    // round, due at 70.
    QTest::newRow("a round of an odd frame count, its slots skipped without a wait")
            << 3 << 10 << Order { -1, 4, 100, 8, 8, 8, 8, 8 } << qint64(6 + 1)
            << PlayStep { 4, true, 60 + 10 };
    // The first index past the last step. LED and state are those of step 0 again, while the time
    // stays at NeverMs.
    QTest::newRow("rounds of the longest figure never come")
            << Max32 << Max32 << EveryLed << qint64(16) * Max32 << PlayStep { 0, false, NeverMs };
}

// Looping asks the schedule for the steps after the last: round k must start exactly k
// durations after the first, or the rounds would drift apart.
void TestPlaySchedule::goesOnPastTheLastStepAsALoop()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(Order, order);
    QFETCH(qint64, index);
    QFETCH(PlayStep, expected);

    const PlaySchedule schedule = schedulePlayback(figureOf(frames, order, delay));
    const PlayStep got = schedule.step(index);
    // Compared field by field, so a failure tells which one differs.
    QCOMPARE(got.led, expected.led);
    QCOMPARE(got.lit, expected.lit);
    QCOMPARE(got.atMs, expected.atMs);
    // A time held at NeverMs no longer is an exact sum, so the rule below is checked for times
    // that fit.
    if (expected.atMs != NeverMs) {
        // Splits the index into round and step within the round. For two frames of two LEDs a
        // round is 8 steps: index 75 gives round 9 and step 3, and 9 x 800 + 300 = 7500.
        const std::int64_t round = index / schedule.drawnStepCount();
        const PlayStep first = schedule.step(index % schedule.drawnStepCount());
        QCOMPARE(got.atMs, round * schedule.durationMs() + first.atMs);
    }
}

void TestPlaySchedule::lampsAfterAnyStep_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<Order>("order");
    // A count of steps already drawn, not an index: 1 means that step 0 is on the lamps.
    QTest::addColumn<qint64>("drawn");
    QTest::addColumn<QString>("expected"); // each LED: '-' not shown yet, 'd' dark, 'L' lit

    QTest::newRow("before the first step") << 2 << FiveAndSeven << qint64(0) << "--------";
    QTest::newRow("the first step: L5 dark") << 2 << FiveAndSeven << qint64(1) << "-----d--";
    // Three steps drawn: L5 dark, L5 lit, L7 dark.
    QTest::newRow("L5 lit, L7 dark") << 2 << FiveAndSeven << qint64(3) << "-----L-d";
    QTest::newRow("a frame over: both lit") << 2 << FiveAndSeven << qint64(4) << "-----L-L";
    // L5 goes dark again, while L7 keeps its state from the first frame instead of going back to
    // '-'.
    QTest::newRow("the second frame's first step: L7 stays lit")
            << 2 << FiveAndSeven << qint64(5) << "-----d-L";
    QTest::newRow("the figure over") << 2 << FiveAndSeven << qint64(8) << "-----L-L";
    // Seven whole rounds of 8 steps and three steps more give the same lamps as three steps.
    QTest::newRow("in a later round, as in a later frame")
            << 2 << FiveAndSeven << qint64(8 * 7 + 3) << "-----L-d";
    // Five of the six steps are drawn. The fifth is the third dark step of LED 2, so its two lit
    // steps no longer show.
    QTest::newRow("a repeated LED ends as its last step left it")
            << 1 << Order { 2, 8, 2, 8, 8, 8, 8, 2 } << qint64(5) << "--d-----";
    QTest::newRow("nothing plays: nothing shown") << 0 << FiveAndSeven << qint64(3) << "--------";
    // A million frames of 16 steps leave all lamps lit. The nine steps after them take LEDs 0 to 3
    // through dark and lit and then turn LED 4 dark.
    QTest::newRow("the largest frame count, deep in")
            << Max32 << EveryLed << qint64(16) * 1000000 + 9 << "LLLLdLLL";
}

// Stepping back redraws the lamps as they were: the schedule alone tells what that was.
void TestPlaySchedule::lampsAfterAnyStep()
{
    QFETCH(int, frames);
    QFETCH(Order, order);
    QFETCH(qint64, drawn);
    QFETCH(QString, expected);

    // The lamps are asked for by step count and not by time, so one delay of 100 serves all rows.
    const LampStates lamps = schedulePlayback(figureOf(frames, order, 100)).lampsAfter(drawn);
    QString shown;
    // An empty optional is a lamp that had no step yet, which differs from dark. Each lamp adds
    // one character, so the position in the text is the LED number.
    for (const std::optional<bool> &lamp : lamps)
        shown += !lamp ? QChar('-') : *lamp ? QChar('L') : QChar('d');
    QCOMPARE(shown, expected);
}

QTEST_GUILESS_MAIN(TestPlaySchedule)
#include "tst_playschedule.moc"
