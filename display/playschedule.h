#pragma once

#include "figure/figurestate.h"
#include "figure/ledtable.h"

#include <cstdint>
#include <vector>

// One lamp drawing of a playback and when it is due, in ms from the start.
struct PlayStep {
    LampRect lamp;
    ColorValue colour;
    std::int64_t atMs;

    friend constexpr bool operator==(const PlayStep &, const PlayStep &) = default;
};

// Every drawing of a playback, in order, and when the wait after the last one ends.
struct PlaySchedule {
    std::vector<PlayStep> steps;
    std::int64_t durationMs = 0;
};

// Takes the blink order as the play order and lays out the playback of the figure: each frame
// shows every slot holding an LED, dark and then lit, with one delay after each drawing.
// Slots outside 0..7 are passed over without a wait; a negative delay counts as none.
PlaySchedule schedulePlayback(FigureState &state);
