#pragma once

#include <array>
#include <cstdint>

// The one figure being designed, and the preview state of the toggles.
// Everything starts at zero: eight steps of LED 0, played no times.

// A blink-order slot holding this (or anything outside 0..7) shows no LED at that step.
inline constexpr std::int32_t NoLed = 8;

struct FigureState {
    std::int32_t FrameCount = 0;
    std::int32_t DelayMs = 0;
    std::array<std::int32_t, 8> BlinkOrder {};
    std::array<std::int32_t, 8> PlayOrder {}; // copy of BlinkOrder taken when playback starts
    std::array<std::int32_t, 8> LedDark {}; // 1 when the LED's last toggle drew it dark

    friend bool operator==(const FigureState &, const FigureState &) = default;
};

// The text the reset writes into every numeric field.
inline constexpr std::int32_t ResetFieldValue = 8;

// Puts the figure in the state the reset shows: every slot empty, frame count and delay 8,
// so the stored numbers match the fields on every press, not only the first.
void resetFigure(FigureState &state);

// A click on the picture clears the timing; the fields are set to match by the window.
void clearTiming(FigureState &state);
