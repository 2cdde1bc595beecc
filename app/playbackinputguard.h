#pragma once

#include <QObject>

#include <functional>

class QWidget;

// While installed, drops the user's mouse, wheel, key, shortcut and drag-and-drop input aimed at
// one window, so that no control acts while a figure plays. Escape alone gets through, to stop
// playback.
class PlaybackInputGuard : public QObject
{
    Q_OBJECT

public:
    PlaybackInputGuard(QWidget *window, std::function<void()> onEscape, QObject *parent = nullptr);

    void install();
    void remove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onEscape;
    bool m_installed = false;
};
