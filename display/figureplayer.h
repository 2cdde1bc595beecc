#pragma once

#include "display/lampsurface.h"
#include "model/playschedule.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>

// Plays a schedule on a lamp surface from the event loop, so the window keeps painting and a
// figure can always be stopped.
//
// Every step is due at its own deadline counted from the start of playback, so the time spent
// drawing and the lateness of a timer never add up over a long figure. Step 0 is drawn before
// play() returns, so nothing the caller still has to do (the rest of a click) can make it late,
// and the clock starts as it shows. For each later step a Qt timer wakes us shortly before its
// deadline and a short sleep covers the rest; after each drawing control goes back to the event
// loop, however close the next deadline is.
class FigurePlayer : public QObject
{
    Q_OBJECT

public:
    explicit FigurePlayer(LampSurface &surface, QObject *parent = nullptr);
    // Deleting a player mid-figure just ends it there, without finished().
    ~FigurePlayer() override;

    // Starts at once: draws step 0 before returning, or every step of an instant schedule, and
    // leaves the later steps and finished() to the event loop. A draw may stop, replay or
    // delete the player, even from inside play(). Playing while a figure still plays drops the
    // rest of that one, without finished(), and starts over with this schedule.
    void play(PlaySchedule schedule);
    // Draws nothing more; the lamps stay as they are. Emits finished() if a figure was playing.
    void stop();
    bool isPlaying() const;

signals:
    // Once per playback: when the wait after the last step has passed, or on stop().
    void finished();

private:
    using Clock = std::chrono::steady_clock;

    void playNextStep();
    // Draws the next `count` steps; false when a draw stopped, replayed or deleted us.
    bool drawSteps(std::int64_t count);
    // Sleeps to a close deadline (in ms from the start) and returns true; for a later one, arms
    // the timer to call us back shortly before it and returns false.
    bool waitUntil(std::int64_t dueMs);
    // Arms the timer to call us back shortly before dueMs, or at once when that is close.
    void armFor(std::int64_t dueMs);
    // The next step's time, or the end of the figure once every step is drawn.
    std::int64_t nextDueMs() const;
    // Never negative, and free of overflow even for NeverMs.
    std::int64_t msUntil(std::int64_t dueMs) const;

    LampSurface &m_surface;
    QTimer m_timer;
    PlaySchedule m_schedule;
    std::int64_t m_nextStep = 0;
    Clock::time_point m_start;
    bool m_playing = false;
    // Bumped by play() and stop(), so a loop interrupted by either from inside a draw quits.
    std::uint64_t m_run = 0;
};
