#pragma once

#include "model/namedfigure.h"

#include <array>
#include <cstdint>
#include <string>

// Figures as tests and benchmarks write them: the numbers in the order their line holds them.
inline NamedFigure namedFigure(std::int32_t frames, std::array<std::int32_t, SlotCount> order,
                               std::int32_t delayMs, std::string name)
{
    NamedFigure named;
    named.figure.FrameCount = frames;
    named.figure.BlinkOrder = order;
    named.figure.DelayMs = delayMs;
    named.name = std::move(name);
    return named;
}

// Just the numbers, for code that plays figures without their names.
inline FigureState figureOf(std::int32_t frames, std::array<std::int32_t, SlotCount> order,
                            std::int32_t delayMs)
{
    return namedFigure(frames, order, delayMs, {}).figure;
}

// The everyday example: the two red lamps in turn, three times, 200 ms each way.
inline NamedFigure redFigure()
{
    return namedFigure(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200, "Red");
}
