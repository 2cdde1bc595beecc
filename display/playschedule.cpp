#include "display/playschedule.h"

#include <algorithm>

PlaySchedule schedulePlayback(FigureState &state)
{
    state.PlayOrder = state.BlinkOrder;

    PlaySchedule schedule;
    const std::int32_t frames = state.FrameCount;
    if (frames <= 0)
        return schedule;
    // 64 bits: a frame count times a delay, both taken as typed, can overflow an int.
    const std::int64_t delay = std::max<std::int64_t>(state.DelayMs, 0);
    const ColorValue dark = ColorOf(DarkRgb);

    std::int64_t dueMs = 0;
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        for (const std::int32_t led : state.PlayOrder) {
            if (!isLedIndex(led))
                continue;
            const LedRow &row = LedTable[led];
            const LampRect lamp = LampRectAt(row.position);
            schedule.steps.push_back({ lamp, dark, dueMs });
            dueMs += delay;
            schedule.steps.push_back({ lamp, ColorOf(row.lit), dueMs });
            dueMs += delay;
        }
        if (schedule.steps.empty())
            return schedule; // no slot holds an LED, so no frame would draw anything
    }
    schedule.durationMs = dueMs;
    return schedule;
}
