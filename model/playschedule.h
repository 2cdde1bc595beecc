#pragma once

#include "model/figurestate.h"
#include "model/ledtable.h"

#include <cstdint>
#include <limits>
#include <vector>

// A time too far off for a 64-bit count of milliseconds: a figure that long plays until stopped.
inline constexpr std::int64_t NeverMs = std::numeric_limits<std::int64_t>::max();

// One lamp drawing of a playback and when it is due, in ms from the start.
struct PlayStep {
    LampRect lamp;
    ColorValue colour;
    std::int64_t atMs;

    friend constexpr bool operator==(const PlayStep &, const PlayStep &) = default;
};

// Every drawing of a playback, in order. Every frame draws the same steps, so only one frame
// is held: a frame count typed as two thousand million must not become a list that size.
class PlaySchedule
{
public:
    PlaySchedule() = default;
    // `frame` holds the steps of the first frame; each later frame comes `frameMs` after it.
    PlaySchedule(std::vector<PlayStep> frame, std::int32_t frames, std::int64_t frameMs);

    bool isEmpty() const { return m_frame.empty(); }
    std::int64_t stepCount() const;
    std::int64_t stepsPerFrame() const { return std::int64_t(m_frame.size()); }
    // Times past the 64-bit range read NeverMs.
    PlayStep step(std::int64_t index) const;
    // When the wait after the last drawing ends, or NeverMs.
    std::int64_t durationMs() const;
    // Every step is due at once (a delay of 0 or less): nothing between them can be seen, and
    // one frame already ends in the state every frame ends in.
    bool isInstant() const { return m_frameMs == 0; }
    // The steps a playback draws: all of them, or only the first frame's when it is instant.
    std::int64_t drawnStepCount() const;

private:
    std::vector<PlayStep> m_frame;
    std::int32_t m_frames = 0;
    std::int64_t m_frameMs = 0;
};

// Takes the blink order as the play order and lays out the playback of the figure: each frame
// shows every slot holding an LED, dark and then lit, with one delay after each drawing.
// Slots outside 0..7 are passed over without a wait; a negative delay counts as none.
PlaySchedule schedulePlayback(FigureState &state);
