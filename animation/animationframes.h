#pragma once

#include "model/figurestate.h"
#include "model/playschedule.h"

#include <QImage>
#include <QRect>

#include <cstdint>

// The frames of a figure's playback drawn over the tree picture, lamps at the very pixels the
// window shows them on.
//
// The animation starts from the bare picture. Every drawn step of the playback is one frame,
// lasting until the next step is due. A figure with no delay is one still frame: every LED of
// its order lit, as the window shows it once such a playback is over.
class AnimationFrames
{
public:
    AnimationFrames(const FigureState &figure, const QImage &picture);

    // What plays: the frames ask it, and the export asks it why nothing plays.
    const PlaySchedule &schedule() const { return m_schedule; }
    // 0 when the figure plays nothing.
    std::int64_t count() const;
    bool isStill() const { return m_still; }
    // The picture the frames are drawn over, without lamps, in 32-bit RGB.
    const QImage &picture() const { return m_picture; }

    // When a frame shows, from the start of the animation, and for how long; 0 for a still.
    std::int64_t startMs(std::int64_t frame) const;
    std::int64_t durationMs(std::int64_t frame) const;

    // Where the frames after the first can differ from it: round the lamps the figure uses.
    QRect lampArea() const;

    // The first frame, whole, in 32-bit RGB.
    QImage firstFrame() const;
    // Turns `canvas`, which shows the frame before `frame`, into `frame` (1 or later);
    // returns the square that may have changed.
    QRect drawNext(std::int64_t frame, QImage &canvas) const;

private:
    QImage m_picture;
    PlaySchedule m_schedule;
    bool m_still = false;
};
