#pragma once

#include "model/figurestate.h"
#include "model/playschedule.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <utility>
#include <vector>

// The frames of the playback of a figure, or of figures one after another, drawn over the tree
// picture, lamps at the very pixels the window shows them on.
//
// The animation starts from the bare picture. Every drawn step of the playback is one frame,
// lasting until the next step is due. Figures in a list play one after another: each starts
// exactly when the last wait of the one before ends, and its lamps go on from what the ones
// before left.
class AnimationFrames
{
public:
    // One figure. A figure with no delay is one still frame: every LED of its order lit, as the
    // window shows it once such a playback is over.
    AnimationFrames(const FigureState &figure, const QImage &picture);
    // Figures in order. Those that play nothing on the tree (no frame, no LED or no delay) take
    // no time and are passed over, as the tree's player does.
    AnimationFrames(const std::vector<FigureState> &figures, const QImage &picture);

    // 0 when nothing plays.
    std::int64_t count() const { return m_count; }
    bool isStill() const { return m_still; }
    // The picture the frames are drawn over, without lamps, in 32-bit RGB.
    const QImage &picture() const { return m_picture; }

    // When a frame shows, from the start of the animation, and for how long; 0 for a still.
    std::int64_t startMs(std::int64_t frame) const;
    std::int64_t durationMs(std::int64_t frame) const;

    // Where the frames after the first can differ from it: round the lamps the figures use.
    QRect lampArea() const;

    // The first frame, whole, in 32-bit RGB.
    QImage firstFrame() const;
    // Turns `canvas`, which shows the frame before `frame`, into `frame` (1 or later);
    // returns the square that may have changed.
    QRect drawNext(std::int64_t frame, QImage &canvas) const;

private:
    // One figure that plays, placed in the animation.
    struct Part {
        PlaySchedule schedule;
        std::int64_t firstFrame;
        std::int64_t startMs;
    };

    explicit AnimationFrames(const QImage &picture);
    void append(PlaySchedule schedule);
    // The part that frame `frame` belongs to, and the step of its schedule it draws.
    std::pair<const Part &, std::int64_t> stepOf(std::int64_t frame) const;

    QImage m_picture;
    std::vector<Part> m_parts;
    std::int64_t m_count = 0;
    std::int64_t m_endMs = 0;
    bool m_still = false;
};
