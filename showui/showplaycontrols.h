#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class FigurePlayer;
class QAction;
class QMenu;
class QTableView;
class QWidget;
class ShowDocument;
class ShowPlayer;
class ShowTimeline;
class ShowTotals;
class TreeConnection;

// The show's play, from the panel's Play menu and keys: F5 plays the show on the picture from
// the selected figure (and stops it), Escape stops it, a click or a drag on the timeline plays
// from that moment; while it plays, Space pauses and resumes, and while paused Right and Left
// step the figure playing. The playing figure is marked in the list, the timeline and the
// totals follow the play, and the tree, when connected, plays along from a figure's start.
class ShowPlayControls : public QObject
{
    Q_OBJECT

public:
    // `loop` is the picture menu's Loop, shown in the Play menu too; `tree` may be null.
    ShowPlayControls(ShowDocument &show, FigurePlayer &player, QAction *loop, TreeConnection *tree,
                     QTableView &list, ShowTimeline &timeline, ShowTotals &totals, QWidget &panel,
                     QMenu &menu);

    ShowPlayer &player() const { return *m_player; }
    // Plays from the first selected figure, or from the start; stops a show playing.
    void togglePlay();
    void playFrom(std::int64_t ms);
    // Stops the show and the tree's live play.
    void stop();

private:
    void showPosition();
    // Pause and the steps act only while a show plays.
    void showPlayState();

    ShowDocument &m_show;
    FigurePlayer &m_figurePlayer;
    TreeConnection *m_tree;
    QTableView &m_list;
    ShowTimeline &m_timeline;
    ShowTotals &m_totals;
    ShowPlayer *m_player;
    QAction *m_playAction = nullptr;
    QAction *m_pauseAction = nullptr;
    std::array<QAction *, 2> m_stepActions {};
    QTimer m_positionTimer;
};
