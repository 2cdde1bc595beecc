/*
 * Cuts the strip into squares from the left, dropping a last piece under 16 pixels wide.
 */
#include "app/imagelist.h"

ImageList::ImageList(const QString &stripPath)
{
    const QPixmap strip(stripPath);
    for (int x = 0; x + GlyphSize <= strip.width(); x += GlyphSize)
        m_glyphs.append(strip.copy(x, 0, GlyphSize, GlyphSize));
}
