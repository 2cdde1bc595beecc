#pragma once

#include <array>
#include <cstdint>

// Where the eight LEDs sit on the tree picture and how they look, and where the picture and the
// lamp layer over it lie in the window: the one table the window, the image generator, the
// animation export, the tests and the tools all read.
// Positions are in the lamp layer's coordinates, whose origin lies 8 pixels above the picture's.

struct RgbTriple {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

// A colour as 0x00BBGGRR, the layout every drawing step takes.
using ColorValue = std::uint32_t;

constexpr ColorValue ColorOf(RgbTriple c)
{
    return ColorValue(c.red & 0xff) | ColorValue(c.green & 0xff) << 8
           | ColorValue(c.blue & 0xff) << 16;
}

constexpr int redOf(ColorValue c)
{
    return int(c & 0xff);
}
constexpr int greenOf(ColorValue c)
{
    return int(c >> 8 & 0xff);
}
constexpr int blueOf(ColorValue c)
{
    return int(c >> 16 & 0xff);
}

struct LampPosition {
    int x;
    int y;
};

// A lamp's bounding square; x2 and y2 are exclusive.
struct LampRect {
    int x1;
    int y1;
    int x2;
    int y2;

    friend constexpr bool operator==(const LampRect &, const LampRect &) = default;
};

inline constexpr int LampSize = 15;

// The tree picture, in pixels at a scale of 1.
inline constexpr int PictureWidth = 640;
inline constexpr int PictureHeight = 480;

// The lamp layer is as large as the picture and lies 8 pixels left of and above the window's
// client area; the picture lies as far left, at the top of the client area, so it shows from
// the lamp layer's row 8 down.
struct LayerOffset {
    int x;
    int y;
};
inline constexpr LayerOffset LampLayerOffset { -8, -8 };
inline constexpr int PictureTopInLampLayer = -LampLayerOffset.y;

constexpr LampRect LampRectAt(LampPosition p)
{
    return { p.x, p.y, p.x + LampSize, p.y + LampSize };
}

// LED n is previewed by toggle button n + 1, captioned "Ln".
struct LedRow {
    RgbTriple lit;
    LampPosition position;
    int darkGlyph; // index into the glyph list; the lit glyph follows it

    constexpr int litGlyph() const { return darkGlyph + 1; }
};

inline constexpr int LedCount = 8;

inline constexpr RgbTriple DarkRgb { 0, 0, 0 };

namespace LitColours {
inline constexpr RgbTriple White { 255, 255, 255 };
inline constexpr RgbTriple Green { 0, 255, 0 };
inline constexpr RgbTriple LightCyan { 102, 255, 255 };
inline constexpr RgbTriple Yellow { 255, 255, 51 };
inline constexpr RgbTriple Red { 255, 0, 0 };
} // namespace LitColours

inline constexpr std::array<LedRow, LedCount> LedTable { {
        { LitColours::White, { 390, 110 }, 6 },
        { LitColours::Green, { 353, 164 }, 10 },
        { LitColours::Green, { 426, 164 }, 10 },
        { LitColours::LightCyan, { 390, 220 }, 8 },
        { LitColours::Yellow, { 314, 266 }, 4 },
        { LitColours::Red, { 273, 340 }, 0 },
        { LitColours::Yellow, { 475, 266 }, 4 },
        { LitColours::Red, { 503, 340 }, 0 },
} };

// The toggle buttons' glyphs, by index: each a disc of one colour. Even indexes are an LED's
// dark look, the following odd index its lit look.
inline constexpr int GlyphCount = 12;

inline constexpr std::array<RgbTriple, GlyphCount> GlyphColours { {
        { 100, 0, 0 }, // dark red
        LitColours::Red,
        { 255, 102, 0 }, // orange
        { 255, 153, 51 }, // light orange
        { 204, 204, 51 }, // olive
        LitColours::Yellow,
        { 153, 153, 153 }, // grey, standing in for white
        { 232, 232, 232 }, // near white
        { 0, 0, 153 }, // dark blue
        LitColours::LightCyan,
        { 0, 153, 0 }, // dark green
        LitColours::Green,
} };

constexpr bool isLedIndex(std::int32_t value)
{
    return value >= 0 && value < LedCount;
}
