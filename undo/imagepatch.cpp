/*
 * Compares two versions of an image on construction and keeps both versions of the changed area,
 * so that either can be written back later. The constructor finds the area with differingRect and
 * cuts it from each image with cropOf; apply then copies one cut into a target. Pixels of a
 * matching target outside the area stay untouched, so it must already hold one of the two versions
 * there.
 */
#include "undo/imagepatch.h"

#include <cstring>

namespace {

// A row of an image, or nothing for a row of zeros.
const quint32 *row(const QImage &image, int y)
{
    return image.isNull() ? nullptr : reinterpret_cast<const quint32 *>(image.constScanLine(y));
}

quint32 pixel(const quint32 *row, int x)
{
    return row ? row[x] : 0;
}

// The rectangle holding every pixel that differs between two images of one size, at least one
// of them not null.
QRect differingRect(const QImage &before, const QImage &after, QSize size)
{
    int left = size.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < size.height(); ++y) {
        const quint32 *a = row(before, y);
        const quint32 *b = row(after, y);
        if (a && b && std::memcmp(a, b, std::size_t(size.width()) * 4) == 0)
            continue;
        int first = 0;
        while (first < size.width() && pixel(a, first) == pixel(b, first))
            ++first;
        if (first == size.width())
            continue;
        int last = size.width() - 1;
        // Needs no lower bound: the pixel at `first` differs, so the scan stops there at the
        // latest.
        while (pixel(a, last) == pixel(b, last))
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    // Both corners are inclusive: a lone change at (3, 5) gives left = right = 3, top = bottom =
    // 5, a 1 by 1 rectangle.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage cropOf(const QImage &image, const QRect &rect, QImage::Format format)
{
    if (!image.isNull())
        return image.copy(rect);
    QImage zeros(rect.size(), format);
    zeros.fill(0);
    return zeros;
}

} // namespace

ImagePatch::ImagePatch(const QImage &before, const QImage &after)
{
    if (before.cacheKey() == after.cacheKey() || (before.isNull() && after.isNull()))
        return;
    const QImage &shape = before.isNull() ? after : before;
    m_size = shape.size();
    m_format = shape.format();
    m_ratio = shape.devicePixelRatio();
    const bool sameShape = before.isNull() || after.isNull()
                           || (before.size() == after.size() && before.format() == after.format());
    // The row comparison reads 4 bytes a pixel, so any other depth is kept whole too.
    if (!sameShape || shape.depth() != 32) {
        m_whole = true;
        m_before = before;
        m_after = after;
        return;
    }
    m_rect = differingRect(before, after, m_size);
    if (m_rect.isEmpty())
        return;
    m_before = cropOf(before, m_rect, m_format);
    m_after = cropOf(after, m_rect, m_format);
}

void ImagePatch::apply(QImage &image, const QImage &pixels) const
{
    if (m_whole) {
        image = pixels;
        return;
    }
    if (m_rect.isEmpty())
        return;
    // A null image has size 0 by 0 and lands here. Zeros are right outside the rectangle if one
    // version was null, since the other then differs from zero only inside it.
    if (image.size() != m_size || image.format() != m_format) {
        image = QImage(m_size, m_format);
        image.setDevicePixelRatio(m_ratio);
        image.fill(0);
    }
    const std::size_t bytes = std::size_t(m_rect.width()) * 4;
    for (int y = 0; y < m_rect.height(); ++y) {
        // scanLine detaches shared data, so other copies of the image keep their pixels.
        auto *target = reinterpret_cast<quint32 *>(image.scanLine(m_rect.top() + y));
        std::memcpy(target + m_rect.left(), pixels.constScanLine(y), bytes);
    }
}
