#pragma once

#include "display/lampsurface.h"
#include "model/ledtable.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// One drawing on a lamp surface, and when it came.
struct Drawing {
    LampRect lamp;
    ColorValue colour;
    std::chrono::steady_clock::time_point at;
    bool erased = false;
};

using Lamps = std::array<std::optional<ColorValue>, LedCount>;

// The LED whose lamp lies in the rectangle, or -1.
inline int ledAt(const LampRect &rect)
{
    for (int led = 0; led < LedCount; ++led) {
        if (LampRectAt(LedTable[led].position) == rect)
            return led;
    }
    return -1;
}

// Remembers each drawing and when it came, and what each lamp shows; a hook lets a test act from
// inside a draw.
class RecordingSurface : public LampSurface
{
public:
    void DrawLamp(const LampRect &rect, ColorValue colour) override
    {
        drawings.push_back({ rect, colour, std::chrono::steady_clock::now() });
        shown.at(std::size_t(ledAt(rect))) = colour;
        if (onDraw)
            onDraw();
    }
    void eraseLamp(const LampRect &rect) override
    {
        drawings.push_back({ rect, 0, std::chrono::steady_clock::now(), true });
        shown.at(std::size_t(ledAt(rect))) = std::nullopt;
        if (onDraw)
            onDraw();
    }
    std::optional<ColorValue> shownLamp(const LampRect &rect) const override
    {
        return shown.at(std::size_t(ledAt(rect)));
    }

    std::vector<Drawing> drawings;
    Lamps shown;
    std::function<void()> onDraw;
};
