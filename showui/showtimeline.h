#pragma once

#include "showui/timelinescale.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QAbstractItemModel;
class QScrollBar;
class Show;

// The show in time, under its list: a ruler, each figure's block with its name where it fits
// (the playing one marked), and the play's position as a line over all; a scroll bar under them.
// A click or a drag asks to play from that moment; a block's tooltip gives its whole name and
// its times. Ctrl+wheel zooms around the mouse, Ctrl+plus and Ctrl+minus around the play's
// position, Ctrl+0 shows the whole show; the wheel scrolls, and the view turns the page when the
// play leaves it. Home, End, Left and Right ask to play from the start, the last figure, the
// figure before or the next; a window's shortcuts for those keys (Left and Right step a paused
// show) come first, as they do for Space.
//
// It reads the show it is given each time it paints; setModel() has it follow the model that
// holds that show, so that every edit, undo and file opened shows at once.
//
// Screen readers see a slider named "Timeline" whose value is the play's position in ms.
class ShowTimeline : public QWidget
{
    Q_OBJECT

public:
    explicit ShowTimeline(const Show &show, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);

    // The play's position, or -1 while nothing plays.
    void setPosition(std::int64_t ms);
    std::int64_t position() const { return m_positionMs; }
    // "0:05.000 of 1:00.000", or that nothing plays.
    QString positionText() const;
    // The moment under x, in ms from the show's start.
    std::int64_t msAt(int x) const { return m_scale.msAt(x); }
    // The first pixel at or after the moment; may lie outside the widget.
    int xAt(std::int64_t ms) const { return m_scale.xAt(ms); }
    const TimelineScale &scale() const { return m_scale; }
    const Show &show() const { return m_show; }

    void zoomIn();
    void zoomOut();
    void showWholeShow();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The show changed: its length, its figures or which one plays.
    void showChanged();

signals:
    void seekRequested(std::int64_t ms);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Bands across the timeline, top to bottom, each painted by its own function. A song's
    // waveform and its beats would come as lanes under the figures.
    enum class Lane { Ruler, Figures };
    static constexpr Lane Lanes[] = { Lane::Ruler, Lane::Figures };
    int laneHeight(Lane lane) const;
    QRect laneRect(Lane lane) const;
    int lanesHeight() const;

    void paintRuler(QPainter &painter, const QRect &lane) const;
    void paintFigures(QPainter &painter, const QRect &lane) const;
    void paintPosition(QPainter &painter) const;

    void viewChanged();
    void syncScrollBar();
    void scrolled(int value);
    void zoomBy(double factor, int x);
    // Where a zoom by the keys keeps its moment: the play's position if in view, else the middle.
    int keyZoomAnchor() const;
    void seekFromKeys(std::int64_t ms);
    enum class ZoomKey { None, In, Out, WholeShow };
    static ZoomKey zoomKey(const QKeyEvent *event);
    void tellScreenReaders(std::int64_t before);
    QString figureTip(QPoint at) const;

    const Show &m_show;
    QPointer<QAbstractItemModel> m_model;
    TimelineScale m_scale;
    QScrollBar *m_scrollBar;
    // The milliseconds of one unit of the scroll bar: a pixel, or more for shows too long to
    // count in pixels.
    double m_scrollUnitMs = 1;
    std::int64_t m_positionMs = -1;
    std::int64_t m_lastSeekMs = -1;
};
