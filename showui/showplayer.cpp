/*
 * Chains single figures into a show: play copies the figures with their start times and durations,
 * startRow hands one to the FigurePlayer, and the player's finished signal leads through
 * figureEnded to the next. m_row tells whether a show plays. The player's own looping stays off
 * meanwhile and m_loopShow holds the user's choice, which is given back when the show ends.
 */
#include "showui/showplayer.h"

#include "display/figureplayer.h"
#include "show/show.h"

#include <QAction>

ShowPlayer::ShowPlayer(FigurePlayer &player, QAction *loop, QObject *parent)
    : QObject(parent)
    , m_player(player)
    , m_loop(loop)
{
    connect(&m_player, &FigurePlayer::finished, this, &ShowPlayer::figureEnded);
    // Another figure took the player (Test in the designer): the show is over.
    connect(&m_player, &FigurePlayer::started, this, [this] {
        // m_starting tells our own starts from those made elsewhere.
        if (!m_starting && isPlaying()) {
            m_row = -1;
            m_player.setLooping(m_loopShow);
            emit finished();
        }
    });
    // Loop, turned on or off while a show plays, is the show's; the figure plays once.
    if (m_loop) {
        connect(m_loop, &QAction::triggered, this, [this](bool checked) {
            if (!isPlaying())
                return;
            m_loopShow = checked;
            m_player.setLooping(false);
        });
    }
}

void ShowPlayer::play(const Show &show, std::int64_t fromMs)
{
    // Must come before isLooping is read below: stopping a running show restores the user's
    // setting, which would otherwise be read as off.
    stop();
    m_figures = show.states();
    m_starts.clear();
    m_durations.clear();
    for (int row = 0; row < show.size(); ++row) {
        m_starts.push_back(show.startMs(row));
        m_durations.push_back(show.durationMs(row));
    }
    const int row = show.rowAt(fromMs);
    if (row < 0)
        return;
    m_loopShow = m_player.isLooping();
    m_player.setLooping(false);
    // The start within the figure: with the row starting at 500, a `fromMs` of 620 enters it at
    // 120.
    startRow(row, fromMs - m_starts[std::size_t(row)], false);
}

void ShowPlayer::stop()
{
    if (!isPlaying())
        return;
    // Cleared before the player stops, so that figureEnded ignores a finished signal from that
    // stop and ours is emitted once.
    m_row = -1;
    m_player.stop();
    m_player.setLooping(m_loopShow);
    emit finished();
}

std::int64_t ShowPlayer::positionMs() const
{
    if (!isPlaying())
        return 0;
    const std::int64_t step = m_player.stepInRound();
    const std::int64_t inFigure = step > 0 ? m_playing.step(step - 1).atMs : 0;
    // The last step may lie before the point of entry: entered at 120 with that step at 100, a row
    // starting at 500 gives 620, not 600.
    return m_starts[std::size_t(m_row)] + std::max(inFigure, m_rowFromMs);
}

void ShowPlayer::startRow(int row, std::int64_t fromMs, bool playOn)
{
    m_row = row;
    m_rowFromMs = fromMs;
    m_playing = schedulePlayback(m_figures[std::size_t(row)]);
    emit rowStarted(row);
    m_starting = true;
    if (playOn)
        m_player.playOn(m_playing);
    else
        m_player.playFrom(m_playing, fromMs);
    m_starting = false;
}

void ShowPlayer::figureEnded()
{
    if (!isPlaying() || m_starting)
        return;
    if (!m_player.endedByItself()) {
        // Stopped (Escape): so is the show.
        m_row = -1;
        m_player.setLooping(m_loopShow);
        emit finished();
        return;
    }
    int next = nextRow(m_row);
    // Searching after -1 begins again at row 0 and may find the same row, as with durations 0,
    // 500, 0.
    if (next < 0 && m_loopShow)
        next = nextRow(-1);
    if (next < 0) {
        m_row = -1;
        m_player.setLooping(m_loopShow);
        emit finished();
        return;
    }
    startRow(next, 0, true);
}

int ShowPlayer::nextRow(int after) const
{
    for (int row = after + 1; row < int(m_figures.size()); ++row) {
        if (m_durations[std::size_t(row)] > 0)
            return row;
    }
    return -1;
}
