/*
 * Describes in one sentence how long a figure plays, from the schedule computed for it and phrases
 * supplied by the caller. Cases where nothing plays return first, then instant playback, and only
 * then are the total and per-step times worded. Numbers become text before they enter a phrase,
 * and finished phrases can themselves be arguments of a larger one.
 */
#include "model/playduration.h"

#include "model/figurestate.h"
#include "model/playschedule.h"

#include <cstdint>
#include <initializer_list>

namespace {

constexpr std::uint64_t Second = 1000;
constexpr std::uint64_t Minute = 60 * Second;
constexpr std::uint64_t Hour = 60 * Minute;
constexpr std::uint64_t Day = 24 * Hour;

// The pattern with %1, %2, %3 replaced in one pass, so that a phrase put in stays as it is.
std::string filledIn(const std::string &pattern, std::initializer_list<std::string> arguments)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A character below '1' wraps to a huge index when made unsigned, so "%0" or a lone %
        // fails the test below and is copied as it stands. So is a number beyond the arguments
        // given, such as %3 with two.
        const std::size_t number = i + 1 < pattern.size() && pattern[i] == '%'
                                           ? std::size_t(pattern[i + 1] - '1')
                                           : arguments.size();
        if (number < arguments.size()) {
            text += arguments.begin()[number];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

class DurationPhrases
{
public:
    explicit DurationPhrases(const PlayDurationWords &words)
        : m_words(words)
    {
    }

    // Digits in groups of three, as "2,147,483,647".
    std::string grouped(std::uint64_t value) const
    {
        std::string digits = std::to_string(value);
        // Works from the right so that earlier insertions don't shift the places still to come.
        // Stopping at 0 keeps a separator from leading: 123456 becomes 123,456.
        for (std::ptrdiff_t at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(std::size_t(at), m_words.groupSeparator);
        return digits;
    }

    std::string counted(std::uint64_t count, const std::string &one, const std::string &many) const
    {
        return filledIn(count == 1 ? one : many, { grouped(count) });
    }

    // The two largest units that matter, cut down rather than rounded up, so that a time just
    // short of a minute never reads as a minute.
    std::string duration(ExactMs ms) const
    {
        const auto part = [](ExactMs value, std::uint64_t unit, std::uint64_t modulo) {
            // The modulo is applied before narrowing to 64 bits, so a very large total loses
            // nothing.
            return std::uint64_t(value / unit % modulo);
        };
        const auto in = [](const std::string &unit, std::uint64_t value) {
            return filledIn(unit, { std::to_string(value) });
        };
        const auto withRest
                = [this, &in](std::string text, std::uint64_t rest, const std::string &unit) {
                      // A zero rest is left out, so exactly two minutes shows minutes alone.
                      return rest ? filledIn(m_words.twoUnits, { text, in(unit, rest) }) : text;
                  };
        if (ms < Second)
            return in(m_words.milliseconds, std::uint64_t(ms));
        if (ms < Minute) {
            // Tenths are truncated and dropped when zero: 59,999 ms gives 59 and 9 tenths, while
            // 2,050 ms gives just 2.
            const std::uint64_t tenths = part(ms, 100, 10);
            return filledIn(
                    m_words.seconds,
                    { std::to_string(part(ms, Second, 60))
                      + (tenths ? m_words.decimalPoint + std::to_string(tenths) : std::string()) });
        }
        if (ms < Hour)
            return withRest(in(m_words.minutes, part(ms, Minute, 60)), part(ms, Second, 60),
                            m_words.seconds);
        // Seconds are dropped from here on: 3,725,000 ms is 1 hour and 2 minutes, its last 5
        // seconds unsaid.
        if (ms < Day)
            return withRest(in(m_words.hours, part(ms, Hour, 24)), part(ms, Minute, 60),
                            m_words.minutes);
        const auto days = std::uint64_t(ms / Day); // below 2^40
        return withRest(counted(days, m_words.oneDay, m_words.days), part(ms, Hour, 24),
                        m_words.hours);
    }

private:
    const PlayDurationWords &m_words;
};

} // namespace

std::string playDurationText(const FigureState &figure, const PlayDurationWords &words)
{
    const PlaySchedule schedule = schedulePlayback(figure);
    // Must come before any wording of times or counts, which suppose that something plays.
    if (const std::optional<NothingPlays> why = schedule.whyNothingPlays()) {
        if (*why == NothingPlays::NoFrame)
            return filledIn(words.noFrame, { std::to_string(figure.FrameCount) });
        return words.noLed;
    }

    const DurationPhrases phrases(words);
    const std::string what = filledIn(
            words.framesOfLeds,
            { phrases.counted(std::uint64_t(schedule.frameCount()), words.oneFrame, words.frames),
              phrases.counted(std::uint64_t(schedule.ledsPerFrame()), words.oneLed, words.leds) });
    if (schedule.isInstant())
        return filledIn(figure.DelayMs < 0 ? words.playsAtOnceNegative : words.playsAtOnce,
                        { what });
    const std::string eachState = phrases.duration(ExactMs(schedule.stepMs()));
    // The order fixes what the phrase's placeholders mean: %1 the total, %2 the frames and LEDs,
    // %3 the time of one step.
    return filledIn(words.plays, { phrases.duration(schedule.exactDurationMs()), what, eachState });
}
