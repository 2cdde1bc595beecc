/*
 * Gives a frame the delay that takes the time shown so far to the frame's rounded end.
 */
#include "animation/gifclock.h"

#include "animation/animationmessages.h"
#include "model/pinelumeerror.h"

#include <string>

int GifClock::delayOf(std::int64_t startMs, std::int64_t durationMs)
{
    // Frames of 33 ms end at 33, 66 and 99 ms, rounded to 3, 7 and 10 cs, so their delays are 3, 4
    // and 3.
    const std::int64_t endCs = (startMs + durationMs + 5) / 10;
    std::int64_t delay = endCs - m_shownCs;
    if (delay < ShortestDelayCs) {
        delay = ShortestDelayCs;
        m_fellBehind = true;
    }
    if (delay > LongestDelayCs) {
        throw PinelumeError(
                PinelumeError::Kind::Export,
                Message::of<AnimationMessage::GifFrameTooLong>(durationMs, LongestDelayCs * 10));
    }
    m_shownCs += delay;
    return int(delay);
}
