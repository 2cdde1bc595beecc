#pragma once

#include <QPushButton>

// A push button that reports a click of the mouse before it repaints itself.
//
// Qt repaints a released button, and sends it to the screen, before it reports the click, so a
// handler that shows something at once (Test's first lamp) would wait for that repaint, about a
// millisecond. This button reports the mouse's click first, as `activated`; a click from the
// keyboard or from code (click(), a shortcut) is reported as `activated` when `clicked` comes.
class EagerButton : public QPushButton
{
    Q_OBJECT

public:
    explicit EagerButton(const QString &caption, QWidget *parent = nullptr);

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_releaseReported = false;
};
