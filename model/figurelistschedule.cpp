#include "model/figurelistschedule.h"

#include "model/ledtable.h"
#include "model/playschedule.h"

#include <array>

namespace {

// Turns drawings, in time order, into the switches they show.
class SwitchCollector
{
public:
    explicit SwitchCollector(std::vector<LedSwitch> &switches)
        : m_switches(switches)
    {
    }

    void draw(const PlayStep &step, std::int64_t atMs)
    {
        if (atMs != m_moment)
            flush();
        m_moment = atMs;
        m_level[std::size_t(step.led)] = step.lit;
        m_drawnNow.push_back(step.led);
    }

    // The switches of the moment drawn last, in the order of each LED's last drawing.
    void flush()
    {
        std::array<bool, LedCount> seen {};
        std::vector<LedSwitch> backwards;
        for (auto led = m_drawnNow.rbegin(); led != m_drawnNow.rend(); ++led) {
            const std::size_t index = std::size_t(*led);
            if (seen[index])
                continue;
            seen[index] = true;
            if (m_level[index] != m_shown[index])
                backwards.push_back({ *led, m_level[index], m_moment });
        }
        m_switches.insert(m_switches.end(), backwards.rbegin(), backwards.rend());
        m_shown = m_level;
        m_drawnNow.clear();
    }

private:
    std::vector<LedSwitch> &m_switches;
    std::int64_t m_moment = 0;
    std::array<bool, LedCount> m_level { true, true, true, true, true, true, true, true };
    std::array<bool, LedCount> m_shown = m_level;
    std::vector<int> m_drawnNow; // the LEDs drawn at m_moment, in order
};

// Plays the figures once from startMs and returns when the last one ends, or endMs when
// playback reaches it first. A figure's duration is only asked for once all of its steps lie
// before endMs, so the product of a huge frame count and delay is never needed.
std::int64_t playOnce(const std::vector<PlaySchedule> &schedules, std::int64_t startMs,
                      std::int64_t endMs, SwitchCollector &collector)
{
    std::int64_t figureStart = startMs;
    for (const PlaySchedule &schedule : schedules) {
        if (schedule.isEmpty())
            continue;
        for (std::int64_t index = 0; index < schedule.drawnStepCount(); ++index) {
            const PlayStep step = schedule.step(index);
            if (step.atMs >= endMs - figureStart)
                return endMs;
            collector.draw(step, figureStart + step.atMs);
        }
        if (schedule.durationMs() >= endMs - figureStart)
            return endMs;
        figureStart += schedule.durationMs();
    }
    return figureStart;
}

} // namespace

std::vector<LedSwitch> scheduleFigureList(const std::vector<FigureState> &figures,
                                          std::int64_t endMs)
{
    std::vector<PlaySchedule> schedules;
    schedules.reserve(figures.size());
    for (const FigureState &figure : figures)
        schedules.push_back(schedulePlayback(figure));

    std::vector<LedSwitch> switches;
    SwitchCollector collector(switches);
    for (std::int64_t passStart = 0; passStart < endMs;) {
        const std::int64_t passEnd = playOnce(schedules, passStart, endMs, collector);
        if (passEnd == passStart)
            break; // a pass that takes no time repeats the same levels for ever
        passStart = passEnd;
    }
    collector.flush();
    return switches;
}

std::int64_t figureListDurationMs(const std::vector<FigureState> &figures)
{
    std::int64_t total = 0;
    for (const FigureState &figure : figures) {
        total = saturatingAddMs(total, schedulePlayback(figure).listDurationMs());
    }
    return total;
}
