/*
 * Steps the number in a line edit, from two arrow buttons or from the Up and Down keys pressed in
 * that edit. Both ways end in stepBy(), which starts from the edit's present text, so a number
 * typed between two steps counts, and writes the result back into the edit.
 */
#include "controls/updown.h"

#include "model/pinelumeerror.h"
#include "model/strtoint.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 60;

QToolButton *makeArrow(Qt::ArrowType type, QWidget *parent)
{
    auto *arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(RepeatDelayMs);
    arrow->setAutoRepeatInterval(RepeatIntervalMs);
    return arrow;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
    , m_up(makeArrow(Qt::UpArrow, this))
    , m_down(makeArrow(Qt::DownArrow, this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setBuddy(QLineEdit *buddy)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

// Needs minimum <= maximum, as std::clamp does. The buddy's text is left as it is until the next
// step.
void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_position = std::clamp(m_position, m_minimum, m_maximum);
}

int UpDown::buddyNumber() const
{
    if (!m_buddy)
        return m_position;
    try {
        return StrToInt(m_buddy->text().toStdString());
    } catch (const PinelumeError &) {
        return m_position; // text the buddy would reject: go on from where we were
    }
}

void UpDown::stepBy(int steps)
{
    // Clamped before the step as well as after it: in a range of 0 to 100, a typed 250 and one
    // step down give 99, where a single clamp at the end would give 100.
    const int from = std::clamp(buddyNumber(), m_minimum, m_maximum);
    m_position = std::clamp(from + steps, m_minimum, m_maximum);
    if (m_buddy)
        m_buddy->setText(QString::number(m_position));
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key stops here, so the edit never handles it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::resizeEvent(QResizeEvent *)
{
    // The lower arrow takes the odd pixel: a height of 25 is split into 12 and 13.
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}
