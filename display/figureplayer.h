#pragma once

#include "display/lampsurface.h"
#include "display/playspeed.h"
#include "model/playschedule.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

// Plays a schedule on a lamp surface from the event loop, so the window keeps painting and a
// figure can always be stopped; it may loop, pause, step and run slower or faster.
//
// Every step is due at its own moment counted from the start of playback, so the time spent
// drawing and the lateness of a timer never add up over a long figure. Step 0 is drawn before
// play() returns, so nothing the caller still has to do (the rest of a click) can make it late,
// and the clock starts as it shows. For each later step a Qt timer wakes us shortly before its
// deadline and a short sleep covers the rest; after each drawing control goes back to the event
// loop, however close the next deadline is.
//
// The moments are the figure's own (the schedule's, in ms); a clock of the preview maps them to
// the real clock. It is a fixed point (a real instant and the figure's time then, in ns) and
// the speed, a fraction: each deadline is computed anew from that point in exact integers, so
// a loop's round k starts exactly k durations after the first, at any speed. Only a pause, a
// step or a change of speed moves the point, to where the figure stands then; the rest of the
// figure follows, shifted by the pause.
class FigurePlayer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    explicit FigurePlayer(LampSurface &surface, QObject *parent = nullptr);
    // Deleting a player mid-figure just ends it there, without finished().
    ~FigurePlayer() override;

    // Starts at once: draws step 0 before returning, or every step of an instant schedule, and
    // leaves the later steps and finished() to the event loop. A draw may stop, replay or
    // delete the player, even from inside play(). Playing while a figure still plays drops the
    // rest of that one, without finished(), and starts over with this schedule.
    void play(PlaySchedule schedule);
    // As play(), but from the moment the last figure ended by itself, for a list of figures
    // played one after another from finished(): each starts on the very moment the one before
    // ended, at any speed, however late finished() came. After stop(), or with nothing played
    // before, from now.
    void playOn(PlaySchedule schedule);
    // As play(), but from `fromMs` into the figure: the lamps drawn as they stand then, the
    // later steps due at their own moments. For a figure with no wait, as play().
    void playFrom(PlaySchedule schedule, std::int64_t fromMs);
    // Draws nothing more; the lamps stay as they are. Emits finished() if a figure was playing.
    void stop();
    // True from play() until finished(), paused or not.
    bool isPlaying() const;
    // Whether the last figure ended by itself, not by stop() or another play().
    bool endedByItself() const { return m_endedAt.has_value(); }

    // Plays the figure again and again until stop(), each round straight after the last.
    // An instant schedule or one that plays nothing does not loop: it ends as it would
    // otherwise, since rounds of no duration would only keep us busy redrawing one state.
    // Turned off mid-round, the figure ends with this round.
    void setLooping(bool looping);
    bool isLooping() const;
    // The speed of the preview's time; the figure's rest follows it from now on.
    void setSpeed(PlaySpeed speed);
    PlaySpeed speed() const;

    // Holds the lamps where they are; nothing is due until resume(). Not for an instant
    // schedule, which is over at once.
    void pause();
    // Goes on from the point where the figure stands, the rest shifted by the pause.
    void resume();
    bool isPaused() const;
    // While paused: draws the next step (none after the last, unless looping) or takes the last
    // one back, redrawing the lamps as they were at that point: before the first step, a lamp
    // shows what it showed before play(). The figure then stands at that step's moment. The
    // first step is never taken back.
    void stepForward();
    void stepBack();

    // The steps of one round, and the last drawn one counted from 1 within its round.
    std::int64_t roundStepCount() const;
    std::int64_t stepInRound() const;

    // The preview's clock, for what keeps time beside the picture (the tree): the real instant
    // at which the figure stands `figureMs` from its start, counting every round, on the first
    // whole millisecond of the figure at or after the last start, resume, step or change of
    // speed. While paused, the instant is that of the pause and the figure stands still there.
    struct ClockPoint {
        Clock::time_point at;
        std::int64_t figureMs = 0;
    };
    ClockPoint clockPoint() const;
    // Where the figure stands now, in ms from its start, counting every round; 0 when nothing
    // plays.
    std::int64_t positionMs() const;

signals:
    // A figure starts, before its first drawing.
    void started();
    // Once per playback: when the wait after the last step has passed, or on stop().
    void finished();
    // While playing, what a label of the playback shows may have changed: a step drawn or taken
    // back, a pause, a resume, the loop or the speed. The end is finished().
    void stateChanged();

private:
    // Nanoseconds of the figure or of the clock: a figure's 2^63 ms at a speed of 1/8 fit.
    using Nanos = __int128;

    void start(PlaySchedule schedule, std::optional<Clock::time_point> startsAt,
               std::int64_t fromMs = 0);
    void playNextStep();
    // Draws the next `count` steps; false when a draw stopped, replayed or deleted us.
    bool drawSteps(std::int64_t count);
    // Shows the lamp of one LED as it is at a point of the figure; false as drawSteps().
    bool showLamp(int led, std::optional<bool> lit);
    // Emits stateChanged(); false when a receiver stopped, replayed or deleted us.
    bool announce();
    bool loops() const;
    bool atRoundEnd() const;
    // Sleeps to a close deadline (in ms of the figure) and returns true; for a later one, arms
    // the timer to call us back shortly before it and returns false.
    bool waitUntil(std::int64_t dueMs);
    // Arms the timer to call us back shortly before dueMs, or at once when that is close.
    void armFor(std::int64_t dueMs);
    // The next step's moment, or the end of the round once its every step is drawn.
    std::int64_t nextDueMs() const;
    // The moment of the last step drawn.
    std::int64_t lastDrawnMs() const;

    // The figure's time at `at`.
    Nanos figureNanosAt(Clock::time_point at) const;
    // How long after the fixed point the figure reaches dueMs, on the real clock.
    Nanos realNanosTo(std::int64_t dueMs) const;
    // Never negative.
    Nanos nanosUntil(std::int64_t dueMs) const;
    // Moves the fixed point to now, keeping the figure's time (or setting it to `figureNanos`).
    void fixClock();
    void fixClock(Nanos figureNanos);

    LampSurface &m_surface;
    QTimer m_timer;
    PlaySchedule m_schedule;
    // Steps drawn since play(), counting every round: the figure stands after step m_drawn - 1.
    std::int64_t m_drawn = 0;
    // What the schedule's lamps showed before play(), to put back when stepping before them.
    std::array<std::optional<ColorValue>, LedCount> m_before;
    bool m_playing = false;
    bool m_paused = false;
    bool m_looping = false;
    PlaySpeed m_speed;
    // The preview's clock: at m_fixedAt the figure stood m_fixedFigureNanos from its start.
    Clock::time_point m_fixedAt;
    Nanos m_fixedFigureNanos = 0;
    // When the last figure ended by itself, on the real clock; reset by play() and stop().
    std::optional<Clock::time_point> m_endedAt;
    // Bumped by play() and stop(), so a loop interrupted by either from inside a draw quits.
    std::uint64_t m_run = 0;
};
