/*
 * Shows an image at its own size, lets lines be drawn into it and reports left clicks. Drawing
 * changes m_picture itself, and paintEvent() only copies from it, so lines survive a repaint.
 */
#include "app/picturebox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so paintEvent() has to cover the whole exposed
    // area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    resize(m_picture.size());
    update();
}

void PictureBox::lineTo(QPoint end)
{
    QPainter painter(&m_picture);
    painter.setPen(QPen(Qt::black, 1));
    // Each line starts where the last one ended.
    painter.drawLine(m_penPosition, end);
    painter.end();
    m_penPosition = end;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r, m_picture, r);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, so that left release is
    // no click.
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
