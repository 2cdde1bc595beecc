#pragma once

#include <QImage>

// The twelve lamp glyphs side by side, each a 16 x 16 cell: a disc of one exact colour on
// transparency. Even indexes are an LED's dark look, the following odd index its lit look.
inline constexpr int GlyphCell = 16;
inline constexpr int GlyphCount = 12;

QImage drawGlyphStrip();
