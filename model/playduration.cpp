#include "model/playduration.h"

#include "model/figurestate.h"
#include "model/playschedule.h"

#include <cstdint>

namespace {

constexpr std::uint64_t Second = 1000;
constexpr std::uint64_t Minute = 60 * Second;
constexpr std::uint64_t Hour = 60 * Minute;
constexpr std::uint64_t Day = 24 * Hour;

// Digits in groups of three, as "2,147,483,647".
std::string grouped(std::uint64_t value)
{
    std::string digits = std::to_string(value);
    for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return digits;
}

std::string counted(std::uint64_t count, const char *one, const char *many)
{
    return grouped(count) + ' ' + (count == 1 ? one : many);
}

// The two largest units that matter, cut down rather than rounded up, so that a time just
// short of a minute never reads as a minute.
std::string durationText(ExactMs ms)
{
    const auto part = [](ExactMs value, std::uint64_t unit, std::uint64_t modulo) {
        return std::uint64_t(value / unit % modulo);
    };
    if (ms < Second)
        return std::to_string(std::uint64_t(ms)) + " ms";
    if (ms < Minute) {
        const std::uint64_t tenths = part(ms, 100, 10);
        return std::to_string(part(ms, Second, 60))
               + (tenths ? "." + std::to_string(tenths) : std::string()) + " s";
    }
    const auto withRest = [](std::string text, std::uint64_t rest, const char *unit) {
        return rest ? text + ' ' + std::to_string(rest) + ' ' + unit : text;
    };
    if (ms < Hour)
        return withRest(std::to_string(part(ms, Minute, 60)) + " min", part(ms, Second, 60), "s");
    if (ms < Day)
        return withRest(std::to_string(part(ms, Hour, 24)) + " h", part(ms, Minute, 60), "min");
    const auto days = std::uint64_t(ms / Day); // below 2^40
    return withRest(counted(days, "day", "days"), part(ms, Hour, 24), "h");
}

} // namespace

std::string playDurationText(const FigureState &figure)
{
    const PlaySchedule schedule = schedulePlayback(figure);
    if (const std::optional<NothingPlays> why = schedule.whyNothingPlays()) {
        if (*why == NothingPlays::NoFrame)
            return "Plays nothing: the frame count (NB_Trame) is "
                   + std::to_string(figure.FrameCount);
        return "Plays nothing: no Blink Order step holds an LED from 0 to 7";
    }

    const std::string what = counted(std::uint64_t(schedule.frameCount()), "frame", "frames")
                             + " of "
                             + counted(std::uint64_t(schedule.ledsPerFrame()), "LED", "LEDs");
    if (schedule.isInstant()) {
        return "Plays at once: " + what
               + (figure.DelayMs < 0 ? ", a negative delay counting as none" : ", without delay");
    }
    const std::string eachState = durationText(ExactMs(schedule.stepMs()));
    return "Plays " + durationText(schedule.exactDurationMs()) + ": " + what + ", " + eachState
           + " dark and " + eachState + " lit";
}
