#include "display/figureplayer.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Generous: CI runs the tests on a loaded two-core machine.
constexpr int PatienceMs = 10000;

struct Drawing {
    LampRect lamp;
    ColorValue colour;
    Clock::time_point at;
};

// Remembers each drawing and when it came; a hook lets a test act from inside a draw.
class RecordingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &rect, ColorValue colour) override
    {
        drawings.push_back({ rect, colour, Clock::now() });
        if (onDraw)
            onDraw();
    }

    std::vector<Drawing> drawings;
    std::function<void()> onDraw;
};

PlaySchedule scheduleOf(int frames, int delayMs, std::array<std::int32_t, SlotCount> order)
{
    FigureState state;
    state.FrameCount = frames;
    state.DelayMs = delayMs;
    state.BlinkOrder = order;
    return schedulePlayback(state);
}

constexpr std::array<std::int32_t, SlotCount> EveryLed { 0, 1, 2, 3, 4, 5, 6, 7 };

std::size_t drawnStepCount(const PlaySchedule &schedule)
{
    return std::size_t(schedule.drawnStepCount());
}

// Checks that `drawings`, from `first` on, are the schedule's steps, none before it was due.
void verifyPlayed(const std::vector<Drawing> &drawings, std::size_t first,
                  const PlaySchedule &schedule, Clock::time_point start)
{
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

// QTest's own waiting sleeps between passes of the event loop, which would hide a timer that
// fires early; these run a real event loop, as the application does.
bool runEventLoopUntil(const std::function<bool()> &condition)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(PatienceMs, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

Q_DECLARE_METATYPE(PlaySchedule)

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
};

void TestFigurePlayer::playsEveryStepOnTimeAndFinishesOnce_data()
{
    QTest::addColumn<PlaySchedule>("schedule");
    QTest::addColumn<int>("drawnByPlay"); // the steps drawn before play() returns

    QTest::newRow("two frames of two LEDs at 15 ms")
            << scheduleOf(2, 15, { 5, 7, 8, 8, 8, 8, 8, 8 }) << 1;
    QTest::newRow("a frame of every LED at 10 ms") << scheduleOf(1, 10, EveryLed) << 1;
    QTest::newRow("zero delay draws one frame: the final state")
            << scheduleOf(3, 0, EveryLed) << 16;
    QTest::newRow("negative delay with the largest frame count ends at once")
            << scheduleOf(std::numeric_limits<std::int32_t>::max(), -1, EveryLed) << 16;
    QTest::newRow("no LED in the order only finishes")
            << scheduleOf(4, 10, { 8, 8, 8, 8, 8, 8, 8, 8 }) << 0;
}

void TestFigurePlayer::playsEveryStepOnTimeAndFinishesOnce()
{
    QFETCH(PlaySchedule, schedule);
    QFETCH(int, drawnByPlay);
    RecordingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    Clock::time_point finishedAt;
    connect(&player, &FigurePlayer::finished, this, [&] { finishedAt = Clock::now(); });

    const Clock::time_point start = Clock::now();
    player.play(schedule);
    // Step 0 is on the lamps when play() returns; later steps and the end come from the loop.
    QCOMPARE(surface.drawings.size(), std::size_t(drawnByPlay));
    QVERIFY(player.isPlaying());
    QCOMPARE(finished.count(), 0);

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
    verifyPlayed(surface.drawings, 0, schedule, start);
    QVERIFY(finishedAt >= start + milliseconds(schedule.durationMs()));
    if (!surface.drawings.empty())
        QVERIFY(finishedAt >= surface.drawings.back().at);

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
        surface.onDraw = [&] {
            if (surface.drawings.size() == std::size_t(stopAfter))
                player.stop();
        };
    }
    player.play(scheduleOf(2, delayMs, EveryLed));
    QVERIFY(runEventLoopUntil([&] { return surface.drawings.size() >= std::size_t(stopAfter); }));
    if (!fromInsideADraw)
        player.stop();

    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
    const std::size_t drawn = surface.drawings.size();
    if (fromInsideADraw)
        QCOMPARE(drawn, std::size_t(stopAfter));

    player.stop();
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
    const PlaySchedule second = scheduleOf(2, 5, { 6, 8, 8, 8, 8, 8, 8, 8 });

    RecordingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    Clock::time_point restart;
    std::size_t drawnBefore = 0;
    const auto playSecond = [&] {
        drawnBefore = surface.drawings.size();
        restart = Clock::now();
        player.play(second);
    };

    if (fromInsideADraw) {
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
    QCOMPARE(finished.count(), 0);
    QVERIFY(player.isPlaying());

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QCOMPARE(finished.count(), 1);
    if (fromInsideADraw)
        QCOMPARE(drawnBefore, std::size_t(restartAfter));
    verifyPlayed(surface.drawings, drawnBefore, second, restart);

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

void TestFigurePlayer::deletingAPlayingPlayerDrawsNothingMore()
{
    QFETCH(int, delayMs);
    QFETCH(bool, fromInsideADraw);
    QFETCH(int, deleteAfter);

    RecordingSurface surface;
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
    if (!fromInsideADraw)
        delete player;
    const std::size_t drawn = surface.drawings.size();
    if (fromInsideADraw)
        QCOMPARE(drawn, std::size_t(deleteAfter));

    runEventLoopFor(100);
    QCOMPARE(surface.drawings.size(), drawn);
    QCOMPARE(finished.count(), 0);
}

void TestFigurePlayer::servesTheEventLoopBetweenAnyTwoSteps_data()
{
    QTest::addColumn<int>("delayMs");

    // Delays shorter than the timer's head start once kept the player in one long loop.
    QTest::newRow("1 ms") << 1;
    QTest::newRow("2 ms") << 2;
    QTest::newRow("3 ms") << 3;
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
        servedBeforeEachDraw = servedBeforeEachDraw && served == posted;
        ++posted;
        QTimer::singleShot(0, &player, [&] { ++served; });
    };
    player.play(scheduleOf(100000000, delayMs, EveryLed));
    QTimer::singleShot(40, &player, &FigurePlayer::stop);

    QVERIFY(runEventLoopUntil([&] { return finished.count() > 0; }));
    QVERIFY(!surface.drawings.empty());
    QVERIFY(servedBeforeEachDraw);
    const std::size_t drawn = surface.drawings.size();
    runEventLoopFor(20);
    QCOMPARE(surface.drawings.size(), drawn);
}

QTEST_GUILESS_MAIN(TestFigurePlayer)
#include "tst_figureplayer.moc"
