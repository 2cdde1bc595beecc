#pragma once

#include "display/playspeed.h"
#include "model/figurestate.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

// What something that keeps its own time beside the picture (the tree's board) must do to show
// what the picture shows. Positions are in ms into the list of figures, each figure starting
// when the one before ended, those that take no time passed over (PlaySchedule::takesTime).
struct TransportCue {
    enum class Kind {
        // Play the list so that it stands at `fromMs` at the instant `startsAt` and goes on at
        // `speed` from there; again and again when `loop`.
        Play,
        // Show the lamps as they stand at `fromMs`, and hold them there.
        Hold,
        // Nothing plays any more: the lamps stay as they are.
        Stop,
    };

    Kind kind = Kind::Stop;
    std::shared_ptr<const std::vector<FigureState>> figures;
    std::int64_t fromMs = 0;
    std::chrono::steady_clock::time_point startsAt;
    PlaySpeed speed;
    bool loop = false;
};
