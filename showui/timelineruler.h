#pragma once

#include <QList>
#include <QString>

#include <cstdint>

class QFontMetrics;
class TimelineScale;

// The timeline's time ruler: a labelled tick every so often, on round values, as close as the
// labels allow without touching, and unlabelled ticks between them where they stay apart.
// Steps go 1, 2, 5 ms, 10, 20, 50 ms ... 1, 2, 5, 10, 20, 30 s, 1, 2, 5, 10, 20, 30 min, then
// 1, 2, 5, 10 ... hours: each a whole part of the next unit, so minutes and hours always get
// their tick.
namespace TimelineRuler {

struct Tick {
    std::int64_t ms = 0;
    int x = 0;
    // Empty on the ticks between labels.
    QString label;
};

// Every step the ruler may take, shortest first.
QList<std::int64_t> steps();

// "0:05" every few seconds, "1:30.250" below a second, "1:02:05" past an hour.
QString label(std::int64_t ms, std::int64_t stepMs);

// The pixels a label takes with the room kept after it.
int labelRoom(std::int64_t lastMs, std::int64_t stepMs, const QFontMetrics &metrics);

// The shortest step whose labels, each left-aligned just after its tick, stay apart in view.
std::int64_t labelStep(const TimelineScale &scale, const QFontMetrics &metrics);

// The ticks of the view, from the one before its left edge (whose label may show in part) to
// the one past its right edge. Labelled ticks come every labelStep(); the others, if any, split
// that step evenly, a few pixels apart at least.
QList<Tick> ticks(const TimelineScale &scale, const QFontMetrics &metrics);

// Where a label starts after its tick.
inline constexpr int LabelOffset = 3;

} // namespace TimelineRuler
