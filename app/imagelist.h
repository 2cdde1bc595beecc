#pragma once

#include <QPixmap>
#include <QVector>

// The twelve 16 x 16 glyphs the toggle buttons show, cut from one strip image.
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
