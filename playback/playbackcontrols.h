#pragma once

#include "display/playspeed.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class FigurePlayer;
class LampLayer;
class PlaybackInputGuard;
class QAction;
class QActionGroup;
class PictureMenu;
class QWidget;
class Transport;

// How the user works the player without a control of its own, since the window's layout is
// fixed: Loop (Ctrl+L) and the preview's speed in the picture's context menu, set before Test;
// Space to pause and resume, Right and Left to step while paused, the only keys besides Escape
// that get through while a figure plays; and a label on the picture, such as "▶ 3/24 ×1/4 ⟳"
// or "⏸ 3/24", that shows what is happening and is gone when nothing plays.
class PlaybackControls : public QObject
{
    Q_OBJECT

public:
    // Adds Loop and Preview speed to the picture's menu, which work the transport, as the keys
    // do; the label follows the picture's player. `window` owns the speed submenu.
    PlaybackControls(Transport &transport, FigurePlayer &player, PlaybackInputGuard &guard,
                     LampLayer &layer, PictureMenu &menu, QWidget *window);

    QAction *loopAction() const { return m_loop; }
    // ×1/8 .. ×4, slowest first; one is checked.
    const QList<QAction *> &speedActions() const { return m_speeds; }

    // What the label shows now: empty when nothing plays.
    QString labelText() const;
    // "×1/4", "×2".
    static QString speedText(PlaySpeed speed);
    // While a figure plays on by itself, the label's step number follows it this often at most.
    static constexpr int ProgressIntervalMs = 40;

private:
    void addSpeedMenu(PictureMenu &pictureMenu, QWidget *window);
    void showState();
    void showLabel();

    // What the label says besides the step number.
    struct LabelMode {
        bool playing = false;
        bool paused = false;
        PlaySpeed speed;
        bool looping = false;

        friend bool operator==(const LabelMode &, const LabelMode &) = default;
    };
    LabelMode labelMode() const;

    Transport &m_transport;
    FigurePlayer &m_player;
    LampLayer &m_layer;
    LabelMode m_shownMode;
    QElapsedTimer m_shownFor;
    QTimer m_progressTimer;
    QAction *m_loop = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QList<QAction *> m_speeds;
};
