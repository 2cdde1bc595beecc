#include "display/lamplayer.h"

#include <QPaintEvent>
#include <QPainter>

LampLayer::LampLayer(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// Fills the pixels whose centres lie inside the ellipse inscribed in the rectangle. Drawn by
// hand because QPainter's aliased ellipse loses a row at the top of so small a disc.
static void fillDisc(QImage &image, const LampRect &rect, QRgb colour)
{
    const double rx = (rect.x2 - rect.x1) / 2.0;
    const double ry = (rect.y2 - rect.y1) / 2.0;
    const double cx = rect.x1 + rx;
    const double cy = rect.y1 + ry;
    const QRect inside = QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2 - 1, rect.y2 - 1))
                             .intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            if (dx * dx + dy * dy <= 1.0)
                line[x] = colour;
        }
    }
}

void LampLayer::DrawLamp(const LampRect &rect, ColorValue colour)
{
    if (m_lamps.isNull()) {
        m_lamps = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        m_lamps.fill(Qt::transparent);
    }
    fillDisc(m_lamps, rect, qRgb(redOf(colour), greenOf(colour), blueOf(colour)));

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
