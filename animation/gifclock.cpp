#include "animation/gifclock.h"

#include "model/pinelumeerror.h"

#include <string>

int GifClock::delayOf(std::int64_t startMs, std::int64_t durationMs)
{
    const std::int64_t endCs = (startMs + durationMs + 5) / 10;
    std::int64_t delay = endCs - m_shownCs;
    if (delay < ShortestDelayCs) {
        delay = ShortestDelayCs;
        m_fellBehind = true;
    }
    if (delay > LongestDelayCs) {
        throw PinelumeError(PinelumeError::Kind::Export,
                            "a frame lasts " + std::to_string(durationMs) + " ms, longer than the "
                                    + std::to_string(LongestDelayCs * 10)
                                    + " ms a GIF frame can last");
    }
    m_shownCs += delay;
    return int(delay);
}
