#pragma once

#include "files/figuresource.h"

#include <QObject>

#include <functional>

class QWidget;

// Takes figures dropped on a window: a file anywhere, and text anywhere but on a field that
// takes text drops itself. There plain text still goes into the field as before, and only text
// that names a figure's call is taken for a figure.
class FigureDropFilter : public QObject
{
    Q_OBJECT

public:
    using Receiver = std::function<void(const FigureOffer &offer)>;

    // `area` is the widget behind every control; it and every control that takes drops of
    // its own are watched.
    FigureDropFilter(QWidget *area, Receiver receiver, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_area;
    Receiver m_receiver;
};
