/*
 * Turns icons written out as rows of characters into palette images. Each character is a key of
 * IconPalette, and its place in that list becomes the pixel's index, so one list serves both the
 * lookup and the image's colour table. drawHandDrawnIcon picks the array for the size and toImage
 * converts it; nothing is scaled or smoothed. The shape of the arrays is checked while compiling,
 * their characters only while drawing.
 */
#include "handdrawnicon.h"

#include "iconpalette.h"

#include <array>
#include <string_view>

namespace {

// Small icons are drawn by hand, pixel by pixel, as they need to be: painted shapes blur
// into a smudge at these sizes.

constexpr std::array<std::string_view, 16> Icon16 { {
        ",,,,,,,**,,,,,,,",
        ",,,,,,****,,,,,,",
        ",,,,,,,LG,,,,,,,",
        ",,,,,,LrGD,,,,,,",
        ",,,,,wwLwGw,,,,,",
        ",,,,,,LLGD,,,,,,",
        ",,,,,LLGGyD,,,,,",
        ",,,,LcLGGGDD,,,,",
        ",,,wwLwwGwwDw,,,",
        ",,,,,LLGGDD,,,,,",
        ",,,,LLLGGbDD,,,,",
        ",,,LrLLGGGDcD,,,",
        ",,LLLLyGGGrDDD,,",
        ".wwLwwGwwGwwDww.",
        "...s...tT...s...",
        "sswsssswssswssss",
} };

// An initialiser may leave out trailing rows: they would become empty views, which isSquare
// rejects because their length is 0 and not 22. A row too many does not compile at all.
constexpr std::array<std::string_view, 22> Icon22 { {
        ",,,,,,,,,,**,,,,,,,,,,", ",,,,,,,,,****,,,,,,,,,", ",,,,,,,,,*,,*,,,,,,,,,",
        ",,,,,,,,,,LG,,,,,,,,,,", ",,,,,,,,,LLGD,,,,,,,,,", ",,,,,,,,LLrGGD,,,,,,,,",
        ",,,,,,,wwLwwGwD,,,,,,,", ",,,,,,,,LLGGDD,,,,,,,,", ",,,,,,,LLLGGyDD,,,,,,,",
        ",,,,,,LcLLGGGGDD,,,,,,", ",,,,,wwLwwGwwGwwD,,,,,", ",,,,,,,LLLGGGDD,,,,,,,",
        ",,,,,,LLLLGGrGDD,,,,,,", ",,,,,LLyLLGGGGDDD,,,,,", ",,,,LLLLLGGGGbDDDD,,,,",
        ".,.,wwLwwGwwGwwGwD,.,.", ",.,LLrLLGGGGGGcDDDD.,.", "...LyLLLGGGGGGDDrDD...",
        "..wwLwwLwwGwwGwwDwwD..", "..........tT..........", ".sss.sss..tT..sss.sss.",
        "sswssswssswssswssswsss",
} };

constexpr std::array<std::string_view, 24> Icon24 { {
        ",,,,,,,,,,,**,,,,,,,,,,,", ",,,,,,,,,******,,,,,,,,,", ",,,,,,,,,,****,,,,,,,,,,",
        ",,,,,,,,,,*,,*,,,,,,,,,,", ",,,,,,,,,,,LG,,,,,,,,,,,", ",,,,,,,,,,LLGD,,,,,,,,,,",
        ",,,,,,,,,LLrGGD,,,,,,,,,", ",,,,,,,,wwLwwGwD,,,,,,,,", ",,,,,,,,,LLGGDD,,,,,,,,,",
        ",,,,,,,,LLLGGyDD,,,,,,,,", ",,,,,,,LcLLGGGGDD,,,,,,,", ",,,,,,wwLwwGwwGwwD,,,,,,",
        ",,,,,,,,LLLGGGDD,,,,,,,,", ",,,,,,,LLLLGGrGDD,,,,,,,", ",,,,,,LLyLLGGGGDDD,,,,,,",
        ",,,,,LLLLLGGGGbDDDD,,,,,", ".,.,wwLwwGwwGwwGwwDw,.,.", ",.,.LLrLLGGGGGGcDDDD.,.,",
        "....LyLLLGGGGGGDDrDD....", "...LLLLLLGGGGbGGDDDDD...", "..wwLwwLwwGwwGwwDwwDww..",
        "...........tT...........", ".ssss.sss..tT..sss.ssss.", "sswsssswsssswsssswssssws",
} };

constexpr std::array<std::string_view, 32> Icon32 { {
        ",,,,,,,,,,,,,,,**,,,,,,,,,,,,,,,", ",,,,,,,,,,,,,******,,,,,,,,,,,,,",
        ",,,,,,,,,,,,,,****,,,,,,,,,,,,,,", ",,,,,,,,,,,,,,*,,*,,,,,,,,,,,,,,",
        ",,,,,,,,,,,,,,,LG,,,,,,,,,,,,,,,", ",,,,,,,,,,,,,,LLGD,,,,,,,,,,,,,,",
        ",,,,,,,,,,,,,LLGGGD,,,,,,,,,,,,,", ",,,,,,,,,,,,LLrGGGDD,,,,,,,,,,,,",
        ",,,,,,,,,,,,LLLGGyDD,,,,,,,,,,,,", ",,,,,,,,,,,wLwwGwwGww,,,,,,,,,,,",
        ",,,,,,,,,,L,LLGGGGDD,D,,,,,,,,,,", ",,,,,,,,,,,DDDDDDDDDD,,,,,,,,,,,",
        ",,,,,,,,,,LLcLGGGGGDDD,,,,,,,,,,", ",,,,,,,,,LLLLLGGGGrGDDD,,,,,,,,,",
        ",,,,,,,,LLLLLGGGGGGGDDDD,,,,,,,,", ",,,,,,,,LwwLwwGbwGwwDwwD,,,,,,,,",
        ",,,,,,,L,LLLLGGGGGGGDDD,D,,,,,,,", ",,,,,,,,DDDDDDDDDDDDDDDD,,,,,,,,",
        ",,,,,,,,LLLLLyGGGGGGDDDD,,,,,,,,", ",,,,,,,LLLLLLGGGGGGcDDDDD,,,,,,,",
        ".,.,.,LLLrLLGGGGGGGGGDDDDD.,.,.,", ",.,.,wwLwwLwwGwwbwwGwwDwwDw.,.,.",
        ".,.,L,LLLLLLGGGGGGGGDGDDDD.D.,.,", ",.,.,.DDDDDDDDDDDDDDDDDDDD,.,.,.",
        ".....LLLLLLLbGGGyGGGGDDDcDD.....", "....LLLyLLLLGGGGGGGrGGDDDDDD....",
        "...LwwLwwLwwGwwGwwGwwGwwDwwDw...", "..L.L.L.L.L.G.G..G.G.G.D.D.D.D..",
        "..............ttTT..............", ".ssss.ssss.s..ttTT...ssss.ssss.s",
        "sswsssswsssswsssswsssswsssswssss", "wssswssswssswssswssswssswssswsss",
} };

// Size is deduced from the number of rows and is also the length asked of each row, so one
// comparison covers width and height. In Icon16, 16 rows must each hold 16 characters.
template<std::size_t Size> constexpr bool isSquare(const std::array<std::string_view, Size> &rows)
{
    for (std::string_view row : rows) {
        if (row.size() != Size)
            return false;
    }
    return true;
}

// toImage reads rows[y][x] without a bounds check and relies on this.
static_assert(isSquare(Icon16) && isSquare(Icon22) && isSquare(Icon24) && isSquare(Icon32));

template<std::size_t Size> QImage toImage(const std::array<std::string_view, Size> &rows)
{
    // Filled in the order of IconPalette, so that entry n here is the colour of index n below.
    // Both must keep the same order.
    QList<QRgb> colourTable;
    for (const auto &[key, colour] : IconPalette)
        colourTable.append(colour.rgb());

    constexpr int side = int(Size);
    QImage icon(side, side, QImage::Format_Indexed8);
    icon.setColorTable(colourTable);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const char key = rows[y][x];
            // A linear search is enough for 14 keys. In Icon16 the character at x 7, y 0 is '*',
            // the third key, so the pixel gets index 2 and shows as (255, 214, 64).
            int index = 0;
            while (index < int(IconPalette.size()) && IconPalette[index].first != key)
                ++index;
            Q_ASSERT_X(index < int(IconPalette.size()), "drawHandDrawnIcon",
                       "a pixel uses a character missing from the palette");
            // In an Indexed8 image setPixel takes a place in the colour table, not a colour.
            icon.setPixel(x, y, uint(index));
        }
    }
    return icon;
}

} // namespace

// Sizes must match exactly: 24 gives Icon24, while 23 gives an image whose isNull() is true.
QImage drawHandDrawnIcon(int size)
{
    switch (size) {
    case 16:
        return toImage(Icon16);
    case 22:
        return toImage(Icon22);
    case 24:
        return toImage(Icon24);
    case 32:
        return toImage(Icon32);
    default:
        return {};
    }
}
