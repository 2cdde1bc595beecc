/*
 * Presents the timeline to assistive technology as a slider by answering Qt's accessibility
 * queries from the widget's live state, keeping no copy of its own. Once installed, the factory
 * makes an interface for timelines and returns null for other objects. Reads go straight to the
 * widget, while writes leave as a seek signal.
 */
#include "showui/timelineaccessible.h"

#include "show/show.h"
#include "showui/showtimeline.h"

#include <algorithm>

namespace {

QAccessibleInterface *makeTimelineAccessible(const QString &, QObject *object)
{
    auto *timeline = qobject_cast<ShowTimeline *>(object);
    return timeline ? new TimelineAccessible(timeline) : nullptr;
}

} // namespace

TimelineAccessible::TimelineAccessible(ShowTimeline *timeline)
    : QAccessibleWidget(timeline, QAccessible::Slider)
{
}

ShowTimeline *TimelineAccessible::timeline() const
{
    return static_cast<ShowTimeline *>(widget());
}

void *TimelineAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast picks the value base out of two bases, because the caller gets a bare void pointer
    // and it must point at that part.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TimelineAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return timeline()->positionText();
    return QAccessibleWidget::text(kind);
}

QVariant TimelineAccessible::currentValue() const
{
    return qlonglong(std::max<std::int64_t>(timeline()->position(), 0));
}

void TimelineAccessible::setCurrentValue(const QVariant &value)
{
    const std::int64_t total = timeline()->show().totalMs();
    // The length itself is not a playable moment, so in a 60000 ms show a request for 60000 seeks
    // to 59999. An empty show has no moment at all and emits nothing.
    if (total > 0)
        emit timeline()->seekRequested(std::clamp<std::int64_t>(value.toLongLong(), 0, total - 1));
}

QVariant TimelineAccessible::maximumValue() const
{
    return qlonglong(timeline()->show().totalMs());
}

QVariant TimelineAccessible::minimumValue() const
{
    return qlonglong(0);
}

QVariant TimelineAccessible::minimumStepSize() const
{
    return qlonglong(1);
}

void installTimelineAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(makeTimelineAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
