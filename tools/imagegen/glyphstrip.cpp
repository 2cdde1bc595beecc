#include "glyphstrip.h"

#include "display/ledcolour.h"

namespace {

// The grey pair stands in for the white LED and is drawn a pixel wider.
bool standsInForWhite(int glyph)
{
    for (const LedRow &row : LedTable) {
        if (ColorOf(row.lit) == ColorOf(LitColours::White) && glyph / 2 == row.darkGlyph / 2)
            return true;
    }
    return false;
}

// Set pixel by pixel rather than painted: no antialiasing may blend the colour, since the
// window's tests look for these exact values on screen. A pixel belongs to the disc when its
// centre does; at scale 1 the centres are the whole picture coordinates.
void drawGlyphDisc(QImage &strip, int glyph, int scale)
{
    const bool wide = standsInForWhite(glyph);
    const double centre = wide ? 7.5 : 7.0;
    const double radius = wide ? 8.0 : 7.5;
    const QRgb inside = qColorOf(GlyphColours[glyph]).rgba();
    const int cell = GlyphCell * scale;
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const double dx = (x + 0.5) / scale - 0.5 - centre;
            const double dy = (y + 0.5) / scale - 0.5 - centre;
            if (dx * dx + dy * dy <= radius * radius)
                strip.setPixel(glyph * cell + x, y, inside);
        }
    }
}

} // namespace

QImage drawGlyphStrip(int scale)
{
    QImage strip(GlyphCell * scale * GlyphCount, GlyphCell * scale, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    for (int glyph = 0; glyph < GlyphCount; ++glyph)
        drawGlyphDisc(strip, glyph, scale);
    return strip;
}
