#pragma once

#include "display/ledtoggle.h"
#include "document/figuredocument.h"

#include <array>

class LampLayer;
class PictureBox;
class SpeedButton;

// The fields a step of the figure can change: the frame count, the delay, the eight slots of
// the blink order and the figure's name, in that order.
inline constexpr int FigureFieldCount = FigureDocument::FieldCount;

// What a change of the figure touches, and what undo puts back: the document (the fields' texts
// and the numbers stored from them), the toggles' glyphs and flags, the lamps and the picture
// with the lines clicks drew on it.
struct FigureControls {
    FigureDocument *document;
    LedPreview *preview;
    std::array<SpeedButton *, LedCount> toggles;
    LampLayer *lamps;
    PictureBox *picture;
};
