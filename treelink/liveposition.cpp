/*
 * Turns a moment in a list of figures into what the tree shows then and what is left to play. It
 * walks the figures that play on the tree, adding up the lengths their schedules give until one
 * reaches past the position, and cuts that figure at its next switch; later figures follow
 * unchanged. The functions work on their arguments alone and share no state.
 */
#include "treelink/liveposition.h"

#include "firmware/showcodec.h"
#include "model/playschedule.h"

namespace {

// The figure from step `firstStep` of a frame on: one frame of those steps' LEDs.
FigureState restOfFrame(const PlaySchedule &schedule, std::int64_t firstStep)
{
    FigureState figure;
    figure.FrameCount = 1;
    figure.DelayMs = static_cast<std::int32_t>(schedule.stepMs());
    figure.BlinkOrder.fill(NoLed);
    std::size_t slot = 0;
    // Steps come in pairs, one pair to an LED, so 2 * step reads the pair's LED; slots left over
    // stay NoLed.
    for (std::int64_t step = firstStep; step < schedule.ledsPerFrame(); ++step)
        figure.BlinkOrder[slot++] = schedule.step(2 * step).led;
    return figure;
}

} // namespace

std::optional<int> liveRateShift(const LiveStart &start)
{
    for (int shift = -2; shift <= 3; ++shift) {
        const int fast = shift < 0 ? 1 << -shift : 1;
        const int slow = shift > 0 ? 1 << shift : 1;
        // Cross-multiplying needs no division, so 2/4 gives shift 1 just as 1/2 does; the
        // denominator test rejects 0/0, which would match at once.
        if (std::int64_t(start.rateNumerator) * slow == std::int64_t(start.rateDenominator) * fast
            && start.rateDenominator > 0)
            return shift;
    }
    return std::nullopt;
}

std::int64_t liveListMs(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure))
            total = saturatingAddMs(total, schedulePlayback(figure).durationMs());
    }
    return total;
}

LiveFromHere liveFrom(const std::vector<FigureState> &figures, std::int64_t positionMs)
{
    LiveFromHere here;
    std::int64_t figureStart = 0;
    std::size_t next = 0;
    for (; next < figures.size(); ++next) {
        if (!playsOnTree(figures[next]))
            continue;
        const PlaySchedule schedule = schedulePlayback(figures[next]);
        const std::int64_t durationMs = schedule.durationMs();
        if (positionMs >= saturatingAddMs(figureStart, durationMs) && durationMs != NeverMs) {
            figureStart += durationMs;
            continue;
        }
        // The next switch of this figure: the first at or after the position.
        const std::int64_t stepMs = schedule.stepMs();
        const std::int64_t into = positionMs - figureStart;
        // Rounds up, so a switch exactly at the position is still to come.
        const std::int64_t index = into <= 0 ? 0 : (into + stepMs - 1) / stepMs;
        const std::int64_t perFrame = schedule.stepsPerFrame();
        if (index > 0 && schedule.step(index - 1).lit == false)
            here.darkLed = schedule.step(index - 1).led;
        here.nextSwitchMs = figureStart + index * stepMs;
        const std::int64_t frame = index / perFrame;
        const std::int64_t within = index % perFrame;
        std::int64_t framesLeft = schedule.frameCount() - frame;
        // A frame under way becomes a one-frame figure of its own. With 100 ms steps, ten to a
        // frame and three frames, 1250 ms into the figure gives index 13: frame 1, within 3, so
        // the LEDs from slot 1 on, skipDark set, and one whole frame after it.
        if (within != 0) {
            here.figures.push_back(restOfFrame(schedule, within / 2));
            here.skipDark = within % 2 != 0;
            --framesLeft;
        }
        if (framesLeft > 0) {
            FigureState rest = figures[next];
            rest.FrameCount = static_cast<std::int32_t>(framesLeft);
            here.figures.push_back(rest);
        }
        ++next;
        break;
    }
    if (here.figures.empty())
        here.nextSwitchMs = figureStart;
    for (; next < figures.size(); ++next) {
        if (playsOnTree(figures[next]))
            here.figures.push_back(figures[next]);
    }
    return here;
}
