#include "display/figureplayer.h"

#include <QPointer>

#include <thread>

namespace {

// A Qt timer fires 1-2 ms late, so it is asked to wake us this much before a deadline.
constexpr std::chrono::milliseconds TimerHeadStart { 2 };

} // namespace

FigurePlayer::FigurePlayer(LampSurface &surface, QObject *parent)
    : QObject(parent), m_surface(surface)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FigurePlayer::playDueSteps);
}

FigurePlayer::~FigurePlayer() = default;

void FigurePlayer::play(PlaySchedule schedule)
{
    ++m_run;
    m_schedule = std::move(schedule);
    m_nextStep = 0;
    m_playing = true;
    m_start = Clock::now();
    // Even the steps due at once wait for the event loop: the caller gets control back first.
    m_timer.start(0);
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

void FigurePlayer::playDueSteps()
{
    if (!m_playing)
        return;
    const std::uint64_t run = m_run;
    const QPointer<FigurePlayer> alive(this);

    while (m_nextStep < m_schedule.stepCount()) {
        const PlayStep step = m_schedule.step(m_nextStep);
        if (!waitUntil(m_start + std::chrono::milliseconds(step.atMs)))
            return;
        ++m_nextStep;
        m_surface.DrawLamp(step.lamp, step.colour);
        // The draw may have stopped us, started another figure, or deleted this player.
        if (!alive || m_run != run)
            return;
    }
    if (!waitUntil(m_start + std::chrono::milliseconds(m_schedule.durationMs())))
        return;
    m_playing = false;
    emit finished();
}

bool FigurePlayer::waitUntil(Clock::time_point deadline)
{
    using std::chrono::milliseconds;
    const auto timerWait =
            std::chrono::floor<milliseconds>(deadline - Clock::now()) - TimerHeadStart;
    if (timerWait > milliseconds(0)) {
        m_timer.start(timerWait);
        return false;
    }
    std::this_thread::sleep_until(deadline);
    return true;
}
