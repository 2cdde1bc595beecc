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

PlaySchedule::PlaySchedule(std::vector<PlayStep> frame, std::int32_t frames, std::int64_t frameMs)
    : m_frame(std::move(frame))
    , m_frames(frames)
    , m_frameMs(frameMs)
{
}

std::int64_t PlaySchedule::stepCount() const
{
    return std::int64_t(m_frame.size()) * m_frames;
}

std::int64_t PlaySchedule::drawnStepCount() const
{
    return isInstant() ? std::min(stepCount(), stepsPerFrame()) : stepCount();
}

PlayStep PlaySchedule::step(std::int64_t index) const
{
    const auto perFrame = std::int64_t(m_frame.size());
    PlayStep step = m_frame[std::size_t(index % perFrame)];
    step.atMs = saturatingMultiplyAdd(index / perFrame, m_frameMs, step.atMs);
    return step;
}

std::int64_t PlaySchedule::durationMs() const
{
    return isEmpty() ? 0 : saturatingMultiplyAdd(m_frames, m_frameMs, 0);
}

PlaySchedule schedulePlayback(FigureState &state)
{
    state.PlayOrder = state.BlinkOrder;

    const std::int32_t frames = state.FrameCount;
    if (frames <= 0)
        return {};
    // 64 bits: within a frame, 16 delays of at most 2^31 ms each fit with room to spare.
    const std::int64_t delay = std::max<std::int64_t>(state.DelayMs, 0);
    const ColorValue dark = ColorOf(DarkRgb);

    std::vector<PlayStep> frame;
    std::int64_t dueMs = 0;
    for (const std::int32_t led : state.PlayOrder) {
        if (!isLedIndex(led))
            continue;
        const LedRow &row = LedTable[led];
        const LampRect lamp = LampRectAt(row.position);
        frame.push_back({ lamp, dark, dueMs });
        dueMs += delay;
        frame.push_back({ lamp, ColorOf(row.lit), dueMs });
        dueMs += delay;
    }
    if (frame.empty())
        return {}; // no slot holds an LED, so no frame would draw anything
    return PlaySchedule(std::move(frame), frames, dueMs);
}
