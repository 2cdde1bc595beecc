#include "display/lamplayer.h"

#include "display/lampdisc.h"

#include <QPaintEvent>
#include <QPainter>

LampLayer::LampLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void LampLayer::DrawLamp(const LampRect &rect, ColorValue colour)
{
    if (m_lamps.isNull()) {
        m_lamps = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_lamps.fill(Qt::transparent);
    }
    paintLampDisc(m_lamps, rect, colour);

    // repaint(), not update(): during playback the lamp must reach the screen before we return.
    repaint(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2 - 1, rect.y2 - 1)));
}

void LampLayer::clearLamps()
{
    if (m_lamps.isNull())
        return;
    m_lamps = QImage();
    update();
}

void LampLayer::keepOnly(const QRect &visible)
{
    if (m_lamps.isNull() || visible.contains(m_lamps.rect()))
        return;
    const QRegion lost = QRegion(m_lamps.rect()).subtracted(visible);
    QPainter painter(&m_lamps);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect &r : lost)
        painter.fillRect(r, Qt::transparent);
}

QColor LampLayer::lampColourAt(QPoint point) const
{
    if (m_lamps.isNull() || !m_lamps.rect().contains(point))
        return Qt::transparent;
    return m_lamps.pixelColor(point);
}

void LampLayer::paintEvent(QPaintEvent *event)
{
    if (m_lamps.isNull())
        return;
    QPainter painter(this);
    const QRect r = event->rect();
    painter.drawImage(r, m_lamps, r);
}
