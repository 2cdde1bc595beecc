// How close to its deadlines the player draws a long figure, beside a naive
// "draw, then sleep the delay" loop playing the same figure; then the same for a figure of
// 1 ms steps, shorter than the player's timer head start, and for a figure played in a loop,
// whose drift is how late the round after the last begins. Then the floor: how late the machine
// wakes a thread that does nothing but sleep to each deadline. Then what a user sees: the real
// program plays both figures after a Test click, and a separate X client records when each
// lamp change reaches the X server. Each change's deviation is counted from the first one;
// `first` is how late the first change came after the click reached the program.

#include "display/figureplayer.h"
#include "display/ledlamp.h"
#include "onscreenprobe.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class TimingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &, ColorValue) override
    {
        drawnAt.push_back(Clock::now());
        if (onDraw)
            onDraw();
    }
    // The player erases only when stepping back, which no benchmark does.
    void eraseLamp(const LampRect &) override { drawnAt.push_back(Clock::now()); }
    std::optional<ColorValue> shownLamp(const LampRect &) const override { return std::nullopt; }

    std::vector<Clock::time_point> drawnAt;
    std::function<void()> onDraw;
};

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Nearest rank, so the figure printed is one that was measured.
double percentile(std::vector<double> sorted, double fraction)
{
    const std::size_t rank = std::size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

struct Timing {
    std::vector<double> sortedLateness;
    double drift;
};

FigureState everyLed(std::int32_t frames, std::int32_t delayMs)
{
    FigureState figure;
    figure.FrameCount = frames;
    figure.DelayMs = delayMs;
    figure.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };
    return figure;
}

// Plays the schedule with the real player from the event loop, `rounds` times in a loop when
// more than one; nullopt if a step went missing. A loop never finishes: it is stopped as the
// round after the last begins, which is when the last round ends.
std::optional<Timing> timePlayer(QCoreApplication &app, const PlaySchedule &schedule,
                                 std::int64_t rounds = 1)
{
    TimingSurface surface;
    FigurePlayer player(surface);
    player.setLooping(rounds > 1);
    const auto steps = std::size_t(rounds * schedule.stepCount());
    Clock::time_point endedAt;
    QObject::connect(&player, &FigurePlayer::finished, &app, [&] {
        if (rounds == 1)
            endedAt = Clock::now();
        app.quit();
    });
    if (rounds > 1) {
        surface.onDraw = [&] {
            if (surface.drawnAt.size() == steps + 1) {
                endedAt = surface.drawnAt.back();
                player.stop();
            }
        };
    }
    // The player takes its own start inside play(); ours is a hair earlier, so the lateness
    // below errs on the high side.
    const Clock::time_point start = Clock::now();
    player.play(schedule);
    app.exec();

    const std::size_t drawn = rounds == 1 ? steps : steps + 1;
    if (surface.drawnAt.size() != drawn) {
        std::fprintf(stderr, "player drew %zu of %zu steps\n", surface.drawnAt.size(), drawn);
        return std::nullopt;
    }
    Timing timing;
    for (std::size_t i = 0; i < steps; ++i) {
        // Past the last step the schedule goes on as the loop does.
        const auto due = start + milliseconds(schedule.step(std::int64_t(i)).atMs);
        timing.sortedLateness.push_back(msBetween(due, surface.drawnAt[i]));
    }
    std::sort(timing.sortedLateness.begin(), timing.sortedLateness.end());
    timing.drift = msBetween(start + milliseconds(rounds * schedule.durationMs()), endedAt);
    return timing;
}

// How late this machine wakes a thread that sleeps until a deadline, 1 ms apart, as often as
// the 1 ms figure steps: no lamp can be drawn more punctually than this floor.
std::vector<double> sortedWakeLateness(std::size_t wakes)
{
    std::vector<double> lateness;
    Clock::time_point due = Clock::now();
    for (std::size_t i = 0; i < wakes; ++i) {
        due += milliseconds(1);
        std::this_thread::sleep_until(due);
        lateness.push_back(msBetween(due, Clock::now()));
    }
    std::sort(lateness.begin(), lateness.end());
    return lateness;
}

double naiveDrift(const PlaySchedule &schedule, std::int32_t delayMs)
{
    TimingSurface surface;
    const Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < schedule.stepCount(); ++i) {
        const PlayStep step = schedule.step(i);
        surface.DrawLamp(lampRectOf(step.led), lampColourOf(step.led, step.lit));
        std::this_thread::sleep_for(milliseconds(delayMs));
    }
    return msBetween(start + milliseconds(schedule.durationMs()), Clock::now());
}

// Prints the on-screen timing of `figure` played by the real program; false if a lamp change
// went missing or touched another lamp than its step's.
bool printOnScreen(const char *label, const FigureState &figure, OnScreenProbe &probe)
{
    const PlaySchedule schedule = schedulePlayback(figure);
    const auto steps = std::size_t(schedule.stepCount());
    const std::optional<OnScreenProbe::Playback> playback = probe.watch(figure, steps);
    if (!playback)
        return false;
    if (playback->changedAt.size() != steps) {
        std::fprintf(stderr, "%s: the X server saw %zu of %zu lamp changes\n", label,
                     playback->changedAt.size(), steps);
        return false;
    }
    const Clock::time_point firstAt = playback->changedAt.front();
    std::vector<double> deviations;
    for (std::size_t i = 0; i < steps; ++i) {
        const PlayStep step = schedule.step(std::int64_t(i));
        if (playback->led[i] != step.led) {
            std::fprintf(stderr, "%s: change %zu touched L%d, step %zu shows L%d\n", label, i,
                         playback->led[i], i, step.led);
            return false;
        }
        deviations.push_back(msBetween(firstAt + milliseconds(step.atMs), playback->changedAt[i]));
    }
    const double drift = deviations.back();
    for (double &deviation : deviations)
        deviation = std::abs(deviation);
    std::sort(deviations.begin(), deviations.end());
    std::printf("%zu steps at %d ms on screen\n", steps, figure.DelayMs);
    std::printf("the X server handed the click out %.3f ms after it was sent\n",
                msBetween(playback->sentAt, playback->clickedAt));
    std::printf("%s: p50=%.3f p99=%.3f max=%.3f first=%.3f drift=%.3f (ms)\n", label,
                percentile(deviations, 0.50), percentile(deviations, 0.99), deviations.back(),
                msBetween(playback->clickedAt, firstAt), drift);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    const FigureState figure = everyLed(13, 10);
    const PlaySchedule schedule = schedulePlayback(figure);
    const std::optional<Timing> timing = timePlayer(app, schedule);
    if (!timing)
        return 1;
    const std::vector<double> &lateness = timing->sortedLateness;
    std::printf("%zu steps at %d ms, %lld ms in all\n", lateness.size(), figure.DelayMs,
                static_cast<long long>(schedule.durationMs()));
    std::printf("player lateness per step: min=%.3f mean=%.3f (ms)\n", lateness.front(),
                std::accumulate(lateness.begin(), lateness.end(), 0.0) / double(lateness.size()));
    std::printf("playback: p50=%.3f p99=%.3f max=%.3f drift=%.3f naive_drift=%.3f (ms)\n",
                percentile(lateness, 0.50), percentile(lateness, 0.99), lateness.back(),
                timing->drift, naiveDrift(schedule, figure.DelayMs));

    const PlaySchedule fastSchedule = schedulePlayback(everyLed(64, 1));
    const std::optional<Timing> fastTiming = timePlayer(app, fastSchedule);
    if (!fastTiming)
        return 1;
    const std::vector<double> &fastLateness = fastTiming->sortedLateness;
    std::printf("%zu steps at 1 ms\n", fastLateness.size());
    std::printf("playback-1ms: p50=%.3f p99=%.3f max=%.3f drift=%.3f (ms)\n",
                percentile(fastLateness, 0.50), percentile(fastLateness, 0.99), fastLateness.back(),
                fastTiming->drift);

    constexpr std::int64_t Rounds = 10;
    const PlaySchedule loopSchedule = schedulePlayback(everyLed(1, 10));
    const std::optional<Timing> loopTiming = timePlayer(app, loopSchedule, Rounds);
    if (!loopTiming)
        return 1;
    const std::vector<double> &loopLateness = loopTiming->sortedLateness;
    std::printf("%lld rounds of %lld steps at 10 ms in a loop\n", static_cast<long long>(Rounds),
                static_cast<long long>(loopSchedule.stepCount()));
    std::printf("playback-loop: rounds=%lld p99=%.3f drift=%.3f (ms)\n",
                static_cast<long long>(Rounds), percentile(loopLateness, 0.99), loopTiming->drift);

    const std::vector<double> wakes = sortedWakeLateness(fastLateness.size());
    std::printf("floor: a bare sleep to %zu deadlines 1 ms apart wakes late by p50=%.3f p99=%.3f "
                "max=%.3f (ms)\n",
                wakes.size(), percentile(wakes, 0.50), percentile(wakes, 0.99), wakes.back());

    // Another build of the program may be named, to compare.
    const QString executable = app.arguments().value(1, QStringLiteral(PINELUME_EXECUTABLE));
    const QTemporaryDir folder;
    OnScreenProbe probe(executable.toStdString(), folder.path().toStdString());
    if (!printOnScreen("onscreen", figure, probe))
        return 1;
    if (!printOnScreen("onscreen-1ms", everyLed(64, 1), probe))
        return 1;
    return 0;
}
