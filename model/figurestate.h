#pragma once

#include <array>
#include <cstdint>

// The one figure being designed: how many frames it plays, the delay, and which LED shows at
// each step of the blink order. Everything starts at zero: eight steps of LED 0, played no times.

// How many steps the blink order has.
inline constexpr int SlotCount = 8;

// A blink-order slot holding this (or anything outside 0..7) shows no LED at that step.
inline constexpr std::int32_t NoLed = 8;

struct FigureState {
    std::int32_t FrameCount = 0;
    std::int32_t DelayMs = 0;
    std::array<std::int32_t, SlotCount> BlinkOrder {};

    friend bool operator==(const FigureState &, const FigureState &) = default;
};

// The text the reset writes into every numeric field.
inline constexpr std::int32_t ResetFieldValue = 8;

// Puts the figure in the state the reset shows: every slot empty, frame count and delay 8,
// so the stored numbers match the fields on every press, not only the first.
void resetFigure(FigureState &state);

// A click on the picture clears the timing; the fields are set to match by the window.
void clearTiming(FigureState &state);
