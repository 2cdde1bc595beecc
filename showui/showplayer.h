#pragma once

#include "model/figurestate.h"

#include "model/playschedule.h"

#include <QObject>

#include <cstdint>
#include <vector>

class FigurePlayer;
class QAction;
class Show;

// Plays a show on the picture through the window's player: its figures in order, each started
// on the very moment the one before ended (FigurePlayer::playOn), so that nothing drifts across
// a boundary, passing over the figures that take no time. Loop (the picture menu's) loops the
// whole show while one plays; pause, step and the preview's speed work on the figure playing.
class ShowPlayer : public QObject
{
    Q_OBJECT

public:
    ShowPlayer(FigurePlayer &player, QAction *loop, QObject *parent = nullptr);

    // Plays the show's figures from `fromMs` into it. Copies what it needs: later edits of the
    // show take effect at the next play.
    void play(const Show &show, std::int64_t fromMs = 0);
    void stop();
    bool isPlaying() const { return m_row >= 0; }
    // The row playing, -1 when none.
    int row() const { return m_row; }
    // How far into the show the play stands, by the figures' own clock at the preview's speed.
    std::int64_t positionMs() const;

signals:
    // A figure starts: its row and when it starts within the show.
    void rowStarted(int row);
    // The show ended or was stopped.
    void finished();

private:
    void startRow(int row, std::int64_t fromMs, bool playOn);
    void figureEnded();
    int nextRow(int after) const;

    FigurePlayer &m_player;
    QAction *m_loop;
    std::vector<FigureState> m_figures;
    std::vector<std::int64_t> m_starts;
    std::vector<std::int64_t> m_durations;
    int m_row = -1;
    bool m_loopShow = false;
    bool m_starting = false; // while we start a figure: the player's start is ours
    PlaySchedule m_playing; // the row's
    std::int64_t m_rowFromMs = 0;
};
