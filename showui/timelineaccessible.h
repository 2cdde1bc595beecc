#pragma once

#include <QAccessibleWidget>

class ShowTimeline;

// What a screen reader sees of the timeline: a slider whose value is the play's position in ms
// (0 while nothing plays) out of the show's length, read out as "0:05.000 of 1:00.000". Setting
// the value asks to play from there, as a click does.
class TimelineAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TimelineAccessible(ShowTimeline *timeline);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ShowTimeline *timeline() const;
};

// Has Qt make a TimelineAccessible for every timeline; once is enough, more do nothing.
void installTimelineAccessible();
