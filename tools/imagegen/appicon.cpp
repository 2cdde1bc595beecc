#include "appicon.h"

#include <QColor>

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr int IconSize = 32;

// One character per palette colour; sixteen at most so the icon stays a 16-colour image.
const std::array<std::pair<char, QColor>, 14> Palette { {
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

// Drawn by hand, pixel by pixel, as small icons need to be.
constexpr std::array<std::string_view, IconSize> Pixels { {
    ",,,,,,,,,,,,,,,**,,,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,******,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,,****,,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,,*,,*,,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,,,LG,,,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,,LLGD,,,,,,,,,,,,,,",
    ",,,,,,,,,,,,,LLGGGD,,,,,,,,,,,,,",
    ",,,,,,,,,,,,LLrGGGDD,,,,,,,,,,,,",
    ",,,,,,,,,,,,LLLGGyDD,,,,,,,,,,,,",
    ",,,,,,,,,,,wLwwGwwGww,,,,,,,,,,,",
    ",,,,,,,,,,L,LLGGGGDD,D,,,,,,,,,,",
    ",,,,,,,,,,,DDDDDDDDDD,,,,,,,,,,,",
    ",,,,,,,,,,LLcLGGGGGDDD,,,,,,,,,,",
    ",,,,,,,,,LLLLLGGGGrGDDD,,,,,,,,,",
    ",,,,,,,,LLLLLGGGGGGGDDDD,,,,,,,,",
    ",,,,,,,,LwwLwwGbwGwwDwwD,,,,,,,,",
    ",,,,,,,L,LLLLGGGGGGGDDD,D,,,,,,,",
    ",,,,,,,,DDDDDDDDDDDDDDDD,,,,,,,,",
    ",,,,,,,,LLLLLyGGGGGGDDDD,,,,,,,,",
    ",,,,,,,LLLLLLGGGGGGcDDDDD,,,,,,,",
    ".,.,.,LLLrLLGGGGGGGGGDDDDD.,.,.,",
    ",.,.,wwLwwLwwGwwbwwGwwDwwDw.,.,.",
    ".,.,L,LLLLLLGGGGGGGGDGDDDD.D.,.,",
    ",.,.,.DDDDDDDDDDDDDDDDDDDD,.,.,.",
    ".....LLLLLLLbGGGyGGGGDDDcDD.....",
    "....LLLyLLLLGGGGGGGrGGDDDDDD....",
    "...LwwLwwLwwGwwGwwGwwGwwDwwDw...",
    "..L.L.L.L.L.G.G..G.G.G.D.D.D.D..",
    "..............ttTT..............",
    ".ssss.ssss.s..ttTT...ssss.ssss.s",
    "sswsssswsssswsssswsssswsssswssss",
    "wssswssswssswssswssswssswssswsss",
} };

uint paletteIndex(char key)
{
    for (uint i = 0; i < Palette.size(); ++i) {
        if (Palette[i].first == key)
            return i;
    }
    Q_ASSERT_X(false, "drawAppIcon", "a pixel uses a character missing from the palette");
    return 0;
}

} // namespace

QImage drawAppIcon()
{
    QList<QRgb> colourTable;
    for (const auto &[key, colour] : Palette)
        colourTable.append(colour.rgb());

    QImage icon(IconSize, IconSize, QImage::Format_Indexed8);
    icon.setColorTable(colourTable);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x)
            icon.setPixel(x, y, paletteIndex(Pixels[y][x]));
    }
    return icon;
}
