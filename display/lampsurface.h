#pragma once

#include "model/ledtable.h"

// Something lamps can be drawn on: the lamp layer over the picture, or a recorder in tests.
class LampSurface
{
public:
    virtual ~LampSurface() = default;

    // A filled disc of one colour inscribed in the rectangle, visible on return.
    virtual void DrawLamp(const LampRect &rect, ColorValue colour) = 0;
};
