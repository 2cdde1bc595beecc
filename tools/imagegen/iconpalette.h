#pragma once

#include <QColor>

#include <array>
#include <utility>

// The icon's colours, one character each so the hand-drawn sizes can be written as text;
// sixteen at most so those stay 16-colour images.
inline const std::array<std::pair<char, QColor>, 14> IconPalette { {
        { ',', QColor(22, 28, 62) }, // night sky
        { '.', QColor(12, 16, 38) }, // darker sky towards the ground
        { '*', QColor(255, 214, 64) }, // star
        { 'L', QColor(62, 150, 88) }, // needles in the light
        { 'G', QColor(32, 112, 66) }, // needles
        { 'D', QColor(18, 72, 48) }, // needles in shadow
        { 'w', QColor(240, 244, 250) }, // snow
        { 's', QColor(168, 176, 194) }, // snowy ground
        { 't', QColor(168, 96, 40) }, // trunk
        { 'T', QColor(112, 60, 24) }, // trunk in shadow
        { 'r', QColor(240, 40, 40) }, // red light
        { 'y', QColor(255, 236, 60) }, // yellow light
        { 'b', QColor(70, 130, 255) }, // blue light
        { 'c', QColor(102, 255, 255) }, // cyan light
} };

inline QColor iconColour(char key)
{
    for (const auto &[k, colour] : IconPalette) {
        if (k == key)
            return colour;
    }
    Q_ASSERT_X(false, "iconColour", "a key missing from the palette");
    return {};
}
