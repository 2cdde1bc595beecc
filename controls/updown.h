#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A vertical pair of arrows that steps the number in its buddy edit by one. It reads the
// buddy's number (clamped into its range) at every step and writes the new position back as
// plain decimal digits, so the buddy's change handler stores every position it offers.
// Arrows repeat at a steady rate while held; the ends of the range do not wrap.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    void setBuddy(QLineEdit *buddy);
    QLineEdit *buddy() const { return m_buddy; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    int position() const { return m_position; }

    void stepBy(int steps);

    QToolButton *upArrow() const { return m_up; }
    QToolButton *downArrow() const { return m_down; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int buddyNumber() const;

    QToolButton *m_up;
    QToolButton *m_down;
    QLineEdit *m_buddy = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
