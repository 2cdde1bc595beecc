#pragma once

#include "display/lampsurface.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

// The transparent layer between the tree picture and the controls on which lamps are drawn.
//
// A lamp is shown the moment it is drawn and then stays until our own code wipes it (a click
// on the picture) or its pixels leave the visible area; nothing ever brings a wiped lamp back.
// Repaints for other reasons redraw the lamps that are still held, so an expose of the window
// does not lose them.
//
// It also shows what a playback is doing, in a small label over the picture's top right corner,
// where no control and no lamp lies, and under it what the tree's board is doing: only that
// rectangle is repainted when a label changes.
class LampLayer : public QWidget, public LampSurface
{
    Q_OBJECT

public:
    explicit LampLayer(QWidget *parent = nullptr);

    void DrawLamp(const LampRect &rect, ColorValue colour) override;
    void eraseLamp(const LampRect &rect) override;
    std::optional<ColorValue> shownLamp(const LampRect &rect) const override;

    // Forgets every lamp.
    void clearLamps();
    // Forgets the lamp pixels outside `visible` (in this layer's coordinates).
    void keepOnly(const QRect &visible);

    // A copy of the lamps held, in device pixels (transparent where none is), and putting back
    // lamps held before (null for none): how a step of the figure is undone.
    QImage lampImage() const;
    void setLampImage(const QImage &lamps);

    // What the layer holds at a point (the device pixel under its middle): transparent where no
    // lamp covers it.
    QColor lampColourAt(QPoint point) const;

    // The playback's label; empty shows none. A leading play or pause sign (U+25B6, U+23F8) is
    // drawn as a shape, since the window's font has no pause sign.
    void setPlaybackLabel(const QString &text);
    QString playbackLabel() const { return m_label; }
    // Where the label may show, in this layer's coordinates.
    static QRect playbackLabelArea();

    // What the tree's board is doing, in rows under the playback's label: each line of `text`
    // starts a row, a long line wraps, and what does not fit in TreeLabelRows rows is cut
    // short with an ellipsis. Empty shows none.
    void setTreeLabel(const QString &text);
    QString treeLabel() const { return m_treeLabel; }
    static constexpr int TreeLabelRows = 3;
    static QRect treeLabelArea();
    // The rows the tree's label shows, as wrapped and cut.
    QStringList treeLabelRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void holdPixels();
    void paintPlaybackLabel(QPainter &painter) const;
    void paintTreeLabel(QPainter &painter) const;
    QFont labelFont() const;

    QImage m_lamps; // in device pixels, as large as the layer
    QString m_label;
    QString m_treeLabel;
};
