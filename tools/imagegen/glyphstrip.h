#pragma once

#include <QImage>

// The lamp glyphs side by side, each a cell of 16 x 16 picture pixels: a disc of one exact
// colour of the LED table on transparency. `scale` is how many image pixels make one picture
// pixel; each scale is drawn on its own grid, not enlarged from another.
inline constexpr int GlyphCell = 16;

QImage drawGlyphStrip(int scale = 1);
