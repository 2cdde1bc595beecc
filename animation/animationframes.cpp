#include "animation/animationframes.h"

#include "display/lampdisc.h"
#include "display/ledlamp.h"
#include "model/ledtable.h"

namespace {

// Lamp positions are in the lamp layer's coordinates, which start above the picture.
constexpr int LampLayerTop = -PictureTopInLampLayer;

LampRect onPicture(const LampRect &lamp)
{
    return { lamp.x1, lamp.y1 + LampLayerTop, lamp.x2, lamp.y2 + LampLayerTop };
}

QRect squareOf(const LampRect &lamp)
{
    const LampRect square = onPicture(lamp);
    return QRect(square.x1, square.y1, square.x2 - square.x1, square.y2 - square.y1);
}

QRect drawLed(QImage &canvas, int led, bool lit)
{
    const LampRect lamp = lampRectOf(led);
    paintLampDisc(canvas, onPicture(lamp), lampColourOf(led, lit));
    return squareOf(lamp).intersected(canvas.rect());
}

} // namespace

AnimationFrames::AnimationFrames(const FigureState &figure, const QImage &picture)
    // A copy of our own: the picture may lie on memory we do not own, such as a mapped resource
    // whose pixels are not even aligned to their 32 bits.
    : m_picture(picture.convertToFormat(QImage::Format_RGB32).copy())
    , m_schedule(schedulePlayback(figure))
    // Every step is due at once: the playback shows its end straight away.
    , m_still(!m_schedule.isEmpty() && m_schedule.isInstant())
{
}

std::int64_t AnimationFrames::count() const
{
    if (m_schedule.isEmpty())
        return 0;
    return m_still ? 1 : m_schedule.stepCount();
}

std::int64_t AnimationFrames::startMs(std::int64_t frame) const
{
    return m_still ? 0 : m_schedule.step(frame).atMs;
}

std::int64_t AnimationFrames::durationMs(std::int64_t frame) const
{
    return m_still ? 0 : m_schedule.stepEndMs(frame) - startMs(frame);
}

QRect AnimationFrames::lampArea() const
{
    QRect area;
    const LedSet used = m_schedule.usedLeds();
    for (int led = 0; led < LedCount; ++led) {
        if (used.test(std::size_t(led)))
            area |= squareOf(lampRectOf(led));
    }
    return area.intersected(m_picture.rect());
}

QImage AnimationFrames::firstFrame() const
{
    QImage canvas = m_picture.copy();
    if (m_still) {
        const LedSet lit = m_schedule.endsLit();
        for (int led = 0; led < LedCount; ++led) {
            if (lit.test(std::size_t(led)))
                drawLed(canvas, led, true);
        }
    } else if (!m_schedule.isEmpty()) {
        const PlayStep step = m_schedule.step(0);
        drawLed(canvas, step.led, step.lit);
    }
    return canvas;
}

QRect AnimationFrames::drawNext(std::int64_t frame, QImage &canvas) const
{
    const PlayStep step = m_schedule.step(frame);
    return drawLed(canvas, step.led, step.lit);
}
