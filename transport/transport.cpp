/*
 * Turns requests to play, move or stop into calls on one picture player, and reports the outcome
 * through stateChanged and cued. A lone figure and a list fill the same tables of starts and
 * durations, from which position, length and cues are worked out. The player's started and
 * finished signals come back into two slots, which move a list to its next row or end the play.
 * m_starting and m_playing let those slots ignore signals that our own starts and stops raise, so
 * both flags must be set before the player is called.
 */
#include "transport/transport.h"

#include "display/figureplayer.h"

#include <algorithm>

Transport::Transport(FigurePlayer &picture, QObject *parent)
    : QObject(parent)
    , m_picture(picture)
    , m_looping(picture.isLooping())
    , m_speed(picture.speed())
{
    connect(&m_picture, &FigurePlayer::finished, this, &Transport::pictureEnded);
    connect(&m_picture, &FigurePlayer::started, this, &Transport::pictureTaken);
}

Transport::~Transport() = default;

void Transport::playFigure(const FigureState &figure)
{
    m_list = false;
    m_figures = std::make_shared<const std::vector<FigureState>>(1, figure);
    m_figureSchedule = schedulePlayback(figure);
    // Laid out like a list of one row, so durationMs() can read the last entry in both cases.
    m_starts = { 0, m_figureSchedule.listDurationMs() };
    m_durations = { m_figureSchedule.listDurationMs() };
    m_row = -1;
    m_playing = true;
    m_picture.setLooping(m_looping);
    m_picture.setSpeed(m_speed);
    m_starting = true;
    m_picture.play(m_figureSchedule);
    m_starting = false;
    if (!m_picture.isPlaying()) // stopped from inside its first drawing
        return;
    announce();
    emit cued(cue());
}

// Works out a running total of starts with one entry more than there are rows: durations 500, 0
// and 300 give starts 0, 500, 500 and 800, the last being the list's length. Taking the figures by
// value lets seek() pass *m_figures, which is replaced here.
void Transport::playList(std::vector<FigureState> figures, std::int64_t fromMs)
{
    m_list = true;
    m_starts.assign(1, 0);
    m_durations.clear();
    for (const FigureState &figure : figures) {
        m_durations.push_back(schedulePlayback(figure).listDurationMs());
        m_starts.push_back(saturatingAddMs(m_starts.back(), m_durations.back()));
    }
    m_figures = std::make_shared<const std::vector<FigureState>>(std::move(figures));
    const int row = rowAt(fromMs);
    if (row < 0) {
        stop();
        return;
    }
    m_playing = true;
    // The player's own loop would repeat a single figure and never hand over to the next row;
    // pictureEnded() does the looping for a list.
    m_picture.setLooping(false);
    m_picture.setSpeed(m_speed);
    startRow(row, fromMs - m_starts[std::size_t(row)], false);
    // startRow() draws and announces, and a listener may have stopped the play from there.
    if (!m_playing)
        return;
    announce();
    emit cued(cue());
}

// A stopped list starts playing from `ms`, while a stopped lone figure stays stopped. At or past a
// list's end the play stops, even with the loop on.
void Transport::seek(std::int64_t ms)
{
    if (!m_figures)
        return;
    if (!m_playing) {
        if (m_list)
            playList(*m_figures, ms);
        return;
    }
    // Read before the restart below, which sets the picture going; the pause is then put back.
    const bool paused = m_picture.isPaused();
    if (m_list) {
        const int row = rowAt(ms);
        if (row < 0) {
            stop();
            return;
        }
        startRow(row, ms - m_starts[std::size_t(row)], false);
    } else {
        m_starting = true;
        m_picture.playFrom(m_figureSchedule, ms);
        m_starting = false;
    }
    if (!m_playing)
        return;
    if (paused)
        m_picture.pause();
    announce();
    emit cued(cue());
}

void Transport::stop()
{
    if (!m_playing)
        return;
    // Cleared before the player stops, so that pictureEnded() returns early and the end is
    // announced once, here.
    m_playing = false;
    m_row = -1;
    m_picture.stop();
    announce();
    emit cued(cue());
}

void Transport::pause()
{
    if (state() != State::Playing)
        return;
    m_picture.pause();
    if (!m_picture.isPaused()) // a figure without a wait is over at once
        return;
    announce();
    emit cued(cue());
}

void Transport::resume()
{
    if (state() != State::Paused)
        return;
    m_picture.resume();
    announce();
    emit cued(cue());
}

void Transport::togglePause()
{
    if (state() == State::Paused)
        resume();
    else
        pause();
}

void Transport::stepForward()
{
    if (state() != State::Paused)
        return;
    m_picture.stepForward();
    announce();
    emit cued(cue());
}

void Transport::stepBack()
{
    if (state() != State::Paused)
        return;
    m_picture.stepBack();
    announce();
    emit cued(cue());
}

void Transport::setSpeed(PlaySpeed speed)
{
    if (speed == m_speed)
        return;
    m_speed = speed;
    m_picture.setSpeed(speed);
    announce();
    // While paused the position holds whatever the speed, so no cue goes out; the one from
    // resume() carries the new speed.
    if (state() == State::Playing)
        emit cued(cue());
}

void Transport::setLooping(bool looping)
{
    if (looping == m_looping)
        return;
    m_looping = looping;
    // A list's loop is ours: its figures each play once on the picture.
    if (!(m_playing && m_list))
        m_picture.setLooping(looping);
    announce();
    if (m_playing)
        emit cued(cue());
}

Transport::State Transport::state() const
{
    if (!m_playing)
        return State::Stopped;
    return m_picture.isPaused() ? State::Paused : State::Playing;
}

std::int64_t Transport::positionMs() const
{
    if (!m_playing)
        return 0;
    const std::int64_t inFigure = m_picture.positionMs();
    if (m_list) {
        const auto row = std::size_t(m_row);
        return saturatingAddMs(m_starts[row], std::min(inFigure, m_durations[row]));
    }
    const std::int64_t round = m_durations.front();
    if (round <= 0)
        return 0;
    // With a round of 800 ms, a clock at 2000 stands at 400 when looping and at 800 when not.
    return m_looping ? inFigure % round : std::min(inFigure, round);
}

std::int64_t Transport::durationMs() const
{
    return m_starts.empty() ? 0 : m_starts.back();
}

TransportCue Transport::cue() const
{
    TransportCue cue;
    cue.figures = m_figures;
    cue.speed = m_speed;
    cue.loop = m_looping;
    if (!m_playing) {
        cue.kind = TransportCue::Kind::Stop;
        return cue;
    }
    // The position and its instant come from one clock point, so a follower can work out the
    // present position however late the cue reaches it.
    const FigurePlayer::ClockPoint point = m_picture.clockPoint();
    cue.kind = m_picture.isPaused() ? TransportCue::Kind::Hold : TransportCue::Kind::Play;
    cue.startsAt = point.at;
    if (m_list) {
        cue.fromMs = saturatingAddMs(m_starts[std::size_t(m_row)], point.figureMs);
    } else {
        const std::int64_t round = m_durations.front();
        cue.fromMs = m_looping && round > 0 ? point.figureMs % round : point.figureMs;
    }
    return cue;
}

// Sends no cue itself: playList() and seek() do so afterwards, and a row reached by itself needs
// none. `fromMs` counts only without `playOn`.
void Transport::startRow(int row, std::int64_t fromMs, bool playOn)
{
    // Set before the player starts, so that whatever asks for the position during the first
    // drawing gets the new row's.
    m_row = row;
    const PlaySchedule schedule = schedulePlayback((*m_figures)[std::size_t(row)]);
    m_starting = true;
    if (playOn)
        m_picture.playOn(schedule);
    else
        m_picture.playFrom(schedule, fromMs);
    m_starting = false;
    if (m_playing)
        announce();
}

// The picture's figure ended: by itself, on to the list's next one; or stopped.
void Transport::pictureEnded()
{
    if (m_starting || !m_playing)
        return;
    if (!m_list || !m_picture.endedByItself()) {
        ended();
        return;
    }
    int next = nextRow(m_row);
    // Searching after -1 begins at row 0, so a list with a single row that takes time follows
    // itself.
    if (next < 0 && m_looping)
        next = nextRow(-1);
    if (next < 0) {
        ended();
        return;
    }
    startRow(next, 0, true);
}

// Something else played on the picture: what we played is over there, and so is it beside it.
void Transport::pictureTaken()
{
    if (m_starting || !m_playing)
        return;
    ended();
    // m_playing is already false, so this is a Stop cue; followers could not foresee this end.
    emit cued(cue());
}

int Transport::nextRow(int after) const
{
    for (auto row = std::size_t(after + 1); row < m_durations.size(); ++row) {
        if (m_durations[row] > 0)
            return int(row);
    }
    return -1;
}

// With starts 0, 500, 500 and 800, 500 ms falls in row 2: row 0 ends there and row 1 takes no
// time. 800 gives -1.
int Transport::rowAt(std::int64_t ms) const
{
    ms = std::max<std::int64_t>(ms, 0);
    for (std::size_t row = 0; row < m_durations.size(); ++row) {
        if (m_durations[row] > 0 && ms < m_starts[row + 1])
            return int(row);
    }
    return -1;
}

// What played came to its end (or was stopped beside us): followers that keep their own time
// reach the same end by themselves.
void Transport::ended()
{
    m_playing = false;
    m_row = -1;
    // A list turned the player's loop off; this gives it back the chosen setting.
    m_picture.setLooping(m_looping);
    announce();
}

void Transport::announce()
{
    emit stateChanged();
}
