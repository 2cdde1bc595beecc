#pragma once

#include <QImage>
#include <QRect>

#include <gif_lib.h>

#include <cstdint>
#include <utility>
#include <vector>

class AnimationFrames;
class GifPalette;

// The frames as palette entries, and what a GIF viewer holds while it shows them: after the
// first frame, a frame is written as the pixels in which it differs from what the viewer holds.
//
// A lamp that goes dark and then lit again comes back as it was; its dark frame is then
// written to be undone after its time, so the lit frame that follows needs no pixels at all.
// Each frame is read one ahead of the one being written, to see whether undoing it pays.
class GifFrames
{
public:
    GifFrames(const AnimationFrames &frames, const GifPalette &palette);

    QSize size() const { return m_canvas.size(); }

    // The first frame, whole.
    const std::vector<GifPixelType> &first() const { return m_current; }

    // Reads frame `frame` ahead, so that the frame before it can be written to suit it.
    void lookAhead(std::int64_t frame);
    // Whether the current frame (not the first) should be undone once shown: true when the
    // frame read ahead differs less from what the viewer showed before it.
    bool shouldRestore() const;
    // The current frame as the pixels in which it differs from what the viewer shows, the
    // others Unchanged; a single Unchanged pixel when it differs nowhere.
    std::pair<QRect, std::vector<GifPixelType>> changes() const;
    // After the current frame is written: the viewer keeps it, or is to go back.
    void finishFrame(bool restored);
    // Makes the frame read ahead the current one.
    void advance();

private:
    void takeEntries(const QRect &area, GifPixelType *into, int stride) const;
    GifPixelType nextAt(int x, int y) const;

    const AnimationFrames &m_frames;
    const GifPalette &m_palette;
    QImage m_canvas; // the frame read last, in colour
    int m_width;
    std::vector<GifPixelType> m_current; // the frame being written
    std::vector<GifPixelType> m_shown; // what the viewer holds before it
    QRect m_dirty; // where those two may differ
    QRect m_nextArea;
    std::vector<GifPixelType> m_next; // the frame read ahead, within m_nextArea
};
