#include "display/lamplayer.h"

#include "display/lampdisc.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    holdPixels();
    paintLampDisc(m_lamps, rect, colour, m_lamps.devicePixelRatio());

    // repaint(), not update(): during playback the lamp must reach the screen before we return.
    // The right and bottom edges are included: at a fractional scale the disc's last device
    // pixels reach into them.
    repaint(QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2)));
}

void LampLayer::eraseLamp(const LampRect &rect)
{
    if (m_lamps.isNull())
        return;
    // As DrawLamp(), the right and bottom edges are included.
    const QRect square(QPoint(rect.x1, rect.y1), QPoint(rect.x2, rect.y2));
    QPainter painter(&m_lamps); // in layout pixels, scaled to the device pixels held
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(square, Qt::transparent);
    painter.end();
    repaint(square);
}

std::optional<ColorValue> LampLayer::shownLamp(const LampRect &rect) const
{
    const QColor colour = lampColourAt(QPoint((rect.x1 + rect.x2) / 2, (rect.y1 + rect.y2) / 2));
    if (colour.alpha() == 0)
        return std::nullopt;
    return ColorOf({ colour.red(), colour.green(), colour.blue() });
}

void LampLayer::clearLamps()
{
    m_lamps = QImage();
    holdPixels();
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

QImage LampLayer::lampImage() const
{
    return m_lamps.copy();
}

void LampLayer::setLampImage(const QImage &lamps)
{
    m_lamps = lamps;
    holdPixels();
    update();
}

void LampLayer::resizeEvent(QResizeEvent *)
{
    holdPixels();
}

// The pixels are held before any lamp is drawn, and nobody else shares them: the first lamp
// of a playback is drawn into them at once, without first waiting for a megabyte of memory to
// be given, filled or copied. Zeroed memory is transparent, so they come from calloc(), whose
// pages the system gives only as lamps are drawn on them: a window without lamps uses none.
void LampLayer::holdPixels()
{
    // Held at the density of the screen they were first drawn for, like the picture.
    if (!m_lamps.isNull() && m_lamps.deviceIndependentSize().toSize() == size())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    void *zeros = std::calloc(std::size_t(bytesPerLine * pixels.height()), 1);
    if (!zeros) {
        m_lamps = QImage(); // as Qt's own images do when memory runs out: no lamp is drawn
        return;
    }
    m_lamps = QImage(
            static_cast<uchar *>(zeros), pixels.width(), pixels.height(), bytesPerLine,
            QImage::Format_ARGB32_Premultiplied, [](void *data) { std::free(data); }, zeros);
    m_lamps.setDevicePixelRatio(ratio);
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

namespace {

const QChar PlaySign(0x25B6);
const QChar PauseSign(0x23F8);
// Light on the black night sky of the picture's corner.
const QColor LabelText(192, 192, 192);

} // namespace

QRect LampLayer::playbackLabelArea()
{
    // The picture's top right corner: the window's client area starts 8 pixels into this layer
    // and ends 8 pixels before the layer's right edge; the first lamp lies over 100 pixels lower.
    return QRect(QPoint(PictureWidth - 8 - 240, 8 + 4), QSize(240, 18));
}

void LampLayer::setPlaybackLabel(const QString &text)
{
    if (text == m_label)
        return;
    m_label = text;
    update(playbackLabelArea()); // the lamps are not touched, and keep their pixels
}

QRect LampLayer::treeLabelArea()
{
    // Under the playback's label, over the night sky left of the tree's tip and right of the
    // blink order column.
    const QRect playback = playbackLabelArea();
    return QRect(QPoint(PictureWidth - 8 - 480, playback.bottom() + 1 + 4),
                 QSize(480, TreeLabelRows * playback.height()));
}

void LampLayer::setTreeLabel(const QString &text)
{
    if (text == m_treeLabel)
        return;
    m_treeLabel = text;
    update(treeLabelArea());
}

QStringList LampLayer::treeLabelRows() const
{
    const QFontMetrics metrics(labelFont());
    const int width = treeLabelArea().width() - 2 * 4;
    QStringList rows;
    for (const QString &line : m_treeLabel.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString row;
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = row.isEmpty() ? word : row + QLatin1Char(' ') + word;
            if (row.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                row = longer;
                continue;
            }
            rows << row;
            row = word;
        }
        rows << row;
    }
    if (rows.size() > TreeLabelRows) {
        rows.resize(TreeLabelRows);
        rows.back() += QStringLiteral(" \u2026");
    }
    for (QString &row : rows)
        row = metrics.elidedText(row, Qt::ElideRight, width);
    return rows;
}

QFont LampLayer::labelFont() const
{
    QFont font = this->font();
    font.setBold(true);
    return font;
}

void LampLayer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Whole, at its own density; the painter keeps to the region being painted.
    if (!m_lamps.isNull())
        painter.drawImage(QPoint(0, 0), m_lamps);
    if (!m_label.isEmpty() && event->rect().intersects(playbackLabelArea()))
        paintPlaybackLabel(painter);
    if (!m_treeLabel.isEmpty() && event->rect().intersects(treeLabelArea()))
        paintTreeLabel(painter);
}

// Each row right-aligned on a black box of its own, as the playback's label.
void LampLayer::paintTreeLabel(QPainter &painter) const
{
    painter.setFont(labelFont());
    const QFontMetrics metrics(painter.font());
    const QRect area = treeLabelArea();
    const int rowHeight = playbackLabelArea().height();
    const int padding = 4;
    int top = area.top();
    for (const QString &row : treeLabelRows()) {
        const int width
                = std::min(area.width(), padding + metrics.horizontalAdvance(row) + padding);
        const QRect box(area.right() + 1 - width, top, width, rowHeight);
        painter.fillRect(box, Qt::black);
        painter.setPen(LabelText);
        painter.drawText(box.adjusted(padding, 0, -padding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         row);
        top += rowHeight;
    }
}

void LampLayer::paintPlaybackLabel(QPainter &painter) const
{
    const QFont font = labelFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect area = playbackLabelArea();

    QChar sign;
    QString text = m_label;
    if (text.startsWith(PlaySign) || text.startsWith(PauseSign)) {
        sign = text.front();
        text = text.mid(1).trimmed();
    }
    const int signSize = sign.isNull() ? 0 : metrics.ascent() - 2;
    const int gap = sign.isNull() ? 0 : 5;
    const int padding = 4;
    const int width = std::min(area.width(), padding + signSize + gap
                                                     + metrics.horizontalAdvance(text) + padding);
    const QRect box(area.right() + 1 - width, area.top(), width, area.height());
    painter.fillRect(box, Qt::black);

    const QRect signBox(box.left() + padding, box.center().y() - signSize / 2, signSize, signSize);
    painter.setRenderHint(QPainter::Antialiasing);
    if (sign == PlaySign) {
        QPainterPath triangle;
        triangle.moveTo(signBox.topLeft());
        triangle.lineTo(signBox.right() + 1, signBox.top() + signSize / 2.0);
        triangle.lineTo(signBox.left(), signBox.bottom() + 1);
        triangle.closeSubpath();
        painter.fillPath(triangle, LabelText);
    } else if (sign == PauseSign) {
        const int bar = std::max(2, signSize / 3);
        painter.fillRect(QRect(signBox.topLeft(), QSize(bar, signSize)), LabelText);
        painter.fillRect(
                QRect(QPoint(signBox.right() + 1 - bar, signBox.top()), QSize(bar, signSize)),
                LabelText);
    }
    painter.setPen(LabelText);
    const QRect textBox = box.adjusted(padding + signSize + gap, 0, -padding, 0);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text);
}
