#include "animation/animationframes.h"

#include "display/lampdisc.h"
#include "display/ledlamp.h"
#include "model/ledtable.h"

#include <algorithm>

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

// A figure too long to time stays past the end of time, and so does whatever follows it: the
// export refuses such a list by its frame count before any time is asked for.
std::int64_t later(std::int64_t ms, std::int64_t byMs)
{
    return ms > NeverMs - byMs ? NeverMs : ms + byMs;
}

} // namespace

AnimationFrames::AnimationFrames(const QImage &picture)
    // A copy of our own: the picture may lie on memory we do not own, such as a mapped resource
    // whose pixels are not even aligned to their 32 bits.
    : m_picture(picture.convertToFormat(QImage::Format_RGB32).copy())
{
}

AnimationFrames::AnimationFrames(const FigureState &figure, const QImage &picture)
    : AnimationFrames(picture)
{
    PlaySchedule schedule = schedulePlayback(figure);
    if (schedule.isEmpty())
        return;
    // Every step is due at once: the playback shows its end straight away.
    m_still = schedule.isInstant();
    append(std::move(schedule));
    if (m_still)
        m_count = 1;
}

AnimationFrames::AnimationFrames(const std::vector<FigureState> &figures, const QImage &picture)
    : AnimationFrames(picture)
{
    for (const FigureState &figure : figures) {
        PlaySchedule schedule = schedulePlayback(figure);
        if (!schedule.isEmpty() && !schedule.isInstant())
            append(std::move(schedule));
    }
}

void AnimationFrames::append(PlaySchedule schedule)
{
    const std::int64_t steps = schedule.stepCount();
    const std::int64_t durationMs = schedule.durationMs();
    m_parts.push_back({ std::move(schedule), m_count, m_endMs });
    m_count += steps;
    m_endMs = later(m_endMs, durationMs);
}

std::pair<const AnimationFrames::Part &, std::int64_t> AnimationFrames::stepOf(
        std::int64_t frame) const
{
    const auto after = std::upper_bound(
            m_parts.begin(), m_parts.end(), frame,
            [](std::int64_t wanted, const Part &part) { return wanted < part.firstFrame; });
    const Part &part = *std::prev(after);
    return { part, frame - part.firstFrame };
}

std::int64_t AnimationFrames::startMs(std::int64_t frame) const
{
    if (m_still)
        return 0;
    const auto [part, step] = stepOf(frame);
    return part.startMs + part.schedule.step(step).atMs;
}

std::int64_t AnimationFrames::durationMs(std::int64_t frame) const
{
    if (m_still)
        return 0;
    const auto [part, step] = stepOf(frame);
    return part.schedule.stepEndMs(step) - part.schedule.step(step).atMs;
}

QRect AnimationFrames::lampArea() const
{
    LedSet used;
    for (const Part &part : m_parts)
        used |= part.schedule.usedLeds();
    QRect area;
    for (int led = 0; led < LedCount; ++led) {
        if (used.test(std::size_t(led)))
            area |= squareOf(lampRectOf(led));
    }
    return area.intersected(m_picture.rect());
}

QImage AnimationFrames::firstFrame() const
{
    QImage canvas = m_picture.copy();
    if (m_parts.empty())
        return canvas;
    const PlaySchedule &first = m_parts.front().schedule;
    if (m_still) {
        const LedSet lit = first.endsLit();
        for (int led = 0; led < LedCount; ++led) {
            if (lit.test(std::size_t(led)))
                drawLed(canvas, led, true);
        }
    } else {
        const PlayStep step = first.step(0);
        drawLed(canvas, step.led, step.lit);
    }
    return canvas;
}

QRect AnimationFrames::drawNext(std::int64_t frame, QImage &canvas) const
{
    const auto [part, index] = stepOf(frame);
    const PlayStep step = part.schedule.step(index);
    return drawLed(canvas, step.led, step.lit);
}
