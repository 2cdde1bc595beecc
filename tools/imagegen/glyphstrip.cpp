#include "glyphstrip.h"

#include <QColor>

#include <array>

namespace {

struct GlyphLook {
    QColor colour;
    bool fillsCell; // the grey pair stands in for a white LED and is drawn a pixel wider
};

const std::array<GlyphLook, GlyphCount> Glyphs { {
    { QColor(100, 0, 0), false }, // dark red
    { QColor(255, 0, 0), false }, // red
    { QColor(255, 102, 0), false }, // orange
    { QColor(255, 153, 51), false }, // light orange
    { QColor(204, 204, 51), false }, // olive
    { QColor(255, 255, 51), false }, // yellow
    { QColor(153, 153, 153), true }, // grey
    { QColor(232, 232, 232), true }, // near white
    { QColor(0, 0, 153), false }, // dark blue
    { QColor(102, 255, 255), false }, // light cyan
    { QColor(0, 153, 0), false }, // dark green
    { QColor(0, 255, 0), false }, // green
} };

// Set pixel by pixel rather than painted: no antialiasing may blend the colour, since the
// window's tests look for these exact values on screen.
void drawGlyphDisc(QImage &strip, int index, const GlyphLook &look)
{
    const double centre = look.fillsCell ? 7.5 : 7.0;
    const double radius = look.fillsCell ? 8.0 : 7.5;
    const QRgb inside = look.colour.rgba();
    for (int y = 0; y < GlyphCell; ++y) {
        for (int x = 0; x < GlyphCell; ++x) {
            const double dx = x - centre;
            const double dy = y - centre;
            if (dx * dx + dy * dy <= radius * radius)
                strip.setPixel(index * GlyphCell + x, y, inside);
        }
    }
}

} // namespace

QImage drawGlyphStrip()
{
    QImage strip(GlyphCell * GlyphCount, GlyphCell, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int i = 0; i < GlyphCount; ++i)
        drawGlyphDisc(strip, i, Glyphs[i]);
    return strip;
}
