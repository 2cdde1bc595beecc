/*
 * Draws a show as lanes above a scroll bar and turns clicks, drags and keys into requests to play
 * from a moment. m_scale maps milliseconds to pixels and holds zoom and scroll, so painting, hit
 * tests and the bar agree by going through it. A seek only emits seekRequested(); the position
 * line moves when the owner calls setPosition() in answer. After a change of the scale the bar has
 * to be synced and the widget repainted, which viewChanged() does.
 */
#include "showui/showtimeline.h"

#include "model/playschedule.h"
#include "show/show.h"
#include "showdocument/showmodel.h"
#include "showui/timelineaccessible.h"
#include "showui/timelineruler.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One notch of Ctrl+wheel or one Ctrl+plus zooms by this much.
constexpr double WheelZoom = 1.25;
constexpr double KeyZoom = 2;
// A scroll bar of a billion steps at most, whatever the show's length in pixels.
constexpr double MostScrollSteps = 1 << 30;

} // namespace

// Keeps a reference to the show, which must therefore outlive the widget. The scale gets the
// show's length here, but the widget's width only in resizeEvent().
ShowTimeline::ShowTimeline(const Show &show, QWidget *parent)
    : QWidget(parent)
    , m_show(show)
    , m_scrollBar(new QScrollBar(Qt::Horizontal, this))
{
    installTimelineAccessible();
    setObjectName(QStringLiteral("showTimeline"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(tr("Timeline"));
    setAccessibleDescription(
            tr("Each figure's share of the show; click or drag to play from that moment"));
    m_scrollBar->setObjectName(QStringLiteral("showTimelineScrollBar"));
    m_scrollBar->setAccessibleName(tr("Scroll the timeline"));
    // The timeline takes the keys; the bar is for the mouse.
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ShowTimeline::scrolled);
    m_scale.setTotalMs(m_show.totalMs());
    syncScrollBar();
}

void ShowTimeline::setModel(QAbstractItemModel *model)
{
    // Without this, setting the same model twice would run showChanged() twice for one edit.
    // m_model is a QPointer, so a model already destroyed reads as null here.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &ShowTimeline::showChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ShowTimeline::showChanged);
        connect(model, &QAbstractItemModel::rowsMoved, this, &ShowTimeline::showChanged);
        connect(model, &QAbstractItemModel::dataChanged, this, &ShowTimeline::showChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &ShowTimeline::showChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ShowTimeline::showChanged);
    }
    showChanged();
}

void ShowTimeline::showChanged()
{
    m_scale.setTotalMs(m_show.totalMs());
    viewChanged();
}

void ShowTimeline::setPosition(std::int64_t ms)
{
    if (ms == m_positionMs)
        return;
    // The old position decides whether to follow, so it is kept before m_positionMs changes. From
    // -1, a play that starts counts as followed and the view goes to it.
    const std::int64_t before = m_positionMs;
    // The view turns the page when the play leaves it, not when the user looks elsewhere.
    const bool followed = before < 0 || m_scale.isInView(before);
    m_positionMs = ms;
    if (ms >= 0 && followed && !m_scale.isInView(ms)) {
        m_scale.reveal(ms, width() / 10);
        syncScrollBar();
    }
    update();
    tellScreenReaders(before);
}

QString ShowTimeline::positionText() const
{
    if (m_positionMs < 0)
        return tr("Not playing");
    return tr("%1 of %2", "the play's position of the show's length")
            .arg(ShowModel::timeText(m_positionMs), ShowModel::timeText(m_show.totalMs()));
}

// Once a second while playing, and as it starts and stops: a screen reader speaks each change.
void ShowTimeline::tellScreenReaders(std::int64_t before)
{
    // Whole seconds are compared: 4999 to 5000 ms is told, 5000 to 5040 ms is not. The signs need
    // a test of their own because -1 / 1000 is 0, so a play starting at 0 would otherwise go
    // untold.
    if ((before < 0) == (m_positionMs < 0) && before / 1000 == m_positionMs / 1000)
        return;
    QAccessibleValueChangeEvent event(this, qlonglong(std::max<std::int64_t>(m_positionMs, 0)));
    QAccessible::updateAccessibility(&event);
}

void ShowTimeline::zoomIn()
{
    zoomBy(KeyZoom, keyZoomAnchor());
}

void ShowTimeline::zoomOut()
{
    zoomBy(1 / KeyZoom, keyZoomAnchor());
}

void ShowTimeline::showWholeShow()
{
    m_scale.fit();
    viewChanged();
}

int ShowTimeline::keyZoomAnchor() const
{
    if (m_positionMs >= 0 && m_scale.isInView(m_positionMs))
        return m_scale.xAt(m_positionMs);
    return width() / 2;
}

void ShowTimeline::zoomBy(double factor, int x)
{
    m_scale.zoomAround(factor, x);
    viewChanged();
}

void ShowTimeline::viewChanged()
{
    syncScrollBar();
    update();
}

void ShowTimeline::syncScrollBar()
{
    // setRange() and setValue() can emit valueChanged, and scrolled() would then write the bar's
    // rounded value back into the scale, shifting the view by a mere sync.
    const QSignalBlocker quiet(m_scrollBar);
    const double maxStart = m_scale.maxStartMs();
    if (maxStart <= 0) {
        m_scrollBar->setRange(0, 0);
        return;
    }
    // One unit is one pixel until that would take more than 2^30 steps. With 1 ms per pixel and a
    // last start of 2^31 ms, the unit becomes 2 ms, the range 2^30, which fits an int, and a pixel
    // counts as half a step.
    m_scrollUnitMs = std::max(m_scale.msPerPixel(), maxStart / MostScrollSteps);
    const double pixelSteps = m_scale.msPerPixel() / m_scrollUnitMs;
    // Rounded up so that the rest of a unit at the end can be reached: 1000.4 units give a range
    // of 1001.
    m_scrollBar->setRange(0, int(std::ceil(maxStart / m_scrollUnitMs)));
    // At least 1, since pixelSteps can be far below 1 for a very long show and a step of 0 would
    // not move the bar.
    m_scrollBar->setPageStep(std::max(1, int(width() * pixelSteps)));
    m_scrollBar->setSingleStep(std::max(1, int(fontMetrics().height() * pixelSteps)));
    m_scrollBar->setValue(int(std::lround(m_scale.startMs() / m_scrollUnitMs)));
}

void ShowTimeline::scrolled(int value)
{
    // The maximum was rounded up, so it stands for the exact last start; 1001 units would lie past
    // 1000.4. The bar is already where the user put it and needs no sync.
    m_scale.scrollTo(value >= m_scrollBar->maximum() ? m_scale.maxStartMs()
                                                     : value * m_scrollUnitMs);
    update();
}

int ShowTimeline::laneHeight(Lane lane) const
{
    const int text = fontMetrics().height();
    switch (lane) {
    case Lane::Ruler:
        return text + 7;
    case Lane::Figures:
        return text + 8;
    }
    return 0;
}

// Adds up the heights of the lanes before this one in Lanes, so the array's order is the order on
// screen. At a text height of 16 pixels the ruler takes 23, and the figures' lane starts at 23.
QRect ShowTimeline::laneRect(Lane lane) const
{
    int top = 0;
    for (const Lane above : Lanes) {
        if (above == lane)
            break;
        top += laneHeight(above);
    }
    return { 0, top, width(), laneHeight(lane) };
}

int ShowTimeline::lanesHeight() const
{
    int height = 0;
    for (const Lane lane : Lanes)
        height += laneHeight(lane);
    return height;
}

// The vertical policy is Fixed, so a layout keeps to this height: the lanes and the bar under
// them.
QSize ShowTimeline::sizeHint() const
{
    return { 400, lanesHeight() + m_scrollBar->sizeHint().height() };
}

QSize ShowTimeline::minimumSizeHint() const
{
    return { 60, sizeHint().height() };
}

void ShowTimeline::resizeEvent(QResizeEvent *)
{
    const int barHeight = m_scrollBar->sizeHint().height();
    m_scrollBar->setGeometry(0, height() - barHeight, width(), barHeight);
    // The scale needs the new width before the bar is synced from it.
    m_scale.setWidth(width());
    syncScrollBar();
}

void ShowTimeline::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Lane heights come from the font and the bar's height from the style, so the layout has
        // to ask for the size again.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void ShowTimeline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect lanes(0, 0, width(), lanesHeight());
    painter.fillRect(lanes, palette().base());
    for (const Lane lane : Lanes) {
        switch (lane) {
        case Lane::Ruler:
            paintRuler(painter, laneRect(lane));
            break;
        case Lane::Figures:
            paintFigures(painter, laneRect(lane));
            break;
        }
    }
    // Painted after the lanes, or their blocks would cover the line.
    paintPosition(painter);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = lanes;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ShowTimeline::paintRuler(QPainter &painter, const QRect &lane) const
{
    const QPalette &colours = palette();
    painter.fillRect(lane, colours.window());
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawLine(lane.bottomLeft(), lane.bottomRight());
    if (m_show.totalMs() <= 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    for (const TimelineRuler::Tick &tick : TimelineRuler::ticks(m_scale, metrics)) {
        if (tick.label.isEmpty()) {
            painter.setPen(colours.color(QPalette::Mid));
            painter.drawLine(tick.x, lane.bottom() - 3, tick.x, lane.bottom());
            continue;
        }
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawLine(tick.x, lane.top(), tick.x, lane.bottom());
        painter.drawText(QRect(tick.x + TimelineRuler::LabelOffset, lane.top() + 1,
                               metrics.horizontalAdvance(tick.label), metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, tick.label);
    }
}

// Finds the first row in view by halving, then walks on until a row starts past the view's end, so
// rows outside the view cost almost nothing.
void ShowTimeline::paintFigures(QPainter &painter, const QRect &lane) const
{
    const QPalette &colours = palette();
    const QFontMetrics metrics = fontMetrics();
    const int playing = m_positionMs >= 0 ? m_show.rowAt(m_positionMs) : -1;
    const double viewStart = m_scale.startMs();
    const double viewEnd = m_scale.endMs();
    // The first row that ends in view: ends only grow down the show.
    int row = 0;
    for (int count = m_show.size(); count > 0;) {
        const int half = count / 2;
        const int middle = row + half;
        // With ends at 5, 10, 15 and 20 s and a view from 12 s, the search looks at row 2 (15 s,
        // kept), then row 1 (10 s, passed over), and stops at row 2. A row that ends exactly at
        // the view's start is kept. The sum is made in double, as two large int64 times could
        // overflow.
        if (double(m_show.startMs(middle)) + double(m_show.durationMs(middle)) < viewStart) {
            row = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const int padding = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 2;
    // Figures narrower than a pixel share it: one boundary per pixel at most.
    int lastX = std::numeric_limits<int>::min();
    // Kept apart from lastX, so that a notch does not hide a block that starts on its pixel.
    int lastMarkX = std::numeric_limits<int>::min();
    for (; row < m_show.size() && double(m_show.startMs(row)) <= viewEnd; ++row) {
        const std::int64_t start = m_show.startMs(row);
        const int from = m_scale.xAt(start);
        if (m_show.durationMs(row) == 0) {
            // A figure that plays nothing takes no time: a notch where it stands.
            if (from != lastMarkX) {
                painter.setPen(colours.color(QPalette::Dark));
                painter.drawLine(from, lane.bottom() - 4, from, lane.bottom());
                lastMarkX = from;
            }
            continue;
        }
        // The end saturates as the show's times do.
        const std::int64_t duration = m_show.durationMs(row);
        const std::int64_t end = start > NeverMs - duration ? NeverMs : start + duration;
        const int to = std::max(from + 1, m_scale.xAt(end));
        // A figure on pixel 50 that also ends there gets to = 51; after a block that ended at 51
        // it is skipped. The playing one is painted even so, or its mark would be lost among short
        // figures.
        if (to <= lastX && row != playing)
            continue;
        // QRect takes its second corner as part of the rectangle, hence to - 1. Cutting it to the
        // lane keeps the name in view: a block from -300 to 200 leaves 0 to 199.
        const QRect block = QRect(QPoint(from, lane.top() + 2), QPoint(to - 1, lane.bottom() - 2))
                                    .intersected(lane);
        painter.fillRect(block, row == playing ? colours.highlight()
                                               : (row % 2 ? colours.button() : colours.midlight()));
        if (from > lastX && from > 0) {
            painter.setPen(colours.color(QPalette::Mid));
            painter.drawLine(from, lane.top() + 2, from, lane.bottom() - 2);
        }
        lastX = to;
        // The name in the part of the block in view, whole, cut short, or not at all.
        const QRect room = block.adjusted(padding, 0, -padding, 0);
        if (room.width() < metrics.horizontalAdvance(QStringLiteral("M\u2026")))
            continue;
        const QString name = QString::fromStdString(m_show.at(row).name);
        const QString shown = metrics.elidedText(name.isEmpty() ? ShowModel::tr("(no name)") : name,
                                                 Qt::ElideRight, room.width());
        if (shown.isEmpty() || shown == QStringLiteral("\u2026"))
            continue;
        painter.setPen(
                colours.color(row == playing ? QPalette::HighlightedText : QPalette::ButtonText));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void ShowTimeline::paintPosition(QPainter &painter) const
{
    if (m_positionMs < 0 || !m_scale.isInView(m_positionMs))
        return;
    const int x = m_scale.xAt(m_positionMs);
    const QColor colour = palette().color(QPalette::Text);
    painter.setPen(QPen(colour, 2));
    painter.drawLine(x, 0, x, lanesHeight() - 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygon({ QPoint(x - 5, 0), QPoint(x + 5, 0), QPoint(x, 6) }));
}

void ShowTimeline::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_show.totalMs() <= 0)
        return QWidget::mousePressEvent(event);
    m_lastSeekMs = msAt(event->position().toPoint().x());
    emit seekRequested(m_lastSeekMs);
}

void ShowTimeline::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_show.totalMs() <= 0)
        return QWidget::mouseMoveEvent(event);
    const std::int64_t ms = msAt(event->position().toPoint().x());
    // Moving straight up or down keeps x, and with it the moment, so there is nothing new to ask
    // for.
    if (ms == m_lastSeekMs)
        return;
    m_lastSeekMs = ms;
    emit seekRequested(ms);
}

void ShowTimeline::mouseReleaseEvent(QMouseEvent *event)
{
    m_lastSeekMs = -1;
    QWidget::mouseReleaseEvent(event);
}

void ShowTimeline::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        if (delta.y() == 0)
            return event->ignore();
        // 120 is one notch. A fine wheel that sends 60 zooms by 1.25^0.5, about 1.12, so two
        // halves make one full notch; -120 gives 0.8.
        zoomBy(std::pow(WheelZoom, delta.y() / 120.0), event->position().toPoint().x());
        return event->accept();
    }
    // Shift+wheel comes as a sideways turn on some systems, as an upright one on others.
    const int turn = delta.x() != 0 ? delta.x() : delta.y();
    const double before = m_scale.startMs();
    // A notch moves a tenth of the width, but at least 40 pixels: 80 at 800 wide, 40 at 300. A
    // turn up is positive and goes towards the start.
    m_scale.scrollByPixels(-turn / 120.0 * std::max(40, width() / 10));
    // An unmoved scale leaves the event to the parent, so that a scrolling area around the
    // timeline still gets the wheel.
    if (m_scale.startMs() == before)
        return event->ignore();
    viewChanged();
    event->accept();
}

// Shared by event() and keyPressEvent(), so that a key claimed from the shortcuts is one the press
// then handles.
ShowTimeline::ZoomKey ShowTimeline::zoomKey(const QKeyEvent *event)
{
    // Ctrl with + on a keypad or, on many layouts, with Shift.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
                                            & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier)
        return ZoomKey::None;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return ZoomKey::In;
    case Qt::Key_Minus:
        return ZoomKey::Out;
    case Qt::Key_0:
        return ZoomKey::WholeShow;
    default:
        return ZoomKey::None;
    }
}

// The zoom keys are the timeline's while it has the focus; any other key a window's shortcut
// takes first (Space, Left and Right while a show plays).
bool ShowTimeline::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && zoomKey(static_cast<QKeyEvent *>(event)) != ZoomKey::None) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = figureTip(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// A block's whole name, where its label is cut short or left out, and its times.
QString ShowTimeline::figureTip(QPoint at) const
{
    if (!laneRect(Lane::Figures).contains(at) || m_show.totalMs() <= 0)
        return {};
    const int row = m_show.rowAt(msAt(at.x()));
    if (row < 0)
        return {};
    const QString name = QString::fromStdString(m_show.at(row).name);
    const std::int64_t start = m_show.startMs(row);
    // The end is the next row's start, so two neighbours' tips agree. All three texts go into one
    // arg() call, which fills the places at once: a name with %2 in it stays as it is.
    return tr("%1\nfrom %2 to %3")
            .arg(name.isEmpty() ? ShowModel::tr("(no name)") : name, ShowModel::timeText(start),
                 ShowModel::timeText(row + 1 < m_show.size() ? m_show.startMs(row + 1)
                                                             : m_show.totalMs()));
}

// The view goes to the target even if the user had scrolled away, where setPosition() alone would
// not follow. The position itself is left to whoever handles the signal.
void ShowTimeline::seekFromKeys(std::int64_t ms)
{
    m_scale.reveal(ms, width() / 10);
    viewChanged();
    emit seekRequested(ms);
}

// Home plays from the start, End from the last figure; Left and Right jump a figure back or on.
void ShowTimeline::keyPressEvent(QKeyEvent *event)
{
    switch (zoomKey(event)) {
    case ZoomKey::In:
        return zoomIn();
    case ZoomKey::Out:
        return zoomOut();
    case ZoomKey::WholeShow:
        return showWholeShow();
    case ZoomKey::None:
        break;
    }
    if (m_show.totalMs() <= 0 || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::keyPressEvent(event);
    // While nothing plays, Left and Right count from the show's start.
    const std::int64_t now = std::max<std::int64_t>(m_positionMs, 0);
    const int row = std::max(m_show.rowAt(now), 0);
    // A figure of 0 ms has no moment of its own to play from, so the jumps pass over it.
    const auto takesTime = [this](int row) { return m_show.durationMs(row) > 0; };
    switch (event->key()) {
    case Qt::Key_Home:
        return seekFromKeys(0);
    case Qt::Key_End:
        // With durations of 5000, 0, 3000 and 0 ms, row 3 is passed over and row 2 is asked for,
        // at 5000 ms.
        for (int last = m_show.size() - 1; last >= 0; --last) {
            if (takesTime(last))
                return seekFromKeys(m_show.startMs(last));
        }
        return;
    case Qt::Key_Right:
        for (int next = row + 1; next < m_show.size(); ++next) {
            if (takesTime(next))
                return seekFromKeys(m_show.startMs(next));
        }
        return;
    case Qt::Key_Left:
        // Goes to the figure before, not to the start of the current one: 2 s into row 1, row 0 is
        // asked for. With none before, it is the show's start.
        for (int before = row - 1; before >= 0; --before) {
            if (takesTime(before))
                return seekFromKeys(m_show.startMs(before));
        }
        return seekFromKeys(0);
    default:
        QWidget::keyPressEvent(event);
    }
}
