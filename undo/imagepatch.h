#pragma once

#include <QImage>
#include <QRect>

// The pixels that differ between two versions of an image, kept as those two versions of the
// smallest rectangle holding them: a step that draws one lamp keeps its square, not the layer.
// A null image stands for one of the other's size with every pixel zero (no lamp anywhere).
// Two images of different sizes or formats are kept whole.
class ImagePatch
{
public:
    ImagePatch() = default;
    // Both images in a 32-bit format.
    ImagePatch(const QImage &before, const QImage &after);

    bool isEmpty() const { return m_rect.isEmpty() && !m_whole; }
    // The rectangle that differs, in the image's own pixels.
    QRect rect() const { return m_rect; }

    // Writes the first or the second version of the rectangle into `image`; a null image or one
    // of another size is first made as the versions were.
    void applyBefore(QImage &image) const { apply(image, m_before); }
    void applyAfter(QImage &image) const { apply(image, m_after); }

private:
    void apply(QImage &image, const QImage &pixels) const;

    QRect m_rect;
    bool m_whole = false; // m_before and m_after are whole images, not the rectangle
    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
    qreal m_ratio = 1;
    QImage m_before;
    QImage m_after;
};
