#pragma once

#include "model/figurestate.h"
#include "model/ledtable.h"

// What one click of an LED's toggle button shows: the lamp and the glyph of its new state.
struct LedToggle {
    LampRect lamp;
    ColorValue colour;
    int glyph;
};

// Flips LED `led` (0..7) between dark and lit; the first click shows it dark.
LedToggle toggleLed(FigureState &state, int led);
