#include "display/figureplayer.h"

#include "display/ledlamp.h"

#include <QPointer>

#include <algorithm>
#include <thread>

namespace {

using std::chrono::milliseconds;

// A Qt timer fires 1-2 ms late, so it is asked to wake us this much before a deadline.
constexpr std::int64_t TimerHeadStartMs = 2;
// The longest single wait of the timer; a later deadline is approached in such hops, so no
// clock arithmetic ever sees a time beyond the 64-bit range.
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
    ++m_run;
    m_timer.stop();
    m_schedule = std::move(schedule);
    m_nextStep = 0;
    m_playing = true;
    // With no wait between steps nothing but the final state could be seen, and a huge frame
    // count would keep us drawing for hours: one frame already ends where every frame does.
    const std::int64_t dueNow = m_schedule.isInstant()
                                        ? m_schedule.drawnStepCount()
                                        : std::min<std::int64_t>(m_schedule.drawnStepCount(), 1);
    if (!drawSteps(dueNow))
        return;
    // A drawn lamp is on the screen, so the clock starts as step 0 shows: the first wait lasts
    // as long as every other, however long the first drawing took.
    m_start = Clock::now();
    armFor(nextDueMs());
}

void FigurePlayer::stop()
{
    if (!m_playing)
        return;
    ++m_run;
    m_timer.stop();
    m_playing = false;
    emit finished();
}

bool FigurePlayer::isPlaying() const
{
    return m_playing;
}

void FigurePlayer::playNextStep()
{
    if (!m_playing)
        return;
    if (!waitUntil(nextDueMs()))
        return;
    if (m_nextStep == m_schedule.drawnStepCount()) {
        m_playing = false;
        emit finished();
        return;
    }
    if (drawSteps(1))
        armFor(nextDueMs());
}

bool FigurePlayer::drawSteps(std::int64_t count)
{
    const std::uint64_t run = m_run;
    const QPointer<FigurePlayer> alive(this);
    for (; count > 0; --count) {
        const PlayStep step = m_schedule.step(m_nextStep++);
        m_surface.DrawLamp(lampRectOf(step.led), lampColourOf(step.led, step.lit));
        // The draw may have stopped us, started another figure, or deleted this player.
        if (!alive || m_run != run)
            return false;
    }
    return true;
}

std::int64_t FigurePlayer::nextDueMs() const
{
    return m_nextStep < m_schedule.drawnStepCount() ? m_schedule.step(m_nextStep).atMs
                                                    : m_schedule.durationMs();
}

std::int64_t FigurePlayer::msUntil(std::int64_t dueMs) const
{
    const std::int64_t elapsedMs = std::chrono::floor<milliseconds>(Clock::now() - m_start).count();
    return dueMs - std::min(elapsedMs, dueMs);
}

void FigurePlayer::armFor(std::int64_t dueMs)
{
    const std::int64_t aheadMs = msUntil(dueMs);
    const std::int64_t timerWait = std::min(aheadMs - TimerHeadStartMs, LongestTimerWaitMs);
    // A deadline that is close or past still goes through the event loop, so input such as
    // Escape is served between any two steps.
    m_timer.start(int(std::max<std::int64_t>(timerWait, 0)));
}

bool FigurePlayer::waitUntil(std::int64_t dueMs)
{
    if (msUntil(dueMs) > TimerHeadStartMs) {
        armFor(dueMs);
        return false;
    }
    // Within a few ms of the deadline, so the clock arithmetic below cannot overflow.
    std::this_thread::sleep_until(m_start + milliseconds(dueMs));
    return true;
}
