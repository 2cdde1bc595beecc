#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

// While installed, drops the user's mouse, wheel, key, shortcut and drag-and-drop input aimed at
// one window (the one `window` is in, panels beside it too), so that no control acts while a figure
// plays. Escape gets through, to stop playback, and so do the few keys given to letThrough(), which
// work the player; no control sees any of them.
class PlaybackInputGuard : public QObject
{
    Q_OBJECT

public:
    PlaybackInputGuard(QWidget *window, std::function<void()> onEscape, QObject *parent = nullptr);

    void install();
    void remove();

    // Calls `handler` on a press of `key` with no modifier (auto-repeats passed over) while
    // installed.
    void letThrough(Qt::Key key, std::function<void()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onEscape;
    QHash<int, std::function<void()>> m_keys;
    bool m_installed = false;
};
