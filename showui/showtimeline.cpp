#include "showui/showtimeline.h"

#include "model/playschedule.h"
#include "show/show.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {

constexpr int BarHeight = 28;

} // namespace

ShowTimeline::ShowTimeline(const Show &show, QWidget *parent)
    : QWidget(parent)
    , m_show(show)
{
    setObjectName(QStringLiteral("showTimeline"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Show timeline"));
    setAccessibleDescription(
            tr("Each figure's share of the show; click or drag to play from that moment"));
}

void ShowTimeline::setPosition(std::int64_t ms)
{
    if (ms == m_positionMs)
        return;
    m_positionMs = ms;
    update();
}

QSize ShowTimeline::sizeHint() const
{
    return { 400, BarHeight };
}

QSize ShowTimeline::minimumSizeHint() const
{
    return { 60, BarHeight };
}

int ShowTimeline::xAt(std::int64_t ms) const
{
    const std::int64_t total = m_show.totalMs();
    if (total <= 0)
        return 0;
    return int((long double)(ms) / (long double)(total) * (width() - 1));
}

std::int64_t ShowTimeline::msAt(int x) const
{
    const std::int64_t total = m_show.totalMs();
    if (total <= 0 || width() <= 1)
        return 0;
    const long double share = std::clamp((long double)(x) / (width() - 1), 0.0L, 1.0L);
    return std::min<std::int64_t>(std::int64_t(share * (long double)(total)), total - 1);
}

void ShowTimeline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.base());
    const int playing = m_positionMs >= 0 ? m_show.rowAt(m_positionMs) : -1;
    // Figures narrower than a pixel share it: one pass draws a boundary per pixel at most.
    int lastX = -1;
    for (int row = 0; row < m_show.size(); ++row) {
        if (m_show.durationMs(row) == 0)
            continue;
        const int from = xAt(m_show.startMs(row));
        const int to = std::max(from + 1, xAt(m_show.startMs(row) + m_show.durationMs(row)));
        if (to <= lastX && row != playing)
            continue;
        const QRect share(from, 2, to - from, height() - 4);
        painter.fillRect(share, row == playing ? colours.highlight()
                                               : (row % 2 ? colours.button() : colours.midlight()));
        if (from > lastX && from > 0) {
            painter.setPen(colours.color(QPalette::Mid));
            painter.drawLine(from, 2, from, height() - 3);
        }
        lastX = to;
    }
    if (m_positionMs >= 0) {
        painter.setPen(QPen(colours.color(QPalette::Text), 2));
        const int x = xAt(m_positionMs);
        painter.drawLine(x, 0, x, height());
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ShowTimeline::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_show.totalMs() > 0)
        emit seekRequested(msAt(event->position().toPoint().x()));
}

void ShowTimeline::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_show.totalMs() > 0)
        emit seekRequested(msAt(event->position().toPoint().x()));
}

// Home plays from the start; Left and Right jump a figure back or on.
void ShowTimeline::keyPressEvent(QKeyEvent *event)
{
    if (m_show.totalMs() <= 0)
        return QWidget::keyPressEvent(event);
    const std::int64_t now = std::max<std::int64_t>(m_positionMs, 0);
    const int row = std::max(m_show.rowAt(now), 0);
    switch (event->key()) {
    case Qt::Key_Home:
        emit seekRequested(0);
        return;
    case Qt::Key_Right:
        for (int next = row + 1; next < m_show.size(); ++next) {
            if (m_show.durationMs(next) > 0) {
                emit seekRequested(m_show.startMs(next));
                return;
            }
        }
        return;
    case Qt::Key_Left:
        for (int before = row - 1; before >= 0; --before) {
            if (m_show.durationMs(before) > 0) {
                emit seekRequested(m_show.startMs(before));
                return;
            }
        }
        emit seekRequested(0);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
