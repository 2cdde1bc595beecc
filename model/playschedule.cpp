#include "model/playschedule.h"

#include <algorithm>
#include <utility>

namespace {

// a * b + c for non-negative numbers, NeverMs where that does not fit.
std::int64_t saturatingMultiplyAdd(std::int64_t a, std::int64_t b, std::int64_t c)
{
    std::int64_t product;
    std::int64_t sum;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        return NeverMs;
    return sum;
}

} // namespace

PlaySchedule::PlaySchedule(std::vector<PlayStep> frame, std::int32_t frames, std::int64_t stepMs)
    : m_frame(std::move(frame))
    , m_frames(frames)
    , m_stepMs(stepMs)
{
}

std::optional<NothingPlays> PlaySchedule::whyNothingPlays() const
{
    if (m_frames <= 0)
        return NothingPlays::NoFrame;
    if (m_frame.empty())
        return NothingPlays::NoLed;
    return std::nullopt;
}

std::int64_t PlaySchedule::drawnStepCount() const
{
    return isInstant() ? std::min(stepCount(), stepsPerFrame()) : stepCount();
}

PlayStep PlaySchedule::step(std::int64_t index) const
{
    const std::int64_t perFrame = stepsPerFrame();
    PlayStep step = m_frame[std::size_t(index % perFrame)];
    // 64 bits: within a frame, 16 delays of at most 2^31 ms each fit with room to spare.
    step.atMs = saturatingMultiplyAdd(index / perFrame, perFrame * m_stepMs, step.atMs);
    return step;
}

std::int64_t PlaySchedule::stepEndMs(std::int64_t index) const
{
    return index + 1 < stepCount() ? step(index + 1).atMs : durationMs();
}

std::int64_t PlaySchedule::durationMs() const
{
    return saturatingMultiplyAdd(m_frames, stepsPerFrame() * m_stepMs, 0);
}

ExactMs PlaySchedule::exactDurationMs() const
{
    return ExactMs(std::uint64_t(frameCount())) * std::uint64_t(stepsPerFrame())
           * std::uint64_t(m_stepMs);
}

LedSet PlaySchedule::usedLeds() const
{
    LedSet used;
    if (!isEmpty()) {
        for (const PlayStep &step : m_frame)
            used.set(std::size_t(step.led));
    }
    return used;
}

LedSet PlaySchedule::endsLit() const
{
    LedSet lit;
    if (!isEmpty()) {
        for (const PlayStep &step : m_frame)
            lit.set(std::size_t(step.led), step.lit);
    }
    return lit;
}

LampStates PlaySchedule::lampsAfter(std::int64_t drawn) const
{
    LampStates lamps;
    if (isEmpty() || drawn <= 0)
        return lamps;
    // Every frame plays the same steps, so past the first one, the frames before leave each
    // LED as the end of a frame does, and only the current frame's first steps remain.
    const std::int64_t perFrame = stepsPerFrame();
    if (drawn >= perFrame) {
        for (const PlayStep &step : m_frame)
            lamps[std::size_t(step.led)] = step.lit;
    }
    for (std::int64_t i = 0; i < drawn % perFrame; ++i)
        lamps[std::size_t(m_frame[std::size_t(i)].led)] = m_frame[std::size_t(i)].lit;
    return lamps;
}

PlaySchedule schedulePlayback(const FigureState &figure)
{
    const std::int64_t delay = std::max<std::int64_t>(figure.DelayMs, 0);
    const std::int32_t frames = figure.FrameCount;
    if (frames <= 0)
        return PlaySchedule({}, 0, delay);

    // The order is read once, here: a field edited during playback changes nothing played.
    std::vector<PlayStep> frame;
    std::int64_t dueMs = 0;
    for (const std::int32_t led : figure.BlinkOrder) {
        if (!isLedIndex(led))
            continue;
        frame.push_back({ led, false, dueMs });
        dueMs += delay;
        frame.push_back({ led, true, dueMs });
        dueMs += delay;
    }
    return PlaySchedule(std::move(frame), frames, delay);
}
