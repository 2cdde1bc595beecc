#include "controls/windowinputblock.h"

#include "controls/userinput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The window of the widget that `object` is or belongs to: a shortcut is delivered to the
// action or shortcut object that owns it, a child of its widget.
QWidget *windowOf(QObject *object)
{
    for (; object; object = object->parent()) {
        if (object->isWidgetType())
            return static_cast<QWidget *>(object)->window();
    }
    return nullptr;
}

} // namespace

WindowInputBlock::WindowInputBlock(QWidget *window, std::function<void()> onEscape)
    : m_window(window)
    , m_onEscape(std::move(onEscape))
{
    QCoreApplication::instance()->installEventFilter(this);
}

WindowInputBlock::~WindowInputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowInputBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
        m_quitAsked = true;
        m_onEscape();
        return true;
    }
    // Closing the window would end the job's owner under it.
    const bool blocked = isUserInput(event->type()) || event->type() == QEvent::Close;
    if (!blocked || windowOf(watched) != m_window->window())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept(); // claims the key, so no shortcut of the window fires
        break;
    case QEvent::Close:
        event->ignore(); // the window stays open, as behind a window-modal dialog
        break;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            m_onEscape();
        break;
    default:
        break;
    }
    return true;
}
