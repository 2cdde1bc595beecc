#pragma once

#include "display/ledtoggle.h"
#include "model/figurestate.h"

#include <array>

class LampLayer;
class PictureBox;
class QLineEdit;
class SpeedButton;

// The fields a step of the figure can change: the frame count, the delay, the eight slots of
// the blink order and the figure's name, in that order.
inline constexpr int FigureFieldCount = 11;

// The parts of the window that a change of the figure touches, and that undo puts back: the
// fields' texts and the numbers stored from them, the toggles' glyphs and flags, the lamps and
// the picture with the lines clicks drew on it.
struct FigureControls {
    std::array<QLineEdit *, FigureFieldCount> fields;
    FigureState *figure;
    LedPreview *preview;
    std::array<SpeedButton *, LedCount> toggles;
    LampLayer *lamps;
    PictureBox *picture;
};
