#include "display/lamplayer.h"

#include "display/lampdisc.h"

#include <QPainter>

#include <cmath>

LampLayer::LampLayer(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The lamps are held in device pixels, so at any scale a disc is drawn round and sharp on the
// screen's own grid, and on the same spot of the tree.
void LampLayer::DrawLamp(const LampRect &rect, ColorValue colour)
{
    if (m_lamps.isNull()) {
        const qreal ratio = devicePixelRatioF();
        m_lamps = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_lamps.setDevicePixelRatio(ratio);
        m_lamps.fill(Qt::transparent);
    }
    paintLampDisc(m_lamps, rect, colour, m_lamps.devicePixelRatio());

    // repaint(), not update(): during playback the lamp must reach the screen before we return.
    // The right and bottom edges are included: at a fractional scale the disc's last device
    // pixels reach into them.
    repaint(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2)));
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
    if (m_lamps.isNull() || visible.contains(rect()))
        return;
    const QRegion lost = QRegion(rect()).subtracted(visible);
    QPainter painter(&m_lamps); // in layout pixels, scaled to the device pixels held
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const QRect &r : lost)
        painter.fillRect(r, Qt::transparent);
}

void LampLayer::setLampImage(const QImage &lamps)
{
    m_lamps = lamps;
    update();
}

QColor LampLayer::lampColourAt(QPoint point) const
{
    if (m_lamps.isNull() || !rect().contains(point))
        return Qt::transparent;
    // The device pixel under the middle of the layout pixel.
    const qreal ratio = m_lamps.devicePixelRatio();
    const QPoint device(int(std::floor((point.x() + 0.5) * ratio)),
                        int(std::floor((point.y() + 0.5) * ratio)));
    return m_lamps.pixelColor(device);
}

void LampLayer::paintEvent(QPaintEvent *)
{
    if (m_lamps.isNull())
        return;
    // Whole, at its own density; the painter keeps to the region being painted.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_lamps);
}
