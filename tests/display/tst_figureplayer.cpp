/*
 * Plays schedules on a surface that records each drawing with its lamp, colour and time, and
 * compares the records with the schedule's own steps. Times are checked only from below: a late
 * drawing passes, an early one fails. The player draws its first step inside play() and later ones
 * from the event loop, so the tests run the loop until enough is drawn, then stop, restart,
 * delete, pause or step the player. Most then run the loop a little longer to catch a stray
 * drawing or a second finished signal. The surface's onDraw hook lets a test do the same from
 * inside a draw.
 */
#include "display/figureplayer.h"
#include "display/ledlamp.h"
#include "tests/support/eventloop.h"
#include "tests/support/recordingsurface.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// An order entry of 8 lies past the LED indices 0 to 7 and adds no step. Each LED named adds two
// steps to a frame, so { 5, 7, 8, ... } over 2 frames gives 2 x 2 x 2 = 8 steps.
PlaySchedule scheduleOf(int frames, int delayMs, std::array<std::int32_t, SlotCount> order)
{
    FigureState state;
    state.FrameCount = frames;
    state.DelayMs = delayMs;
    state.BlinkOrder = order;
    return schedulePlayback(state);
}

constexpr std::array<std::int32_t, SlotCount> EveryLed { 0, 1, 2, 3, 4, 5, 6, 7 };

// Steps that reach the surface, which can be fewer than the schedule holds: three frames of every
// LED are 48 steps, but with no delay only 16 are drawn.
std::size_t drawnStepCount(const PlaySchedule &schedule)
{
    return std::size_t(schedule.drawnStepCount());
}

// Checks that `drawings`, from `first` on, are the schedule's steps, none before it was due.
void verifyPlayed(const std::vector<Drawing> &drawings, std::size_t first,
                  const PlaySchedule &schedule, Clock::time_point start)
{
    // Comparing the count first keeps drawings[first + i] in range below. A failed check returns
    // from this helper only; the calling test is marked as failed but runs on.
    QCOMPARE(drawings.size() - first, drawnStepCount(schedule));
    for (std::size_t i = 0; i < drawnStepCount(schedule); ++i) {
        const PlayStep step = schedule.step(std::int64_t(i));
        const LedRow &row = LedTable[step.led];
        const Drawing &drawing = drawings[first + i];
        const QByteArray where = QByteArray("step ") + QByteArray::number(qulonglong(i));
        QVERIFY2(drawing.lamp == LampRectAt(row.position), where);
        QVERIFY2(drawing.colour == (step.lit ? ColorOf(row.lit) : ColorOf(DarkRgb)), where);
        QVERIFY2(drawing.at >= start + milliseconds(step.atMs), where + " came early");
    }
}

} // namespace

// QFETCH and addColumn can carry these types only once they are declared as metatypes. The macro
// has to stand at global scope, which is why the unnamed namespace closes before it and opens
// again after it.
Q_DECLARE_METATYPE(PlaySchedule)
Q_DECLARE_METATYPE(PlaySpeed)

namespace {

// How long the clock takes for `figureMs` of the figure at `speed`, rounded up as the player's
// deadlines are: never early.
nanoseconds realTime(std::int64_t figureMs, PlaySpeed speed)
{
    // Adding numerator - 1 before dividing rounds up. At speed 3/1, 10 ms become (10000000 + 2) /
    // 3 = 3333334 ns, where plain division would give 3333333 and let a drawing pass that came a
    // fraction early. This needs a positive numerator and a moment that is not negative.
    const std::int64_t scaled = figureMs * 1000000 * speed.denominator;
    return nanoseconds((scaled + speed.numerator - 1) / speed.numerator);
}

// The moment of the i-th step drawn in a loop, counted straight from the schedule's first round.
std::int64_t loopedMomentMs(const PlaySchedule &schedule, std::size_t i)
{
    // The schedule must draw at least one step, because this count is a divisor. With 16 steps at
    // 10 ms a round lasts 160 ms, so drawing 18 is step 2 of the second round, due at 160 + 20 =
    // 180 ms.
    const auto perRound = std::size_t(schedule.drawnStepCount());
    return std::int64_t(i / perRound) * schedule.durationMs()
           + schedule.step(std::int64_t(i % perRound)).atMs;
}

// Checks that each drawing from `first` on shows the schedule's step of that rank, in a loop.
void verifyLamps(const std::vector<Drawing> &drawings, std::size_t first, std::size_t end,
                 const PlaySchedule &schedule)
{
    // The rank is counted from the start of the recording, not from `first`, so drawings[0] must
    // be the schedule's step 0. Times are left to the callers, whose due moments differ.
    const auto perRound = std::size_t(schedule.drawnStepCount());
    for (std::size_t i = first; i < end; ++i) {
        const PlayStep step = schedule.step(std::int64_t(i % perRound));
        const QByteArray where = QByteArray("drawing ") + QByteArray::number(qulonglong(i));
        QVERIFY2(drawings[i].lamp == lampRectOf(step.led), where);
        QVERIFY2(drawings[i].colour == lampColourOf(step.led, step.lit), where);
    }
}

} // namespace

// Slots pair up by name: QTest calls name_data() to fill the table, then name() once for each row.
// Renaming one without the other leaves the test without its rows.
class TestFigurePlayer : public QObject
{
    Q_OBJECT

private slots:
    void playsEveryStepOnTimeAndFinishesOnce_data();
    void playsEveryStepOnTimeAndFinishesOnce();
    void stopEndsPlaybackAtOnce_data();
    void stopEndsPlaybackAtOnce();
    void playingAgainStartsOver_data();
    void playingAgainStartsOver();
    void deletingAPlayingPlayerDrawsNothingMore_data();
    void deletingAPlayingPlayerDrawsNothingMore();
    void servesTheEventLoopBetweenAnyTwoSteps_data();
    void servesTheEventLoopBetweenAnyTwoSteps();
    void loopKeepsEveryRoundOnItsMoment_data();
    void loopKeepsEveryRoundOnItsMoment();
    void pauseShiftsTheRestByThePause_data();
    void pauseShiftsTheRestByThePause();
    void steppingShowsTheLampsOfThatPoint_data();
    void steppingShowsTheLampsOfThatPoint();
};

void TestFigurePlayer::playsEveryStepOnTimeAndFinishesOnce_data()
{
    QTest::addColumn<PlaySchedule>("schedule");
    QTest::addColumn<int>("drawnByPlay"); // the steps drawn before play() returns
    QTest::addColumn<bool>("looping");

    QTest::newRow("two frames of two LEDs at 15 ms")
            << scheduleOf(2, 15, { 5, 7, 8, 8, 8, 8, 8, 8 }) << 1 << false;
    QTest::newRow("a frame of every LED at 10 ms") << scheduleOf(1, 10, EveryLed) << 1 << false;
    // A single frame already ends in the same lamps as all three, so 16 of the 48 steps are
    // enough, and all of them are drawn before play() returns.
    QTest::newRow("zero delay draws one frame: the final state")
            << scheduleOf(3, 0, EveryLed) << 16 << false;
    QTest::newRow("negative delay with the largest frame count ends at once")
            << scheduleOf(std::numeric_limits<std::int32_t>::max(), -1, EveryLed) << 16 << false;
    QTest::newRow("no LED in the order only finishes")
            << scheduleOf(4, 10, { 8, 8, 8, 8, 8, 8, 8, 8 }) << 0 << false;
    // Rounds of no duration would only redraw one state as fast as the loop turns.
    QTest::newRow("looping an instant figure: it ends at once all the same")
            << scheduleOf(3, 0, EveryLed) << 16 << true;
    QTest::newRow("looping a figure that plays nothing: it only finishes")
            << scheduleOf(0, 10, EveryLed) << 0 << true;
}

void TestFigurePlayer::playsEveryStepOnTimeAndFinishesOnce()
{
    QFETCH(PlaySchedule, schedule);
    QFETCH(int, drawnByPlay);
    QFETCH(bool, looping);
    RecordingSurface surface;
    FigurePlayer player(surface);
    player.setLooping(looping);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    Clock::time_point finishedAt;
    connect(&player, &FigurePlayer::finished, this, [&] { finishedAt = Clock::now(); });

    const Clock::time_point start = Clock::now();
    player.play(schedule);
    // Step 0 is on the lamps when play() returns; later steps and the end come from the loop.
    QCOMPARE(surface.drawings.size(), std::size_t(drawnByPlay));
    // Even a figure that is over at once, or draws nothing, counts as playing until the event loop
    // runs. A caller can thus rely on finished never arriving from within play() here.
    QVERIFY(player.isPlaying());
    QCOMPARE(finished.count(), 0);

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
    verifyPlayed(surface.drawings, 0, schedule, start);
    QVERIFY(finishedAt >= start + milliseconds(schedule.durationMs()));
    // A figure without LEDs leaves the recording empty, and back() may not be called on an empty
    // vector.
    if (!surface.drawings.empty())
        QVERIFY(finishedAt >= surface.drawings.back().at);

    // Longer than any delay in the table, so a leftover timer would have fired by now and shown
    // itself as another drawing or a second finished.
    runEventLoopFor(50);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(surface.drawings.size(), drawnStepCount(schedule));
}

void TestFigurePlayer::stopEndsPlaybackAtOnce_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("fromInsideADraw");
    QTest::addColumn<int>("stopAfter");

    QTest::newRow("between steps") << 50 << false << 3;
    // With no delay every step is drawn in one go, so only a stop from a draw can land midway.
    QTest::newRow("from inside a draw") << 0 << true << 3;
    QTest::newRow("from inside the first draw, within play()") << 50 << true << 1;
}

// Covers a stop while idle, a stop during playback and a repeated stop; only the one that ends a
// playing figure may report finished.
void TestFigurePlayer::stopEndsPlaybackAtOnce()
{
    QFETCH(int, delayMs);
    QFETCH(bool, fromInsideADraw);
    QFETCH(int, stopAfter);

    RecordingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);

    player.stop();
    QCOMPARE(finished.count(), 0); // nothing was playing

    if (fromInsideADraw) {
        // Equality makes the hook stop the player at one drawing only. Should the player draw on
        // after that, the extra drawings are recorded and the exact count below fails.
        surface.onDraw = [&] {
            if (surface.drawings.size() == std::size_t(stopAfter))
                player.stop();
        };
    }
    player.play(scheduleOf(2, delayMs, EveryLed));
    QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= std::size_t(stopAfter); }));
    if (!fromInsideADraw)
        player.stop();

    // No turn of the event loop lies between stop() and this check, so stop() has to emit finished
    // itself rather than post it.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
    const std::size_t drawn = surface.drawings.size();
    // The player has to notice the stop as soon as the draw returns; with no delay it would
    // otherwise go on to 16 drawings. Between steps a late loop may have drawn more than
    // stopAfter, so the exact count is checked for these rows only.
    if (fromInsideADraw)
        QCOMPARE(drawn, std::size_t(stopAfter));

    player.stop();
    // Two delays of 50 ms, enough for a timer left running to draw again.
    runEventLoopFor(100);
    QCOMPARE(surface.drawings.size(), drawn);
    QCOMPARE(finished.count(), 1);
}

void TestFigurePlayer::playingAgainStartsOver_data()
{
    QTest::addColumn<int>("firstDelayMs");
    QTest::addColumn<bool>("fromInsideADraw");
    QTest::addColumn<int>("restartAfter");

    QTest::newRow("between steps") << 50 << false << 2;
    QTest::newRow("from inside a draw") << 0 << true << 2;
    QTest::newRow("from inside the first draw, within play()") << 50 << true << 1;
}

void TestFigurePlayer::playingAgainStartsOver()
{
    QFETCH(int, firstDelayMs);
    QFETCH(bool, fromInsideADraw);
    QFETCH(int, restartAfter);
    // One LED over two frames gives four steps at 5 ms, on a lamp and at a pace that tell them
    // apart from the first figure's.
    const PlaySchedule second = scheduleOf(2, 5, { 6, 8, 8, 8, 8, 8, 8, 8 });

    RecordingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    Clock::time_point restart;
    std::size_t drawnBefore = 0;
    // Both values are taken before play(), which draws step 0 at once: a later count would miss
    // that drawing, and a later time could make it look early.
    const auto playSecond = [&] {
        drawnBefore = surface.drawings.size();
        restart = Clock::now();
        player.play(second);
    };

    if (fromInsideADraw) {
        // The second figure's drawings pass through this hook too. Equality holds for a single
        // drawing, whereas >= would start the figure over at each draw without end.
        surface.onDraw = [&] {
            if (surface.drawings.size() == std::size_t(restartAfter))
                playSecond();
        };
    }
    player.play(scheduleOf(2, firstDelayMs, EveryLed));
    QVERIFY(runEventLoopUntil(
            [&] { return surface.drawings.size() >= std::size_t(restartAfter); }));
    if (!fromInsideADraw)
        playSecond();
    // Replacing a figure is not an end: the first one never reports finished, and the single
    // signal awaited below belongs to the second.
    QCOMPARE(finished.count(), 0);
    QVERIFY(player.isPlaying());

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QCOMPARE(finished.count(), 1);
    if (fromInsideADraw)
        QCOMPARE(drawnBefore, std::size_t(restartAfter));
    verifyPlayed(surface.drawings, drawnBefore, second, restart);

    // The wait covers two of the first figure's 50 ms steps.
    runEventLoopFor(100); // nothing of the first figure comes back
    QCOMPARE(surface.drawings.size(), drawnBefore + std::size_t(second.stepCount()));
    QCOMPARE(finished.count(), 1);
}

void TestFigurePlayer::deletingAPlayingPlayerDrawsNothingMore_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<bool>("fromInsideADraw");
    QTest::addColumn<int>("deleteAfter");

    QTest::newRow("between steps") << 50 << false << 3;
    QTest::newRow("from inside a draw") << 0 << true << 3;
    QTest::newRow("from inside the first draw, within play()") << 50 << true << 1;
}

// Deleting from a draw happens while play() is still on the call stack, in both of those rows.
// When the draw returns, play() must leave without touching a member of the object that is gone.
void TestFigurePlayer::deletingAPlayingPlayerDrawsNothingMore()
{
    QFETCH(int, delayMs);
    QFETCH(bool, fromInsideADraw);
    QFETCH(int, deleteAfter);

    RecordingSurface surface;
    // Held by a plain pointer because the test itself chooses the moment of deletion, which may
    // lie inside the player's own call.
    auto *player = new FigurePlayer(surface);
    QSignalSpy finished(player, &FigurePlayer::finished);

    if (fromInsideADraw) {
        surface.onDraw = [&] {
            if (surface.drawings.size() == std::size_t(deleteAfter))
                delete player;
        };
    }
    player->play(scheduleOf(2, delayMs, EveryLed));
    QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= std::size_t(deleteAfter); }));
    // In the other rows the hook has already deleted the player, so deleting here without the
    // condition would free it twice.
    if (!fromInsideADraw)
        delete player;
    const std::size_t drawn = surface.drawings.size();
    if (fromInsideADraw)
        QCOMPARE(drawn, std::size_t(deleteAfter));

    runEventLoopFor(100);
    QCOMPARE(surface.drawings.size(), drawn);
    // The spy outlives its sender and keeps its count. Deletion ends playback silently, unlike
    // stop().
    QCOMPARE(finished.count(), 0);
}

void TestFigurePlayer::servesTheEventLoopBetweenAnyTwoSteps_data()
{
    QTest::addColumn<int>("delayMs");

    // Delays shorter than the timer's head start once kept the player in one long loop.
    QTest::newRow("1 ms") << 1;
    QTest::newRow("2 ms") << 2;
    QTest::newRow("3 ms") << 3;
    // Only the first step falls within the test's 40 ms; the wait for the second must not keep the
    // stop from getting through.
    QTest::newRow("longest delay") << std::numeric_limits<std::int32_t>::max();
}

// A figure of a hundred million frames must still let the event loop run, so that Escape or
// closing the window can stop it.
void TestFigurePlayer::servesTheEventLoopBetweenAnyTwoSteps()
{
    QFETCH(int, delayMs);
    RecordingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);

    // Each draw posts an event; it must have been served by the time of the next draw.
    int posted = 0;
    int served = 0;
    bool servedBeforeEachDraw = true;
    surface.onDraw = [&] {
        // Two draws in one turn of the loop would find served one behind posted. The flag stays
        // false from then on, so a single lapse fails the row even if later draws are in order.
        servedBeforeEachDraw = servedBeforeEachDraw && served == posted;
        ++posted;
        QTimer::singleShot(0, &player, [&] { ++served; });
    };
    player.play(scheduleOf(100000000, delayMs, EveryLed));
    // The figure has 1.6 billion steps, some 18 days at 1 ms each, so the test ends only if the
    // loop gets to run this timer.
    QTimer::singleShot(40, &player, &FigurePlayer::stop);

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QVERIFY(!surface.drawings.empty());
    QVERIFY(servedBeforeEachDraw);
    const std::size_t drawn = surface.drawings.size();
    runEventLoopFor(20);
    QCOMPARE(surface.drawings.size(), drawn);
}

void TestFigurePlayer::loopKeepsEveryRoundOnItsMoment_data()
{
    QTest::addColumn<PlaySchedule>("schedule");
    QTest::addColumn<PlaySpeed>("speed");
    QTest::addColumn<int>("rounds");

    QTest::newRow("16 steps at 10 ms") << scheduleOf(1, 10, EveryLed) << PlaySpeed {} << 3;
    QTest::newRow("two frames of two LEDs at 15 ms, twice as fast")
            << scheduleOf(2, 15, { 5, 7, 8, 8, 8, 8, 8, 8 }) << PlaySpeed { 2, 1 } << 3;
    QTest::newRow("one LED at 20 ms in slow motion, a quarter as fast")
            << scheduleOf(1, 20, { 3, 8, 8, 8, 8, 8, 8, 8 }) << PlaySpeed { 1, 4 } << 3;
    // Steps fall due every 0.25 ms here, so several can be due by the time a timer fires.
    QTest::newRow("1 ms steps four times as fast: a quarter of the timer's head start")
            << scheduleOf(2, 1, EveryLed) << PlaySpeed { 4, 1 } << 4;
    // A step of 7 ms takes 10.5 ms at this speed, so the moments do not all fall on whole
    // milliseconds.
    QTest::newRow("an odd speed that divides no moment exactly")
            << scheduleOf(1, 7, { 1, 2, 8, 8, 8, 8, 8, 8 }) << PlaySpeed { 2, 3 } << 3;
}

// Round k starts k durations after the first, at the speed's pace, and only stop() ends it.
void TestFigurePlayer::loopKeepsEveryRoundOnItsMoment()
{
    QFETCH(PlaySchedule, schedule);
    QFETCH(PlaySpeed, speed);
    QFETCH(int, rounds);
    RecordingSurface surface;
    FigurePlayer player(surface);
    player.setLooping(true);
    player.setSpeed(speed);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    std::vector<std::int64_t> stepShown;
    // Collects the step number at each change of state. Entry i is later matched with drawing i,
    // so the player must announce each drawing once, with the step already counted.
    connect(&player, &FigurePlayer::stateChanged, this,
            [&] { stepShown.push_back(player.stepInRound()); });

    const auto perRound = std::size_t(schedule.drawnStepCount());
    // Three rounds of 16 steps make 49 drawings. The last one shows that the player went on into
    // another round instead of stopping at the end of the third.
    const std::size_t wanted = std::size_t(rounds) * perRound + 1; // and the next round's first
    const Clock::time_point start = Clock::now();
    player.play(schedule);
    QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= wanted; }));
    QCOMPARE(finished.count(), 0);
    QVERIFY(player.isPlaying());
    player.stop();
    QCOMPARE(finished.count(), 1);

    const std::vector<Drawing> &drawings = surface.drawings;
    verifyLamps(drawings, 0, drawings.size(), schedule);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // Each moment is reckoned from the first start, not from the drawing before, so a small
        // shortfall in each round would add up and be caught in the later ones.
        const std::int64_t momentMs = loopedMomentMs(schedule, i);
        QVERIFY2(drawings[i].at >= start + realTime(momentMs, speed),
                 qPrintable(QStringLiteral("drawing %1, due at %2 ms of the figure, came early")
                                    .arg(i)
                                    .arg(momentMs)));
        QCOMPARE(stepShown.at(i), std::int64_t(i % perRound + 1));
    }
    // The length of a round can still be asked for after stop().
    QCOMPARE(player.roundStepCount(), std::int64_t(perRound));
    const std::size_t drawn = drawings.size();
    runEventLoopFor(30);
    QCOMPARE(surface.drawings.size(), drawn);
}

void TestFigurePlayer::pauseShiftsTheRestByThePause_data()
{
    QTest::addColumn<PlaySchedule>("schedule");
    QTest::addColumn<PlaySpeed>("speed");
    QTest::addColumn<bool>("looping");
    QTest::addColumn<int>("pauseAfter"); // steps drawn
    QTest::addColumn<int>("pauseMs");

    QTest::newRow("16 steps at 10 ms, paused after the fifth")
            << scheduleOf(1, 10, EveryLed) << PlaySpeed {} << false << 5 << 100;
    QTest::newRow("in slow motion, paused after the second")
            << scheduleOf(1, 10, { 4, 6, 8, 8, 8, 8, 8, 8 }) << PlaySpeed { 1, 2 } << false << 2
            << 80;
    // Three LEDs give six steps a round. Pausing after the fourth and waiting for perRound + 2 = 8
    // drawings carries the shift across the seam between two rounds.
    QTest::newRow("looping twice as fast, paused in the first round and going on into the next")
            << scheduleOf(1, 10, { 0, 1, 2, 8, 8, 8, 8, 8 }) << PlaySpeed { 2, 1 } << true << 4
            << 60;
    // Both steps are drawn by then, so the only thing left for the pause to move is the end of the
    // figure.
    QTest::newRow("paused in the wait after the last step")
            << scheduleOf(1, 20, { 5, 8, 8, 8, 8, 8, 8, 8 }) << PlaySpeed {} << false << 2 << 80;
}

// The lamps hold during the pause; every later step and the end come that much later.
void TestFigurePlayer::pauseShiftsTheRestByThePause()
{
    QFETCH(PlaySchedule, schedule);
    QFETCH(PlaySpeed, speed);
    QFETCH(bool, looping);
    QFETCH(int, pauseAfter);
    QFETCH(int, pauseMs);
    RecordingSurface surface;
    FigurePlayer player(surface);
    player.setLooping(looping);
    player.setSpeed(speed);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    Clock::time_point finishedAt;
    connect(&player, &FigurePlayer::finished, this, [&] { finishedAt = Clock::now(); });

    const Clock::time_point start = Clock::now();
    player.play(schedule);
    QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= std::size_t(pauseAfter); }));
    player.pause();
    // Taken after pause() returns, while resumedAt is taken before resume() is called. The
    // measured pause is thus never longer than the real one; with the stamps the other way round,
    // a punctual drawing could count as early.
    const Clock::time_point pausedAt = Clock::now();
    QVERIFY(player.isPaused());
    // A paused figure still counts as playing; the two states are not alternatives.
    QVERIFY(player.isPlaying());
    const std::size_t drawnBefore = surface.drawings.size();
    // Each row pauses for several times its step spacing on the clock, so a timer that kept
    // running would draw or finish in this time.
    runEventLoopFor(pauseMs);
    QCOMPARE(surface.drawings.size(), drawnBefore);
    QCOMPARE(finished.count(), 0);

    const Clock::time_point resumedAt = Clock::now();
    player.resume();
    QVERIFY(!player.isPaused());
    const auto perRound = std::size_t(schedule.drawnStepCount());
    if (looping) {
        QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= perRound + 2; }));
        player.stop();
    } else {
        QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
        QCOMPARE(surface.drawings.size(), perRound);
    }
    QCOMPARE(finished.count(), 1);

    // The figure stood at most (pausedAt - start) of the clock into it when paused, so what
    // came after the resume is due no sooner than that much after it.
    const auto shift = resumedAt - pausedAt;
    const std::vector<Drawing> &drawings = surface.drawings;
    verifyLamps(drawings, 0, drawings.size(), schedule);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const auto due = start + realTime(loopedMomentMs(schedule, i), speed);
        const QByteArray where = QByteArray("drawing ") + QByteArray::number(qulonglong(i));
        QVERIFY2(drawings[i].at >= due, where + " came early");
        // Drawings made before the pause keep their original moments; only those after it are held
        // to the shifted ones.
        if (i >= drawnBefore) {
            QVERIFY2(drawings[i].at >= due + shift, where + " came early after the pause");
        }
    }
    // In the row paused after the last step, this is the only check that sees the shift, since no
    // drawing follows the pause.
    if (!looping)
        QVERIFY(finishedAt >= start + realTime(schedule.durationMs(), speed) + shift);
}

void TestFigurePlayer::steppingShowsTheLampsOfThatPoint_data()
{
    QTest::addColumn<bool>("looping");
    QTest::addColumn<QString>("keys"); // F: a step forward, B: a step back

    // Play has drawn one step, so the eleventh press reaches the twelfth and last; the presses
    // after it must change nothing.
    QTest::newRow("forward to the end and no further") << false << "FFFFFFFFFFFFFF";
    QTest::newRow("back before the lamps' first steps: as they were before")
            << false << "FFFFFFBBBBB";
    QTest::newRow("the first step is never taken back") << false << "BBFB";
    QTest::newRow("a loop steps into its next round and back across it")
            << true << "FFFFFFFFFFFFFFBBBBFB";
}

// Stepping while paused draws exactly the lamps of that point, worked out here from the steps
// before it, on top of what the lamps showed before the figure.
void TestFigurePlayer::steppingShowsTheLampsOfThatPoint()
{
    QFETCH(bool, looping);
    QFETCH(QString, keys);
    // Two frames of L7, L5 and L3: 12 steps. L5 shows a lamp of its own before the figure, L3
    // none; L7's first step is drawn by play() and can never be taken back.
    const PlaySchedule schedule = scheduleOf(2, 1000, { 7, 5, 3, 8, 8, 8, 8, 8 });
    const std::size_t perRound = 12;
    RecordingSurface surface;
    const ColorValue before = ColorOf({ 1, 2, 3 });
    // Set before play(), so that stepping back past L5's first step has to bring this colour back,
    // while L3 has to return to showing no lamp at all.
    surface.shown[5] = before;
    FigurePlayer player(surface);
    player.setLooping(looping);
    QSignalSpy finished(&player, &FigurePlayer::finished);

    player.play(schedule);
    // While the figure runs both calls are ignored. The delay of 1000 ms keeps the second step
    // from falling due before pause(), so the count of one is the work of play() alone.
    player.stepForward(); // only while paused
    player.stepBack();
    QCOMPARE(surface.drawings.size(), std::size_t(1));
    player.pause();

    std::size_t drawn = 1;
    for (const QChar key : keys) {
        if (key == 'F') {
            player.stepForward();
            // Mirrors the player's limits: forward stops at the last step unless looping, and back
            // stops at the first step. In a loop the count runs on past 12, which lets a step back
            // cross into the round before.
            if (looping || drawn < perRound)
                ++drawn;
        } else {
            player.stepBack();
            if (drawn > 1)
                --drawn;
        }
        // Rebuilt from nothing after each key by replaying the first `drawn` steps, so the result
        // depends on the point reached and not on the way there. A lamp that a step back failed to
        // restore shows up at once.
        Lamps expected {};
        expected[5] = before;
        for (std::size_t i = 0; i < drawn; ++i) {
            const PlayStep step = schedule.step(std::int64_t(i % perRound));
            expected[std::size_t(step.led)] = lampColourOf(step.led, step.lit);
        }
        const QByteArray where = QByteArray("after ") + QByteArray::number(qulonglong(drawn))
                                 + " steps";
        QVERIFY2(surface.shown == expected, where);
        // Numbers run from 1 to 12: after 12 drawings the step is 12, after 13 it is 1 again. A
        // plain remainder would give 0 at the end of a round.
        QCOMPARE(player.stepInRound(), std::int64_t((drawn - 1) % perRound + 1));
        QVERIFY(player.isPaused());
    }
    // Stepping onto the last step does not end the figure; while paused it waits for resume() or
    // stop().
    QCOMPARE(finished.count(), 0);

    player.stop();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPaused());
    const std::size_t drawings = surface.drawings.size();
    // stop() also leaves the paused state, and afterwards neither a step nor resume() may bring
    // the figure back.
    player.stepForward();
    player.resume();
    runEventLoopFor(30);
    QCOMPARE(surface.drawings.size(), drawings);
}

QTEST_GUILESS_MAIN(TestFigurePlayer)
#include "tst_figureplayer.moc"
