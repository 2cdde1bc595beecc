#include "controls/imagelist.h"

#include "controls/densitytwin.h"

#include <QGuiApplication>

ImageList::ImageList(const QString &stripPath)
{
    QPixmap strip;
    // The densest screen decides: the glyphs are made before any window knows its screen.
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        strip.load(doubleDensityTwin(stripPath));
        strip.setDevicePixelRatio(2.0);
    }
    if (strip.isNull())
        strip.load(stripPath);

    const int cell = qRound(GlyphSize * strip.devicePixelRatio());
    for (int x = 0; x + cell <= strip.width(); x += cell) {
        QPixmap glyph = strip.copy(x, 0, cell, cell);
        glyph.setDevicePixelRatio(strip.devicePixelRatio());
        m_glyphs.append(glyph);
    }
}
