#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <string>
#include <string_view>

// Puts an animated WebP of a whole canvas together from a first frame encoded whole and
// animations of an area of the canvas, which libwebp's animation encoder makes quickly. Only the
// RIFF container is written here; the frames keep their pixels, durations and blending.
//
// The container is a RIFF file of chunks, each a FourCC, a little-endian 32-bit size and the
// payload, padded to an even length. An animation holds VP8X (its canvas), ANIM (background and
// loops), then one ANMF per frame: its place and size, its duration and flags, then the
// frame's own image chunks. Throws PinelumeError (Export) for pieces not laid out as libwebp writes
// them.
class WebPCanvasWriter
{
public:
    // `firstFrame` is a still WebP of the whole canvas, shown for `firstDurationMs`.
    WebPCanvasWriter(QSize canvas, std::string_view firstFrame, std::int64_t firstDurationMs);

    // Appends the frames of `areaAnimation`, made for the area of the canvas that starts at
    // `origin` (even coordinates), but its first frame: that one repeats the frame before them,
    // so that the encoder knew what they change.
    void appendFrames(std::string_view areaAnimation, QPoint origin);

    // The whole file; the animation loops forever.
    std::string finish();

private:
    QSize m_canvas;
    bool m_alpha = false; // whether a frame has transparent pixels
    std::string m_frames; // the ANMF chunks
};
