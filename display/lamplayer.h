#pragma once

#include "display/lampsurface.h"

#include <QImage>
#include <QWidget>

// The transparent layer between the tree picture and the controls on which lamps are drawn.
//
// A lamp is shown the moment it is drawn and then stays until our own code wipes it (a click
// on the picture) or its pixels leave the visible area; nothing ever brings a wiped lamp back.
// Repaints for other reasons redraw the lamps that are still held, so an expose of the window
// does not lose them.
class LampLayer : public QWidget, public LampSurface
{
    Q_OBJECT

public:
    explicit LampLayer(QWidget *parent = nullptr);

    void DrawLamp(const LampRect &rect, ColorValue colour) override;

    // Forgets every lamp.
    void clearLamps();
    // Forgets the lamp pixels outside `visible` (in this layer's coordinates).
    void keepOnly(const QRect &visible);

    // The lamps held, in device pixels (null when none was drawn since the last wipe), and
    // putting back lamps held before: how a step of the figure is undone.
    QImage lampImage() const { return m_lamps; }
    void setLampImage(const QImage &lamps);

    // What the layer holds at a point (the device pixel under its middle): transparent where no
    // lamp covers it.
    QColor lampColourAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_lamps; // in device pixels, allocated on the first lamp
};
