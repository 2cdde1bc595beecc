#pragma once

#include <QWidget>

#include <cstdint>

class Show;

// A bar under the show's list: each figure's share of the show side by side, the playing one
// marked, and the play's position as a line. A click or a drag asks to play from that moment.
class ShowTimeline : public QWidget
{
    Q_OBJECT

public:
    explicit ShowTimeline(const Show &show, QWidget *parent = nullptr);

    // The play's position, or -1 while nothing plays.
    void setPosition(std::int64_t ms);
    std::int64_t position() const { return m_positionMs; }
    // The moment under x, in ms from the show's start.
    std::int64_t msAt(int x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void seekRequested(std::int64_t ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int xAt(std::int64_t ms) const;

    const Show &m_show;
    std::int64_t m_positionMs = -1;
};
