#pragma once

#include <cstdint>

// Turns the frames' end times in milliseconds into GIF delays in centiseconds.
//
// The rounding is carried from frame to frame, so every frame starts within 5 ms of its true
// time. Common viewers show a frame shorter than 20 ms for 100 ms, so such a frame is given
// 20 ms instead and the animation falls behind the figure.
class GifClock
{
public:
    static constexpr int ShortestDelayCs = 2;
    static constexpr int LongestDelayCs = 0xffff;

    // The delay of the next frame, which starts `startMs` after the animation starts. Throws
    // PinelumeError (Export) for a frame longer than a GIF can hold.
    int delayOf(std::int64_t startMs, std::int64_t durationMs);

    // True once a frame had to be made longer than it is.
    bool fellBehind() const { return m_fellBehind; }

private:
    std::int64_t m_shownCs = 0;
    bool m_fellBehind = false;
};
