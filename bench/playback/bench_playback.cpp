// How close to its deadlines the player draws a long figure, beside a naive
// "draw, then sleep the delay" loop playing the same figure.

#include "display/figureplayer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class TimingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &, ColorValue) override { drawnAt.push_back(Clock::now()); }

    std::vector<Clock::time_point> drawnAt;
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    FigureState figure;
    figure.FrameCount = 13;
    figure.DelayMs = 10;
    figure.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };
    const PlaySchedule schedule = schedulePlayback(figure);
    const auto duration = milliseconds(schedule.durationMs());

    TimingSurface surface;
    FigurePlayer player(surface);
    Clock::time_point finishedAt;
    QObject::connect(&player, &FigurePlayer::finished, &app, [&] {
        finishedAt = Clock::now();
        app.quit();
    });
    // The player takes its own start inside play(); ours is a hair earlier, so the lateness
    // below errs on the high side.
    const Clock::time_point start = Clock::now();
    player.play(schedule);
    app.exec();

    if (surface.drawnAt.size() != std::size_t(schedule.stepCount())) {
        std::fprintf(stderr, "player drew %zu of %zu steps\n", surface.drawnAt.size(),
                     std::size_t(schedule.stepCount()));
        return 1;
    }
    std::vector<double> lateness;
    for (std::size_t i = 0; i < std::size_t(schedule.stepCount()); ++i)
        lateness.push_back(
                msBetween(start + milliseconds(schedule.step(std::int64_t(i)).atMs), surface.drawnAt[i]));
    std::sort(lateness.begin(), lateness.end());
    const double drift = msBetween(start + duration, finishedAt);

    TimingSurface naiveSurface;
    const Clock::time_point naiveStart = Clock::now();
    for (std::int64_t i = 0; i < schedule.stepCount(); ++i) {
        const PlayStep step = schedule.step(i);
        naiveSurface.DrawLamp(step.lamp, step.colour);
        std::this_thread::sleep_for(milliseconds(figure.DelayMs));
    }
    const double naiveDrift = msBetween(naiveStart + duration, Clock::now());

    std::printf("%zu steps at %d ms, %lld ms in all\n", std::size_t(schedule.stepCount()), figure.DelayMs,
                static_cast<long long>(schedule.durationMs()));
    std::printf("player lateness per step: min=%.3f mean=%.3f (ms)\n", lateness.front(),
                std::accumulate(lateness.begin(), lateness.end(), 0.0) / double(lateness.size()));
    std::printf("playback: p50=%.3f p99=%.3f max=%.3f drift=%.3f naive_drift=%.3f (ms)\n",
                percentile(lateness, 0.50), percentile(lateness, 0.99), lateness.back(), drift,
                naiveDrift);
    return 0;
}
