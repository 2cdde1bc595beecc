/*
 * Watches drag and drop events on the area and on controls that accept drops, and hands a taken
 * drop to the receiver.
 */
#include "files/figuredropfilter.h"

#include <QDropEvent>
#include <QWidget>

FigureDropFilter::FigureDropFilter(QWidget *area, Receiver receiver, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_receiver(std::move(receiver))
{
    m_area->setAcceptDrops(true);
    m_area->installEventFilter(this);
    // Runs once, so the controls must already exist and accept drops by now.
    for (QWidget *control : m_area->findChildren<QWidget *>()) {
        if (control->acceptDrops())
            control->installEventFilter(this);
    }
}

bool FigureDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;

    // Drag enter and move events derive from QDropEvent, so one cast serves all three types.
    auto *drop = static_cast<QDropEvent *>(event);
    const FigureOffer offer = FigureOffer::of(drop->mimeData());
    const bool taken = watched == m_area ? !offer.urls.isEmpty() || !offer.text.isEmpty()
                                         : offer.looksLikeFigure();
    // Returning false lets the control handle the event itself, as with plain text over a field.
    if (!taken)
        return false;
    // Copy, so that the source does not remove what was dragged, as it might after a move.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        m_receiver(offer);
    return true;
}
