#pragma once

#include <QObject>

#include <functional>

class QWidget;

// While it lives, keeps the user's mouse, wheel, key, shortcut, drag-and-drop and close input
// away from one window (the one `window` is in), as a window-modal dialog does once it shows: a
// long job's progress dialog only shows after a while, and the job's data must not change under it
// before. Escape aimed at the window is handed to `onEscape` instead. Other windows, such as the
// progress dialog itself, are left alone.
class WindowInputBlock : public QObject
{
    Q_OBJECT

public:
    WindowInputBlock(QWidget *window, std::function<void()> onEscape);
    ~WindowInputBlock() override;

    bool quitAsked() const { return m_quitAsked; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onEscape;
    bool m_quitAsked = false;
};
