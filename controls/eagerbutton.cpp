#include "controls/eagerbutton.h"

#include <QMouseEvent>
#include <QPointer>

EagerButton::EagerButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_releaseReported)
            emit activated();
    });
}

void EagerButton::mouseReleaseEvent(QMouseEvent *event)
{
    // What QAbstractButton asks before it clicks: the left button, released over the button
    // while it shows pressed.
    const bool clicks = event->button() == Qt::LeftButton && isDown()
                        && hitButton(event->position().toPoint());
    if (clicks) {
        const QPointer<EagerButton> alive(this);
        emit activated();
        if (!alive)
            return;
    }
    m_releaseReported = clicks;
    QPushButton::mouseReleaseEvent(event);
    m_releaseReported = false;
}
