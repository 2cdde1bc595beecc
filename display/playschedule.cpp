/*
 * Lays out one frame of a figure's blink order as timed lamp drawings and derives the later frames
 * from it. schedulePlayback builds that frame, and step then shifts its due times by whole frames.
 * A large frame count therefore takes no more memory than a small one.
 */
#include "display/playschedule.h"

#include <algorithm>
#include <utility>

PlaySchedule::PlaySchedule(std::vector<PlayStep> frame, std::int32_t frames, std::int64_t frameMs)
    : m_frame(std::move(frame)), m_frames(frames), m_frameMs(frameMs)
{
}

std::int64_t PlaySchedule::stepCount() const
{
    return std::int64_t(m_frame.size()) * m_frames;
}

PlayStep PlaySchedule::step(std::int64_t index) const
{
    // The frame must not be empty, as its size is the divisor. With 4 drawings and a 400 ms frame,
    // index 5 is drawing 1 one frame later: 100 + 400 = 500 ms.
    const auto perFrame = std::int64_t(m_frame.size());
    PlayStep step = m_frame[std::size_t(index % perFrame)];
    step.atMs += index / perFrame * m_frameMs;
    return step;
}

std::int64_t PlaySchedule::durationMs() const
{
    return isEmpty() ? 0 : m_frames * m_frameMs;
}

PlaySchedule schedulePlayback(FigureState &state)
{
    // Copied before the early returns, so the play order changes even when nothing will play.
    state.PlayOrder = state.BlinkOrder;

    const std::int32_t frames = state.FrameCount;
    if (frames <= 0)
        return {};
    // 64 bits: a frame count times a delay, both taken as typed, can overflow an int.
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
