#include "undo/undokeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

UndoKeys::UndoKeys(QAction *undo, QAction *redo, QObject *parent)
    : QObject(parent)
    , m_undo(undo)
    , m_redo(redo)
{
}

void UndoKeys::watch(QWidget *editor)
{
    editor->installEventFilter(this);
}

QAction *UndoKeys::actionFor(const QEvent *event) const
{
    const QKeySequence keys(static_cast<const QKeyEvent *>(event)->keyCombination());
    for (QAction *action : { m_undo, m_redo }) {
        if (action->shortcuts().contains(keys))
            return action;
    }
    return nullptr;
}

bool UndoKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    QAction *action = actionFor(event);
    if (!action)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claimed, so the key comes here as a key press whether or not the editor would have
        // claimed it, and the window's shortcut does not fire a second time.
        event->accept();
    } else {
        action->trigger();
    }
    return true;
}
