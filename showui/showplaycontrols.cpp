/*
 * Connects the panel's play actions and the timeline to the window's shared transport, and shows
 * the transport's state in the panel. Commands go one way, through togglePlay, playFrom and stop;
 * the display changes only when the transport's stateChanged reaches followTransport, or when the
 * timer asks for the position. Since the transport can also play the designer's figure, showPlays
 * decides whether a command or a readout concerns the show.
 */
#include "showui/showplaycontrols.h"

#include "messages/guarded.h"
#include "show/show.h"
#include "showdocument/showdocument.h"
#include "showdocument/showmodel.h"
#include "showui/panelactions.h"
#include "showui/showtimeline.h"
#include "showui/showtotals.h"
#include "transport/transport.h"

#include <QMenu>
#include <QTableView>

namespace {

// The position's readout and the timeline's line follow the play this often.
constexpr int PositionIntervalMs = 40;

} // namespace

ShowPlayControls::ShowPlayControls(ShowDocument &show, Transport &transport, QAction *loop,
                                   QTableView &list, ShowTimeline &timeline, ShowTotals &totals,
                                   QWidget &panel, QMenu &menu)
    : QObject(&panel)
    , m_show(show)
    , m_transport(transport)
    , m_list(list)
    , m_timeline(timeline)
    , m_totals(totals)
{
    const auto add = [&](const QString &text, const QKeySequence &key, auto handler) {
        // Returns the action, because followTransport later renames or disables some of them.
        return addPanelAction(&panel, &menu, text, key, handler);
    };
    m_playAction = add(tr("&Play show"), QKeySequence(Qt::Key_F5), [this] { togglePlay(); });
    add(tr("&Stop"), QKeySequence(Qt::Key_Escape), [this] { stop(); });
    // As in the designer: only while a show plays, so that the list keeps its keys otherwise.
    m_pauseAction
            = add(tr("P&ause"), QKeySequence(Qt::Key_Space), [this] { m_transport.togglePause(); });
    m_stepActions = {
        add(tr("Step &forward"), QKeySequence(Qt::Key_Right),
            [this] { m_transport.stepForward(); }),
        add(tr("Step &back"), QKeySequence(Qt::Key_Left), [this] { m_transport.stepBack(); }),
    };
    if (loop) {
        menu.addAction(loop);
        panel.addAction(loop); // its key works in the panel as in the designer
    }

    connect(&m_timeline, &ShowTimeline::seekRequested, this,
            [this](std::int64_t ms) { runGuarded([&] { playFrom(ms); }); });
    connect(&m_transport, &Transport::stateChanged, this, &ShowPlayControls::followTransport);
    m_positionTimer.setInterval(PositionIntervalMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &ShowPlayControls::showPosition);
    // Sets the actions and readouts to the transport's present state, without waiting for its
    // first signal.
    followTransport();
}

bool ShowPlayControls::showPlays() const
{
    // False while the designer's own figure plays, so stop() here leaves that one running.
    return m_transport.isPlaying() && m_transport.playsList();
}

// The list, the timeline, the totals and the actions show what the transport does.
void ShowPlayControls::followTransport()
{
    const bool plays = showPlays();
    const int row = plays ? m_transport.row() : -1;
    // The state can change without a new row, as on a pause. Scrolling only when the row differs
    // keeps the list where the user has scrolled it.
    if (row != m_markedRow) {
        m_markedRow = row;
        m_show.model().setPlayingRow(row);
        if (row >= 0)
            m_list.scrollTo(m_show.model().index(row, 0));
    }
    m_pauseAction->setEnabled(plays);
    for (QAction *step : m_stepActions)
        step->setEnabled(plays && m_transport.state() == Transport::State::Paused);
    m_playAction->setText(plays ? tr("&Stop show") : tr("&Play show"));
    // Starting a running timer would begin its interval again, and frequent state changes could
    // then hold back the readout.
    if (plays && !m_positionTimer.isActive())
        m_positionTimer.start();
    else if (!plays)
        m_positionTimer.stop();
    // Needed after a stop too: the timer is silent by then, and this call clears the position.
    showPosition();
}

// A moment of the show: the show plays from there, or moves there while paused.
void ShowPlayControls::playFrom(std::int64_t ms)
{
    const Show &show = m_show.show();
    if (show.totalMs() <= 0)
        return;
    // A show already playing is moved within the list the transport was given; the show's present
    // figures are handed over only when a play starts.
    if (showPlays())
        m_transport.seek(ms);
    else
        m_transport.playList(show.states(), ms);
}

void ShowPlayControls::togglePlay()
{
    if (showPlays()) {
        stop();
        return;
    }
    std::vector<int> rows;
    for (const QModelIndex &index : m_list.selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Exactly one selected row sets the starting moment; with none or several the show plays from
    // 0.
    playFrom(rows.size() == 1 ? m_show.show().startMs(rows.front()) : 0);
}

void ShowPlayControls::stop()
{
    if (showPlays())
        m_transport.stop();
}

void ShowPlayControls::showPosition()
{
    // -1 stands for no position, since 0 is a real one, the show's start.
    const std::int64_t position = showPlays() ? m_transport.positionMs() : -1;
    m_timeline.setPosition(position);
    m_totals.showPosition(position);
}
