#pragma once

#include "model/figurestate.h"

#include <cstdint>
#include <vector>

// One change of what an LED shows, in ms from the start of the playback.
struct LedSwitch {
    int led;
    bool lit;
    std::int64_t atMs;

    friend constexpr bool operator==(const LedSwitch &, const LedSwitch &) = default;
};

// The playback of a list of figures, one after another in an endless loop, as the tree's board
// plays them: each figure starts when the last wait of the one before ends, and every LED is
// lit at the start. Each figure is laid out by schedulePlayback, the window's own schedule.
// Only changes show: drawings due at one millisecond leave just the level they end on, so a
// figure without any wait shows nothing. Returns every switch due before endMs, in order.
std::vector<LedSwitch> scheduleFigureList(const std::vector<FigureState> &figures,
                                          std::int64_t endMs);

// How long the figures take played once one after another, each its listDurationMs; NeverMs
// when that outlasts 64-bit milliseconds.
std::int64_t figureListDurationMs(const std::vector<FigureState> &figures);
