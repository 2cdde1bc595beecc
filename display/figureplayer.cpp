#include "display/figureplayer.h"

#include "display/ledlamp.h"

#include <QPointer>

#include <algorithm>
#include <thread>

namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t NanosPerMs = 1000 * 1000;
// A Qt timer fires 1-2 ms late, so it is asked to wake us this much before a deadline.
constexpr std::int64_t TimerHeadStartMs = 2;
// The longest single wait of the timer; a later deadline is approached in such hops.
constexpr std::int64_t LongestTimerWaitMs = 60 * 60 * 1000;

} // namespace

FigurePlayer::FigurePlayer(LampSurface &surface, QObject *parent)
    : QObject(parent)
    , m_surface(surface)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FigurePlayer::playNextStep);
}

FigurePlayer::~FigurePlayer() = default;

void FigurePlayer::play(PlaySchedule schedule)
{
    start(std::move(schedule), std::nullopt);
}

void FigurePlayer::playOn(PlaySchedule schedule)
{
    start(std::move(schedule), m_endedAt);
}

void FigurePlayer::playFrom(PlaySchedule schedule, std::int64_t fromMs)
{
    start(std::move(schedule), std::nullopt, fromMs);
}

void FigurePlayer::start(PlaySchedule schedule, std::optional<Clock::time_point> startsAt,
                         std::int64_t fromMs)
{
    m_endedAt.reset();
    ++m_run;
    m_timer.stop();
    m_schedule = std::move(schedule);
    {
        const std::uint64_t run = m_run;
        const QPointer<FigurePlayer> alive(this);
        emit started();
        if (!alive || m_run != run)
            return;
    }
    m_drawn = 0;
    m_playing = true;
    m_paused = false;
    const LedSet used = m_schedule.usedLeds();
    for (int led = 0; led < LedCount; ++led)
        m_before[led] = used.test(std::size_t(led)) ? m_surface.shownLamp(lampRectOf(led))
                                                    : std::nullopt;
    // With no wait between steps nothing but the final state could be seen, and a huge frame
    // count would keep us drawing for hours: one frame already ends where every frame does.
    if (m_schedule.isInstant())
        fromMs = 0;
    fromMs = std::clamp<std::int64_t>(fromMs, 0, m_schedule.durationMs());
    if (fromMs > 0) {
        // Every step due by then at once, as the lamps stand after them.
        m_drawn = std::min(m_schedule.drawnStepCount(), fromMs / m_schedule.stepMs() + 1);
        fixClock(Nanos(fromMs) * NanosPerMs);
        const LampStates lamps = m_schedule.lampsAfter(m_drawn);
        for (int led = 0; led < LedCount; ++led) {
            if (used.test(std::size_t(led)) && !showLamp(led, lamps[led]))
                return;
        }
    } else {
        const std::int64_t dueNow
                = m_schedule.isInstant() ? m_schedule.drawnStepCount()
                                         : std::min<std::int64_t>(m_schedule.drawnStepCount(), 1);
        fixClock(0); // for a pause from inside the first draw
        if (!drawSteps(dueNow))
            return;
    }
    // A drawn lamp is on the screen, so the clock starts as step 0 shows: the first wait lasts
    // as long as every other, however long the first drawing took. A figure played on from the
    // one before starts when that one ended instead, so a list never drifts.
    if (!m_paused && startsAt) {
        m_fixedAt = *startsAt;
        m_fixedFigureNanos = 0;
    } else if (!m_paused) {
        fixClock(Nanos(fromMs) * NanosPerMs);
    }
    armFor(nextDueMs());
    announce();
}

void FigurePlayer::stop()
{
    if (!m_playing)
        return;
    ++m_run;
    m_endedAt.reset();
    m_timer.stop();
    m_playing = false;
    m_paused = false;
    emit finished();
}

bool FigurePlayer::isPlaying() const
{
    return m_playing;
}

void FigurePlayer::setLooping(bool looping)
{
    // The end of a round is also the next round's first moment, so no deadline moves.
    m_looping = looping;
    if (m_playing)
        announce();
}

bool FigurePlayer::isLooping() const
{
    return m_looping;
}

void FigurePlayer::setSpeed(PlaySpeed speed)
{
    Q_ASSERT(speed.numerator > 0 && speed.denominator > 0);
    if (m_playing && !m_paused) {
        fixClock(); // at the old speed up to now
        m_speed = speed;
        armFor(nextDueMs());
    } else {
        m_speed = speed;
    }
    if (m_playing)
        announce();
}

PlaySpeed FigurePlayer::speed() const
{
    return m_speed;
}

void FigurePlayer::pause()
{
    if (!m_playing || m_paused || m_schedule.isInstant())
        return;
    // Between the step shown and the next, even if the timer is late or we were paused from
    // inside a draw.
    const Nanos now = figureNanosAt(Clock::now());
    fixClock(std::clamp(now, Nanos(lastDrawnMs()) * NanosPerMs, Nanos(nextDueMs()) * NanosPerMs));
    m_paused = true;
    m_timer.stop();
    announce();
}

void FigurePlayer::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    fixClock(m_fixedFigureNanos);
    armFor(nextDueMs());
    announce();
}

bool FigurePlayer::isPaused() const
{
    return m_paused;
}

void FigurePlayer::stepForward()
{
    if (!m_paused || (atRoundEnd() && !loops()))
        return;
    if (!drawSteps(1))
        return;
    fixClock(Nanos(lastDrawnMs()) * NanosPerMs);
    announce();
}

void FigurePlayer::stepBack()
{
    if (!m_paused || m_drawn <= 1)
        return;
    const LampStates shown = m_schedule.lampsAfter(m_drawn);
    const LampStates back = m_schedule.lampsAfter(m_drawn - 1);
    --m_drawn;
    fixClock(Nanos(lastDrawnMs()) * NanosPerMs);
    for (int led = 0; led < LedCount; ++led) {
        if (shown[led] != back[led] && !showLamp(led, back[led]))
            return;
    }
    announce();
}

std::int64_t FigurePlayer::roundStepCount() const
{
    return m_schedule.drawnStepCount();
}

std::int64_t FigurePlayer::stepInRound() const
{
    const std::int64_t perRound = roundStepCount();
    return perRound == 0 || m_drawn == 0 ? 0 : (m_drawn - 1) % perRound + 1;
}

FigurePlayer::ClockPoint FigurePlayer::clockPoint() const
{
    const Nanos wholeMs = (m_fixedFigureNanos + NanosPerMs - 1) / NanosPerMs;
    if (m_paused)
        return { m_fixedAt, std::int64_t(m_fixedFigureNanos / NanosPerMs) };
    return { m_fixedAt + nanoseconds(std::int64_t(realNanosTo(std::int64_t(wholeMs)))),
             std::int64_t(wholeMs) };
}

std::int64_t FigurePlayer::positionMs() const
{
    if (!m_playing)
        return 0;
    const Nanos at = m_paused ? m_fixedFigureNanos : figureNanosAt(Clock::now());
    return std::int64_t(std::max<Nanos>(at, 0) / NanosPerMs);
}

void FigurePlayer::playNextStep()
{
    if (!m_playing || m_paused)
        return;
    if (!waitUntil(nextDueMs()))
        return;
    if (atRoundEnd() && !loops()) {
        m_playing = false;
        m_endedAt = m_fixedAt + std::chrono::nanoseconds(std::int64_t(realNanosTo(nextDueMs())));
        emit finished();
        return;
    }
    if (drawSteps(1)) {
        armFor(nextDueMs());
        announce();
    }
}

bool FigurePlayer::drawSteps(std::int64_t count)
{
    const std::uint64_t run = m_run;
    const QPointer<FigurePlayer> alive(this);
    for (; count > 0; --count) {
        const PlayStep step = m_schedule.step(m_drawn++);
        m_surface.DrawLamp(lampRectOf(step.led), lampColourOf(step.led, step.lit));
        // The draw may have stopped us, started another figure, or deleted this player.
        if (!alive || m_run != run)
            return false;
    }
    return true;
}

bool FigurePlayer::showLamp(int led, std::optional<bool> lit)
{
    const std::uint64_t run = m_run;
    const QPointer<FigurePlayer> alive(this);
    const LampRect rect = lampRectOf(led);
    if (lit)
        m_surface.DrawLamp(rect, lampColourOf(led, *lit));
    else if (m_before[led])
        m_surface.DrawLamp(rect, *m_before[led]);
    else
        m_surface.eraseLamp(rect);
    return alive && m_run == run;
}

bool FigurePlayer::announce()
{
    const std::uint64_t run = m_run;
    const QPointer<FigurePlayer> alive(this);
    emit stateChanged();
    return alive && m_run == run;
}

bool FigurePlayer::loops() const
{
    return m_looping && !m_schedule.isInstant() && !m_schedule.isEmpty();
}

bool FigurePlayer::atRoundEnd() const
{
    const std::int64_t perRound = roundStepCount();
    return perRound == 0 || (m_drawn > 0 && m_drawn % perRound == 0);
}

std::int64_t FigurePlayer::nextDueMs() const
{
    // Past a round's last step the schedule goes on with the next round, whose first step is
    // due as the round ends.
    return m_schedule.isEmpty() ? m_schedule.durationMs() : m_schedule.step(m_drawn).atMs;
}

std::int64_t FigurePlayer::lastDrawnMs() const
{
    return m_drawn == 0 ? 0 : m_schedule.step(m_drawn - 1).atMs;
}

FigurePlayer::Nanos FigurePlayer::figureNanosAt(Clock::time_point at) const
{
    const Nanos real = std::chrono::duration_cast<nanoseconds>(at - m_fixedAt).count();
    return m_fixedFigureNanos + real * m_speed.numerator / m_speed.denominator;
}

FigurePlayer::Nanos FigurePlayer::realNanosTo(std::int64_t dueMs) const
{
    const Nanos ahead = Nanos(dueMs) * NanosPerMs - m_fixedFigureNanos;
    if (ahead <= 0)
        return 0;
    // Rounded up, so no step is drawn before its moment.
    return (ahead * m_speed.denominator + m_speed.numerator - 1) / m_speed.numerator;
}

FigurePlayer::Nanos FigurePlayer::nanosUntil(std::int64_t dueMs) const
{
    const Nanos elapsed = std::chrono::duration_cast<nanoseconds>(Clock::now() - m_fixedAt).count();
    return std::max<Nanos>(realNanosTo(dueMs) - elapsed, 0);
}

void FigurePlayer::fixClock()
{
    fixClock(figureNanosAt(Clock::now()));
}

void FigurePlayer::fixClock(Nanos figureNanos)
{
    m_fixedAt = Clock::now();
    m_fixedFigureNanos = figureNanos;
}

void FigurePlayer::armFor(std::int64_t dueMs)
{
    if (m_paused)
        return;
    const Nanos aheadMs = nanosUntil(dueMs) / NanosPerMs;
    const Nanos timerWait = std::min<Nanos>(aheadMs - TimerHeadStartMs, LongestTimerWaitMs);
    // A deadline that is close or past still goes through the event loop, so input such as
    // Escape is served between any two steps.
    m_timer.start(int(std::max<Nanos>(timerWait, 0)));
}

bool FigurePlayer::waitUntil(std::int64_t dueMs)
{
    if (nanosUntil(dueMs) > Nanos(TimerHeadStartMs) * NanosPerMs) {
        armFor(dueMs);
        return false;
    }
    // Within a few ms of the deadline, so the count fits the clock's own.
    std::this_thread::sleep_until(m_fixedAt + nanoseconds(std::int64_t(realNanosTo(dueMs))));
    return true;
}
