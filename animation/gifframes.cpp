/*
 * Tracks three states of the animation as palette entries: what the viewer holds, the frame being
 * written and the one read ahead. Only the areas drawn since the viewer's state are compared, so
 * the cost follows the lamps and not the picture. For a frame after the first the calls run
 * lookAhead, shouldRestore, changes, finishFrame and advance; the last frame needs only changes
 * and finishFrame.
 */
#include "animation/gifframes.h"

#include "animation/animationframes.h"
#include "animation/gifpalette.h"

#include <algorithm>

GifFrames::GifFrames(const AnimationFrames &frames, const GifPalette &palette)
    : m_frames(frames)
    , m_palette(palette)
    , m_canvas(frames.firstFrame())
    , m_width(m_canvas.width())
    , m_current(std::size_t(m_width) * std::size_t(m_canvas.height()))
{
    takeEntries(m_canvas.rect(), m_current.data(), m_width);
    // The first frame is written whole, so from then on the viewer holds it.
    m_shown = m_current;
}

void GifFrames::lookAhead(std::int64_t frame)
{
    // Draws on the one canvas, so frames must be read in order, without a gap or a repeat.
    m_nextArea = m_frames.drawNext(frame, m_canvas).intersected(m_canvas.rect());
    m_next.resize(std::size_t(m_nextArea.width()) * std::size_t(m_nextArea.height()));
    takeEntries(m_nextArea, m_next.data(), m_nextArea.width());
}

GifPixelType GifFrames::nextAt(int x, int y) const
{
    if (!m_nextArea.contains(x, y))
        return m_current[std::size_t(y) * m_width + x];
    return m_next[std::size_t(y - m_nextArea.top()) * m_nextArea.width() + (x - m_nextArea.left())];
}

// Counts the pixels the next frame would need after keeping this one and after undoing it. When a
// lamp of 50 pixels goes dark and then lit again, that is 50 against 0, so the dark frame is
// undone. A tie keeps the frame.
bool GifFrames::shouldRestore() const
{
    const QRect area = m_dirty | m_nextArea;
    int changedFromCurrent = 0;
    int changedFromShown = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const std::size_t at = std::size_t(y) * m_width + x;
            const GifPixelType next = nextAt(x, y);
            changedFromCurrent += next != m_current[at];
            changedFromShown += next != m_shown[at];
        }
    }
    return changedFromShown < changedFromCurrent;
}

std::pair<QRect, std::vector<GifPixelType>> GifFrames::changes() const
{
    QRect changed;
    for (int y = m_dirty.top(); y <= m_dirty.bottom(); ++y) {
        for (int x = m_dirty.left(); x <= m_dirty.right(); ++x) {
            const std::size_t at = std::size_t(y) * m_width + x;
            if (m_current[at] != m_shown[at])
                changed |= QRect(x, y, 1, 1);
        }
    }
    // A frame without changes must still be written, or its delay would be lost.
    if (changed.isEmpty())
        return { QRect(0, 0, 1, 1), { GifPalette::Unchanged } };

    std::vector<GifPixelType> pixels;
    pixels.reserve(std::size_t(changed.width()) * std::size_t(changed.height()));
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        for (int x = changed.left(); x <= changed.right(); ++x) {
            const std::size_t at = std::size_t(y) * m_width + x;
            pixels.push_back(m_current[at] != m_shown[at] ? m_current[at] : GifPalette::Unchanged);
        }
    }
    return { changed, std::move(pixels) };
}

void GifFrames::finishFrame(bool restored)
{
    // The viewer goes back to the earlier pixels, so m_shown stays as it was and m_dirty keeps
    // this area.
    if (restored)
        return;
    for (int y = m_dirty.top(); y <= m_dirty.bottom(); ++y) {
        const std::size_t at = std::size_t(y) * m_width + m_dirty.left();
        std::copy_n(m_current.data() + at, m_dirty.width(), m_shown.data() + at);
    }
    m_dirty = QRect();
}

void GifFrames::advance()
{
    for (int y = m_nextArea.top(); y <= m_nextArea.bottom(); ++y) {
        std::copy_n(m_next.data() + std::size_t(y - m_nextArea.top()) * m_nextArea.width(),
                    m_nextArea.width(),
                    m_current.data() + std::size_t(y) * m_width + m_nextArea.left());
    }
    // Added, not replaced: after an undone frame the viewer may also differ where that frame was
    // drawn.
    m_dirty |= m_nextArea;
}

void GifFrames::takeEntries(const QRect &area, GifPixelType *into, int stride) const
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_canvas.constScanLine(y));
        GifPixelType *row = into + std::size_t(y - area.top()) * stride;
        for (int x = area.left(); x <= area.right(); ++x)
            row[x - area.left()] = m_palette.indexOf(line[x]);
    }
}
