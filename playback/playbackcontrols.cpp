#include "playback/playbackcontrols.h"

#include "controls/picturemenu.h"
#include "display/figureplayer.h"
#include "display/lamplayer.h"
#include "messages/guarded.h"
#include "playback/playbackinputguard.h"
#include "transport/transport.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <array>

namespace {

// Slow motion to follow a fast figure, a fast preview to see a long one.
constexpr std::array<PlaySpeed, 6> PreviewSpeeds { {
        { 1, 8 },
        { 1, 4 },
        { 1, 2 },
        { 1, 1 },
        { 2, 1 },
        { 4, 1 },
} };

const QChar PlaySign(0x25B6);
const QChar PauseSign(0x23F8);
const QChar LoopSign(0x27F3);

} // namespace

PlaybackControls::PlaybackControls(Transport &transport, FigurePlayer &player,
                                   PlaybackInputGuard &guard, LampLayer &layer, PictureMenu &menu,
                                   QWidget *window)
    : QObject(window)
    , m_transport(transport)
    , m_player(player)
    , m_layer(layer)
{
    setObjectName(QStringLiteral("playbackControls"));
    m_loop = menu.addAction(tr("Loop"), QKeySequence(Qt::CTRL | Qt::Key_L),
                            [this] { m_transport.setLooping(m_loop->isChecked()); });
    m_loop->setCheckable(true);
    m_loop->setChecked(m_transport.isLooping());
    addSpeedMenu(menu, window);

    guard.letThrough(Qt::Key_Space, [this] { runGuarded([this] { m_transport.togglePause(); }); });
    guard.letThrough(Qt::Key_Right, [this] { runGuarded([this] { m_transport.stepForward(); }); });
    guard.letThrough(Qt::Key_Left, [this] { runGuarded([this] { m_transport.stepBack(); }); });
    // Loop and the speed are the transport's, whoever set them.
    connect(&m_transport, &Transport::stateChanged, this, [this] {
        m_loop->setChecked(m_transport.isLooping());
        for (int i = 0; i < m_speeds.size(); ++i)
            m_speeds[i]->setChecked(PreviewSpeeds[std::size_t(i)] == m_transport.speed());
    });

    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &PlaybackControls::showLabel);
    connect(&m_player, &FigurePlayer::stateChanged, this, &PlaybackControls::showState);
    connect(&m_player, &FigurePlayer::finished, this, &PlaybackControls::showState);
}

void PlaybackControls::addSpeedMenu(PictureMenu &pictureMenu, QWidget *window)
{
    auto *menu = new QMenu(window);
    m_speedGroup = new QActionGroup(this);
    m_speedGroup->setExclusive(true);
    for (const PlaySpeed speed : PreviewSpeeds) {
        QAction *action = menu->addAction(speedText(speed));
        action->setCheckable(true);
        action->setChecked(speed == m_transport.speed());
        m_speedGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, speed] { runGuarded([this, speed] { m_transport.setSpeed(speed); }); });
        m_speeds << action;
    }
    // Only opens its submenu, so it has nothing to do itself.
    QAction *entry = pictureMenu.addAction(tr("Preview speed"), QKeySequence(), [] {});
    entry->setMenu(menu);
}

QString PlaybackControls::speedText(PlaySpeed speed)
{
    const QString times(QChar(0x00D7));
    if (speed.denominator == 1)
        return times + QString::number(speed.numerator);
    return times + QStringLiteral("%1/%2").arg(speed.numerator).arg(speed.denominator);
}

QString PlaybackControls::labelText() const
{
    if (!m_player.isPlaying())
        return {};
    QString text = QStringLiteral("%1 %2/%3")
                           .arg(m_player.isPaused() ? PauseSign : PlaySign)
                           .arg(m_player.stepInRound())
                           .arg(m_player.roundStepCount());
    if (m_transport.speed() != PlaySpeed {})
        text += QLatin1Char(' ') + speedText(m_transport.speed());
    if (m_transport.isLooping())
        text += QLatin1Char(' ') + LoopSign;
    return text;
}

// While a figure plays on by itself only the step number changes, and nobody reads it faster
// than every ProgressIntervalMs; at 1 ms steps, repainting the label at every step (its text,
// and the round trip to the X server that Qt makes before it paints over what it has just
// sent) took a good part of each step. Any other change shows at once.
void PlaybackControls::showState()
{
    const LabelMode mode = labelMode();
    const bool onlyProgress = mode.playing && !mode.paused && mode == m_shownMode;
    if (onlyProgress && !m_shownFor.hasExpired(ProgressIntervalMs)) {
        if (!m_progressTimer.isActive())
            m_progressTimer.start(int(ProgressIntervalMs - m_shownFor.elapsed()));
        return;
    }
    showLabel();
}

void PlaybackControls::showLabel()
{
    m_progressTimer.stop();
    m_layer.setPlaybackLabel(labelText());
    m_shownMode = labelMode();
    m_shownFor.start();
}

PlaybackControls::LabelMode PlaybackControls::labelMode() const
{
    return { m_player.isPlaying(), m_player.isPaused(), m_transport.speed(),
             m_transport.isLooping() };
}
