#pragma once

#include <QImage>
#include <QKeySequence>
#include <QWidget>

#include <functional>

// Shows a picture at its own size and lets lines be drawn into it for the rest of the run.
// A picture tagged with a device pixel ratio is shown at its size in pixels of the layout and
// drawn at the screen's resolution. It takes no focus; a shortcut clicks it from the keyboard.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    // Draws a line from where the last one ended (first: the top-left corner) to `end`,
    // in the default pen: black, solid, one pixel.
    void lineTo(QPoint end);
    QPoint penPosition() const { return m_penPosition; }
    // Where the next line starts, as when lines are taken back.
    void setPenPosition(QPoint position) { m_penPosition = position; }

    // A key that clicks the picture from anywhere in its window.
    void setShortcut(const QKeySequence &key);
    QKeySequence shortcut() const { return m_shortcut; }

    // Tells a screen reader what the picture shows, in words, when it asks (see
    // PictureBoxAccessible); without it, the accessible description is the fixed one.
    void setDescriber(std::function<QString()> describer) { m_describer = std::move(describer); }
    QString describe() const { return m_describer ? m_describer() : accessibleDescription(); }

signals:
    void clicked();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QPoint m_penPosition;
    bool m_pressed = false;
    QKeySequence m_shortcut;
    int m_shortcutId = 0;
    std::function<QString()> m_describer;
};
