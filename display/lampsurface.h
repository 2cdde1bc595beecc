#pragma once

#include "model/ledtable.h"

#include <optional>

// Something lamps can be drawn on: the lamp layer over the picture, or a recorder in tests.
class LampSurface
{
public:
    virtual ~LampSurface() = default;

    // A filled disc of one colour inscribed in the rectangle, visible on return.
    virtual void DrawLamp(const LampRect &rect, ColorValue colour) = 0;
    // Takes the lamp in the rectangle away, so what lies beneath shows again.
    virtual void eraseLamp(const LampRect &rect) = 0;
    // The colour of the lamp drawn in the rectangle, or nullopt where none shows.
    virtual std::optional<ColorValue> shownLamp(const LampRect &rect) const = 0;
};
