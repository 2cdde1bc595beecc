#pragma once

#include "model/ledtable.h"

#include <array>

// What the toggles last showed of each LED: the window's preview, no part of the figure.
struct LedPreview {
    std::array<bool, LedCount> dark {}; // true when the LED's last toggle drew it dark

    friend bool operator==(const LedPreview &, const LedPreview &) = default;
};

// What one click of an LED's toggle button shows: the lamp and the glyph of its new state.
struct LedToggle {
    LampRect lamp;
    ColorValue colour;
    int glyph;
};

// Flips LED `led` (0..7) between dark and lit; the first click shows it dark.
LedToggle toggleLed(LedPreview &preview, int led);
