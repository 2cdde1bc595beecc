#include "controls/picturebox.h"

#include "controls/pictureboxaccessible.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    PictureBoxAccessible::install();
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void PictureBox::lineTo(QPoint end)
{
    // The painter scales to the picture's own pixels.
    QPainter painter(&m_picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(m_penPosition, end);
    painter.end();
    m_penPosition = end;
    update();
}

void PictureBox::setShortcut(const QKeySequence &key)
{
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcut = key;
    m_shortcutId = key.isEmpty() ? 0 : grabShortcut(key, Qt::WindowShortcut);
}

bool PictureBox::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (shortcut->shortcutId() == m_shortcutId && !shortcut->isAmbiguous()) {
            emit clicked();
            return true;
        }
    }
    return QWidget::event(event);
}

// Drawn whole at its own density, so a picture for a 2x screen lands pixel for pixel; the
// painter keeps to the region being painted.
void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

// A click is a left press and release over the picture.
void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}
