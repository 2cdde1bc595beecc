#pragma once

#include <QPixmap>
#include <QVector>

// The twelve 16 x 16 glyphs the toggle buttons show, cut from one strip image. On a screen
// denser than 1x they are cut from the strip's "@2x" twin, drawn with twice the pixels, so
// each glyph is 16 x 16 in the layout and sharp on the screen.
class ImageList
{
public:
    static constexpr int GlyphSize = 16;

    explicit ImageList(const QString &stripPath);

    int count() const { return int(m_glyphs.size()); }
    QPixmap glyph(int index) const { return m_glyphs.value(index); }

private:
    QVector<QPixmap> m_glyphs;
};
