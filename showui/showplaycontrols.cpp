#include "showui/showplaycontrols.h"

#include "display/figureplayer.h"
#include "messages/guarded.h"
#include "showdocument/showdocument.h"
#include "showdocument/showmodel.h"
#include "showui/panelactions.h"
#include "showui/showplayer.h"
#include "showui/showtimeline.h"
#include "showui/showtotals.h"
#include "treeui/treeconnection.h"

#include <QMenu>
#include <QTableView>

namespace {

// The position's readout and the timeline's line follow the play this often.
constexpr int PositionIntervalMs = 40;

} // namespace

ShowPlayControls::ShowPlayControls(ShowDocument &show, FigurePlayer &player, QAction *loop,
                                   TreeConnection *tree, QTableView &list, ShowTimeline &timeline,
                                   ShowTotals &totals, QWidget &panel, QMenu &menu)
    : QObject(&panel)
    , m_show(show)
    , m_figurePlayer(player)
    , m_tree(tree)
    , m_list(list)
    , m_timeline(timeline)
    , m_totals(totals)
    , m_player(new ShowPlayer(player, loop, this))
{
    const auto add = [&](const QString &text, const QKeySequence &key, auto handler) {
        return addPanelAction(&panel, &menu, text, key, handler);
    };
    m_playAction = add(tr("&Play show"), QKeySequence(Qt::Key_F5), [this] { togglePlay(); });
    add(tr("&Stop"), QKeySequence(Qt::Key_Escape), [this] { stop(); });
    // As in the designer: only while a show plays, so that the list keeps its keys otherwise.
    m_pauseAction = add(tr("P&ause"), QKeySequence(Qt::Key_Space), [this] {
        if (m_figurePlayer.isPaused())
            m_figurePlayer.resume();
        else
            m_figurePlayer.pause();
        showPlayState();
    });
    m_stepActions = {
        add(tr("Step &forward"), QKeySequence(Qt::Key_Right),
            [this] { m_figurePlayer.stepForward(); }),
        add(tr("Step &back"), QKeySequence(Qt::Key_Left), [this] { m_figurePlayer.stepBack(); }),
    };
    if (loop) {
        menu.addAction(loop);
        panel.addAction(loop); // its key works in the panel as in the designer
    }

    connect(&m_timeline, &ShowTimeline::seekRequested, this,
            [this](std::int64_t ms) { runGuarded([&] { playFrom(ms); }); });
    connect(m_player, &ShowPlayer::rowStarted, this, [this](int row) {
        m_show.model().setPlayingRow(row);
        m_list.scrollTo(m_show.model().index(row, 0));
        showPosition();
        showPlayState();
    });
    connect(m_player, &ShowPlayer::finished, this, [this] {
        m_positionTimer.stop();
        m_show.model().setPlayingRow(-1);
        showPosition();
        showPlayState();
        m_playAction->setText(tr("&Play show"));
    });
    m_positionTimer.setInterval(PositionIntervalMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &ShowPlayControls::showPosition);
    showPlayState();
}

void ShowPlayControls::showPlayState()
{
    m_pauseAction->setEnabled(m_player->isPlaying());
    for (QAction *step : m_stepActions)
        step->setEnabled(m_player->isPlaying() && m_figurePlayer.isPaused());
}

void ShowPlayControls::playFrom(std::int64_t ms)
{
    const Show &show = m_show.show();
    if (show.totalMs() <= 0)
        return;
    m_player->play(show, ms);
    if (!m_player->isPlaying())
        return;
    // The tree plays along from a figure's start: it has no way to start inside one.
    const int row = show.rowAt(ms);
    if (m_tree && show.startMs(row) == ms) {
        const std::vector<FigureState> all = show.states();
        m_tree->playLive(std::vector(all.begin() + row, all.end()));
    }
    m_playAction->setText(tr("&Stop show"));
    m_positionTimer.start();
}

void ShowPlayControls::togglePlay()
{
    if (m_player->isPlaying()) {
        stop();
        return;
    }
    std::vector<int> rows;
    for (const QModelIndex &index : m_list.selectionModel()->selectedRows())
        rows.push_back(index.row());
    playFrom(rows.size() == 1 ? m_show.show().startMs(rows.front()) : 0);
}

void ShowPlayControls::stop()
{
    m_player->stop();
    if (m_tree)
        m_tree->stopLive();
}

void ShowPlayControls::showPosition()
{
    const std::int64_t position = m_player->isPlaying() ? m_player->positionMs() : -1;
    m_timeline.setPosition(position);
    m_totals.showPosition(position);
}
