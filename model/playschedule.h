#pragma once

#include "model/figurestate.h"
#include "model/ledtable.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// A time too far off for a 64-bit count of milliseconds: a figure that long plays until stopped.
inline constexpr std::int64_t NeverMs = std::numeric_limits<std::int64_t>::max();
// a + b for times of 0 or more, NeverMs once past the 64-bit range.
inline constexpr std::int64_t saturatingAddMs(std::int64_t a, std::int64_t b)
{
    return a > NeverMs - b ? NeverMs : a + b;
}

// A count of milliseconds that holds the longest figure exactly: about 2^66 ms.
using ExactMs = unsigned __int128;

// Some of the LEDs, by index.
using LedSet = std::bitset<LedCount>;

// Each LED's lamp at some point of a playback: lit (true), dark (false), or not yet shown by it
// (nullopt), when it still shows what it showed before.
using LampStates = std::array<std::optional<bool>, LedCount>;

// One step of a playback: LED `led` turns lit or dark, `atMs` ms from the start.
struct PlayStep {
    int led;
    bool lit;
    std::int64_t atMs;

    friend constexpr bool operator==(const PlayStep &, const PlayStep &) = default;
};

// Why a figure plays nothing.
enum class NothingPlays {
    NoFrame, // its frame count is 0 or less
    NoLed, // no slot of its blink order holds an LED
};

// The playback of a figure: the one place that knows what plays when. Every frame plays the
// same steps, so only one frame is held: a frame count typed as two thousand million must not
// become a list that size.
class PlaySchedule
{
public:
    // Plays nothing, for want of a frame.
    PlaySchedule() = default;

    // Why nothing plays, or nullopt when something does.
    std::optional<NothingPlays> whyNothingPlays() const;
    bool isEmpty() const { return stepCount() == 0; }
    // Every step is due at once (a delay of 0 or less, whether or not anything plays): nothing
    // between them can be seen, and one frame already ends in the state every frame ends in.
    bool isInstant() const { return m_stepMs == 0; }
    // Whether the figure takes time in a list of figures played one after another (a show, the
    // tree's): one that plays nothing, or plays without a wait, changes nothing the list's end
    // would not, so the list passes over it and it takes no time there.
    bool takesTime() const { return !isEmpty() && !isInstant(); }
    // How long it takes in such a list: its duration, or 0 when it takes no time.
    std::int64_t listDurationMs() const { return takesTime() ? durationMs() : 0; }

    // The frames played, 0 when nothing plays.
    std::int64_t frameCount() const { return isEmpty() ? 0 : m_frames; }
    std::int64_t stepsPerFrame() const { return std::int64_t(m_frame.size()); }
    // How many times a frame shows an LED, dark and then lit: two steps each.
    std::int64_t ledsPerFrame() const { return stepsPerFrame() / 2; }
    std::int64_t stepCount() const { return stepsPerFrame() * m_frames; }
    // The steps a playback draws: all of them, or only the first frame's when it is instant.
    std::int64_t drawnStepCount() const;
    // The wait after every step: the delay, or none for a negative one.
    std::int64_t stepMs() const { return m_stepMs; }

    // Times past the 64-bit range read NeverMs. An index past the last step goes on as if the
    // figure played again and again: round k starts k durations after the first.
    PlayStep step(std::int64_t index) const;
    // When the next step is due, or the last wait ends: how long step `index` shows.
    std::int64_t stepEndMs(std::int64_t index) const;
    // When the wait after the last step ends, or NeverMs.
    std::int64_t durationMs() const;
    // The same, exact for every figure.
    ExactMs exactDurationMs() const;

    // The LEDs the playback shows.
    LedSet usedLeds() const;
    // The LEDs lit once the playback is over; the others it leaves dark or never touches.
    LedSet endsLit() const;
    // The lamps once the first `drawn` steps are drawn, also past the last step as in step().
    LampStates lampsAfter(std::int64_t drawn) const;

private:
    PlaySchedule(std::vector<PlayStep> frame, std::int32_t frames, std::int64_t stepMs);
    friend PlaySchedule schedulePlayback(const FigureState &figure);

    std::vector<PlayStep> m_frame; // the steps of the first frame
    std::int64_t m_frames = 0;
    std::int64_t m_stepMs = 0;
};

// Lays out the playback of the figure, from a copy of its blink order taken now: each frame
// shows every slot holding an LED, dark and then lit, with one delay after each step. Slots
// outside 0..7 are passed over without a wait; a negative delay counts as none.
PlaySchedule schedulePlayback(const FigureState &figure);
