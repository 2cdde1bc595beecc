#pragma once

#include <QImage>

#include <array>

// The application icon: a small lit fir tree at night, at every size the desktop asks for.
inline constexpr std::array<int, 8> IconSizes { 16, 22, 24, 32, 48, 64, 128, 256 };

// The icon drawn for `size` pixels square, not scaled from another size: the small sizes are
// set pixel by pixel in a 16-colour palette, the larger ones painted from the same layout.
QImage drawAppIcon(int size);
