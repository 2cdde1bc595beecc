// Every field at the ends of its range, through everything that computes with the figure.
// The point is the sanitizer build: any overflow or bad index here fails the run.

#include "display/figureplayer.h"
#include "figurefile/figureline.h"
#include "model/playduration.h"
#include "model/playschedule.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

// The minimum has no positive counterpart in 32 bits and the maximum overflows as soon as one is
// added, so a negation, sum or product left in 32 bits shows up with these.
constexpr std::int32_t Extremes[] = { std::numeric_limits<std::int32_t>::min(), -1, 0,
                                      std::numeric_limits<std::int32_t>::max() };

// Counts draws and erasures alike and keeps no picture, because the test only asks whether the
// player touched the lamps.
class CountingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &, ColorValue) override { ++drawn; }
    void eraseLamp(const LampRect &) override { ++drawn; }
    std::optional<ColorValue> shownLamp(const LampRect &) const override { return std::nullopt; }
    int drawn = 0;
};

} // namespace

class TestExtremeValues : public QObject
{
    Q_OBJECT

private slots:
    void everyComputationStaysDefined_data();
    void everyComputationStaysDefined();
};

void TestExtremeValues::everyComputationStaysDefined_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("everyLed"); // the order 0..7 instead of `slot` in every slot

    // Each pair of frame count and delay gets four rows with one value in every slot and one row
    // with all LEDs: 4 x 4 x 5 = 80 rows.
    for (const std::int32_t frames : Extremes) {
        for (const std::int32_t delay : Extremes) {
            for (const std::int32_t slot : Extremes) {
                const QByteArray row = "frames " + QByteArray::number(frames) + ", delay "
                                       + QByteArray::number(delay) + ", slots "
                                       + QByteArray::number(slot);
                QTest::newRow(row.constData()) << frames << delay << slot << false;
            }
            const QByteArray row = "frames " + QByteArray::number(frames) + ", delay "
                                   + QByteArray::number(delay) + ", every LED";
            QTest::newRow(row.constData()) << frames << delay << 0 << true;
        }
    }
}

void TestExtremeValues::everyComputationStaysDefined()
{
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(int, slot);
    QFETCH(bool, everyLed);

    FigureState figure;
    figure.FrameCount = frames;
    figure.DelayMs = delay;
    figure.BlinkOrder.fill(slot);
    if (everyLed)
        figure.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };

    const std::string line = FigureLine(figure, "x");
    QVERIFY(line.starts_with("SomeOne (" + std::to_string(frames) + ","));
    QVERIFY(line.ends_with("," + std::to_string(delay) + ");     //x\r\n"));

    QVERIFY(playDurationText(figure).starts_with("Plays "));

    const PlaySchedule schedule = schedulePlayback(figure);
    // A figure plays only if it has a positive frame count and at least one slot that names an
    // LED; otherwise the schedule must be empty, not merely short.
    const bool plays = frames > 0 && (everyLed || isLedIndex(slot));
    QCOMPARE(schedule.isEmpty(), !plays);
    if (plays) {
        const std::int64_t last = schedule.stepCount() - 1;
        // The count is widened before multiplying: 2147483647 frames of 16 steps are 34359738352
        // steps, well past 32 bits.
        QCOMPARE(schedule.stepCount(), std::int64_t(frames) * schedule.stepsPerFrame());
        QCOMPARE(schedule.step(0).atMs, std::int64_t(0));
        QVERIFY(schedule.step(last / 2).atMs <= schedule.step(last).atMs);
        QVERIFY(schedule.step(last).atMs <= schedule.durationMs());
        QCOMPARE(schedule.stepEndMs(last), schedule.durationMs());
        // With every LED and both values at their maximum, the exact length is about 7.4e19 ms,
        // beyond the 64-bit limit of about 9.2e18. The two durations may therefore differ, and
        // only their order is checked.
        QVERIFY(schedule.exactDurationMs() >= ExactMs(schedule.durationMs()));
        QCOMPARE(schedule.isInstant(), delay <= 0);
    } else {
        QCOMPARE(schedule.durationMs(), std::int64_t(0));
        QVERIFY(schedule.exactDurationMs() == 0);
    }
    QCOMPARE(schedule.usedLeds().any(), plays);
    // The LEDs left lit at the end are exactly those the figure uses; for an empty schedule both
    // sets are empty.
    QCOMPARE(schedule.endsLit(), schedule.usedLeds());

    // The player starts such a figure, draws its first steps and stops when asked.
    CountingSurface surface;
    FigurePlayer player(surface);
    QSignalSpy finished(&player, &FigurePlayer::finished);
    player.play(schedule);
    QEventLoop loop;
    // Empty and instant figures can end by themselves in this time, while those with the longest
    // delay are still waiting and need the stop() below. Either way finished must come exactly
    // once.
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    player.stop();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!player.isPlaying());
    QCOMPARE(surface.drawn > 0, plays);
}

QTEST_GUILESS_MAIN(TestExtremeValues)
#include "tst_extremevalues.moc"
