#pragma once

#include "display/playspeed.h"
#include "model/figurestate.h"
#include "model/playschedule.h"
#include "transport/transportcue.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class FigurePlayer;

// The one owner of what plays: the designer's figure alone, or a list of figures (a show) one
// after another; its position, its state (stopped, playing, paused), its speed and its loop.
// It plays on the picture through the picture's player, and everything else follows it: the
// show's list and timeline read its state and position, and what keeps its own time beside the
// picture (the tree) gets a cue each time what plays moves other than by its own clock — a
// start, a pause, a step, a seek, a change of speed or of loop, a stop.
//
// A list's figures play on the picture each on the very moment the one before ended
// (FigurePlayer::playOn), so a list's position is its start plus the time its clock ran: the
// cues need no correction at a figure's boundary. Pause and the steps act on the figure
// playing.
class Transport : public QObject
{
    Q_OBJECT

public:
    enum class State { Stopped, Playing, Paused };

    explicit Transport(FigurePlayer &picture, QObject *parent = nullptr);
    ~Transport() override;

    // Plays the figure alone from its start; one without a wait shows its end at once. Loop
    // plays it again and again.
    void playFigure(const FigureState &figure);
    // Plays the figures one after another from `fromMs` into the list, passing over those that
    // take no time; Loop plays the whole list again and again. Later edits of the list take
    // effect at the next play.
    void playList(std::vector<FigureState> figures, std::int64_t fromMs = 0);
    // Moves the list that plays, or is paused, to `ms` into it: playing, it plays on from
    // there; paused, it shows that moment and stays paused.
    void seek(std::int64_t ms);
    void stop();
    void pause();
    void resume();
    void togglePause();
    // While paused: the next step of the figure, or back to the one before.
    void stepForward();
    void stepBack();

    void setSpeed(PlaySpeed speed);
    PlaySpeed speed() const { return m_speed; }
    void setLooping(bool looping);
    bool isLooping() const { return m_looping; }

    State state() const;
    bool isPlaying() const { return state() != State::Stopped; }
    // Whether what plays (or played last) is a list rather than one figure.
    bool playsList() const { return m_list; }
    // The list's row playing, -1 when none.
    int row() const { return m_row; }
    // How far into the list (or into the figure's round) the play stands; 0 when stopped.
    std::int64_t positionMs() const;
    // The list's length, or the figure's.
    std::int64_t durationMs() const;
    // What a follower must do now to show what the picture shows.
    TransportCue cue() const;

signals:
    // The state, the row, the speed or the loop changed.
    void stateChanged();
    // What plays moved other than by its own clock; `cue` says what to do now.
    void cued(const TransportCue &cue);

private:
    void startRow(int row, std::int64_t fromMs, bool playOn);
    void pictureEnded();
    void pictureTaken();
    int nextRow(int after) const;
    // The row at `ms` into the list, -1 at its end or when nothing in it takes time.
    int rowAt(std::int64_t ms) const;
    void ended();
    void announce();

    FigurePlayer &m_picture;
    std::shared_ptr<const std::vector<FigureState>> m_figures;
    // Each figure's start in the list, and its time there (0 for those that take no time).
    std::vector<std::int64_t> m_starts;
    std::vector<std::int64_t> m_durations;
    PlaySchedule m_figureSchedule; // the figure playing alone
    bool m_list = false;
    int m_row = -1;
    bool m_playing = false;
    bool m_looping = false;
    PlaySpeed m_speed;
    bool m_starting = false; // while we start the picture: its start is ours
};
