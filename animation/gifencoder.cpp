/*
 * Writes the frames as a GIF in one pass, with GifFrames working out the pixels, GifClock the
 * delays and GifWriter the bytes. In each round the next frame, if there is one, is read ahead
 * before the current one is written, because whether to undo the current one depends on it.
 * GifFrames must then be told what was decided before it moves on.
 */
#include "animation/gifencoder.h"

#include "animation/animationframes.h"
#include "animation/animationmessages.h"
#include "animation/frameprogress.h"
#include "animation/gifclock.h"
#include "animation/gifframes.h"
#include "animation/gifpalette.h"
#include "animation/gifwriter.h"
#include "model/pinelumeerror.h"

#include <algorithm>

namespace {

// Black, the lamp of a dark LED, and every lit colour of the LED table, once each.
std::vector<QRgb> lampColours()
{
    std::vector<QRgb> colours { qRgb(DarkRgb.red, DarkRgb.green, DarkRgb.blue) };
    // Several LEDs may share a colour; the palette gives each element of this list its own entry,
    // so a repeat would waste one.
    for (const LedRow &row : LedTable) {
        const QRgb lit = qRgb(row.lit.red, row.lit.green, row.lit.blue);
        if (std::find(colours.begin(), colours.end(), lit) == colours.end())
            colours.push_back(lit);
    }
    return colours;
}

} // namespace

EncodedAnimation encodeGif(const AnimationFrames &frames, FrameProgress &progress)
{
    const GifPalette palette(frames.picture(), lampColours());
    GifFrames gifFrames(frames, palette);
    GifWriter writer(gifFrames.size(), palette);
    GifClock clock;

    if (!frames.isStill())
        writer.loopForever();
    for (std::int64_t frame = 0; frame < frames.count(); ++frame) {
        const bool hasNext = frame + 1 < frames.count();
        if (hasNext)
            gifFrames.lookAhead(frame + 1);
        // A still never asks the clock, so it cannot raise the warning below.
        const int delay = frames.isStill()
                                  ? 0
                                  : clock.delayOf(frames.startMs(frame), frames.durationMs(frame));
        // The first frame is written whole and never undone, since later frames are drawn on top
        // of it.
        if (frame == 0) {
            writer.frameControl(delay, false, false);
            writer.image(QRect(QPoint(0, 0), gifFrames.size()), gifFrames.first());
        } else {
            const bool restores = hasNext && gifFrames.shouldRestore();
            // Taken before finishFrame, which may mark these very changes as shown.
            auto [area, pixels] = gifFrames.changes();
            writer.frameControl(delay, restores, true);
            writer.image(area, std::move(pixels));
            gifFrames.finishFrame(restores);
        }
        if (hasNext)
            gifFrames.advance();
        progress.framesDone(frame + 1);
    }

    EncodedAnimation result { writer.finish(), {} };
    if (clock.fellBehind()) {
        result.warnings.push_back(Message::of<AnimationMessage::GifRunsSlower>());
    }
    return result;
}
