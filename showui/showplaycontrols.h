#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

class QAction;
class QMenu;
class QTableView;
class QWidget;
class ShowDocument;
class ShowTimeline;
class ShowTotals;
class Transport;

// The show's play, from the panel's Play menu and keys, through the window's one transport:
// F5 plays the show from the selected figure (and stops it), Escape stops it, a click or a drag
// on the timeline plays from that moment, or moves there while paused; while it plays, Space
// pauses and resumes, and while paused Right and Left step the figure playing. The playing
// figure is marked in the list, and the timeline and the totals follow the transport's
// position. The picture and the tree follow the transport themselves.
class ShowPlayControls : public QObject
{
    Q_OBJECT

public:
    // `loop` is the picture menu's Loop, shown in the Play menu too.
    ShowPlayControls(ShowDocument &show, Transport &transport, QAction *loop, QTableView &list,
                     ShowTimeline &timeline, ShowTotals &totals, QWidget &panel, QMenu &menu);

    // Plays from the first selected figure, or from the start; stops a show playing.
    void togglePlay();
    void playFrom(std::int64_t ms);
    void stop();
    // Whether the transport plays (or holds) the show rather than the designer's figure.
    bool showPlays() const;

private:
    void followTransport();
    void showPosition();

    ShowDocument &m_show;
    Transport &m_transport;
    QTableView &m_list;
    ShowTimeline &m_timeline;
    ShowTotals &m_totals;
    QAction *m_playAction = nullptr;
    QAction *m_pauseAction = nullptr;
    std::array<QAction *, 2> m_stepActions {};
    QTimer m_positionTimer;
    int m_markedRow = -1;
};
