/*
 * Chooses the round times to mark along the visible part of a timeline and places them in pixels.
 * ticks() first asks labelStep() for the spacing of labels, which measures candidate steps with
 * labelRoom() against the scale's zoom, then looks for a finer step that divides it. Nothing is
 * kept between calls, so the result follows the scale and font passed in.
 */
#include "showui/timelineruler.h"

#include "showui/timelinescale.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t Second = 1000;
constexpr std::int64_t Minute = 60 * Second;
constexpr std::int64_t Hour = 60 * Minute;
// Unlabelled ticks stay at least this far apart.
constexpr int MinorGap = 6;

QString digits(std::int64_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The widest any number of that many digits reads: every digit as the widest one.
int widestWidth(const QString &text, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    QString shape = text;
    for (QChar &c : shape) {
        if (c.isDigit())
            c = widest;
    }
    return metrics.horizontalAdvance(shape);
}

} // namespace

namespace TimelineRuler {

QList<std::int64_t> steps()
{
    QList<std::int64_t> all { 1, 2, 5, 10, 20, 50, 100, 200, 500 };
    for (const std::int64_t unit : { Second, Minute })
        all << unit << 2 * unit << 5 * unit << 10 * unit << 20 * unit << 30 * unit;
    // Hours in 1, 2, 5 steps as far as 64 bits of milliseconds go.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    for (std::int64_t hours = Hour;; hours *= 10) {
        for (const std::int64_t times : { 1, 2, 5 }) {
            // Dividing the limit tests the product without computing it, since signed overflow is
            // undefined. The same holds for the tenfold step below.
            if (hours > most / times)
                return all;
            all << hours * times;
        }
        if (hours > most / 10)
            return all;
    }
}

QString label(std::int64_t ms, std::int64_t stepMs)
{
    const std::int64_t hours = ms / Hour;
    const std::int64_t minutes = ms / Minute % 60;
    const std::int64_t seconds = ms / Second % 60;
    QString text = hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(digits(minutes, 2))
                             : QString::number(minutes);
    text += QLatin1Char(':') + digits(seconds, 2);
    // The step decides on the decimals, not the moment, so labels of one ruler share a form: 90000
    // reads "1:30.000" at a step of 500 and "1:30" at 5000.
    if (stepMs % Second != 0)
        text += QLatin1Char('.') + digits(ms % Second, 3);
    return text;
}

int labelRoom(std::int64_t lastMs, std::int64_t stepMs, const QFontMetrics &metrics)
{
    const int gap = std::max(2 * metrics.horizontalAdvance(QLatin1Char(' ')), 6);
    return LabelOffset + widestWidth(label(lastMs, stepMs), metrics) + gap;
}

std::int64_t labelStep(const TimelineScale &scale, const QFontMetrics &metrics)
{
    // The widest label in view is the latest one: it has the most digits.
    const std::int64_t lastMs = scale.msAt(scale.width() - 1);
    const QList<std::int64_t> all = steps();
    for (const std::int64_t step : all) {
        if (step / scale.msPerPixel() >= labelRoom(lastMs, step, metrics))
            return step;
    }
    // Even the longest step may lack room in a very narrow view or with a large font; labels may
    // then touch.
    return all.back();
}

QList<Tick> ticks(const TimelineScale &scale, const QFontMetrics &metrics)
{
    const std::int64_t step = labelStep(scale, metrics);
    // The shortest step that splits the labelled one evenly with ticks far enough apart.
    std::int64_t minor = step;
    // At 100 ms per pixel with labels 40 pixels wide, the labelled step is 5000 (50 pixels). 500
    // would be 5 pixels, too close, so 1000 wins with 10.
    for (const std::int64_t candidate : steps()) {
        if (candidate >= step)
            break;
        if (step % candidate == 0 && candidate / scale.msPerPixel() >= MinorGap) {
            minor = candidate;
            break;
        }
    }
    QList<Tick> ticks;
    // Starting on a multiple of the labelled step keeps ticks on round values while scrolling: a
    // view from 12300 at step 5000 starts at 10000.
    const std::int64_t first
            = std::int64_t(std::max(0.0, std::floor(scale.startMs() / double(step)))) * step;
    const double last = std::min(scale.endMs() + minor, double(scale.totalMs()));
    for (std::int64_t ms = first; ms <= last && ms >= 0; ms += minor) {
        Tick tick;
        tick.ms = ms;
        tick.x = scale.xAt(ms);
        if (ms % step == 0)
            tick.label = label(ms, step);
        ticks << tick;
        // Stops before the loop's addition could overflow near the 64-bit end.
        if (ms > std::numeric_limits<std::int64_t>::max() - minor)
            break;
    }
    return ticks;
}

} // namespace TimelineRuler
