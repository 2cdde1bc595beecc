#include "showui/panelactions.h"

#include "messages/guarded.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

QAction *addPanelAction(QWidget *panel, QMenu *menu, const QString &text, const QKeySequence &key,
                        std::function<void()> handler)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(action, &QAction::triggered, panel,
                     [handler = std::move(handler)] { runGuarded(handler); });
    // A menu's action only takes its key within its menu bar's widget: the panel holds it too.
    panel->addAction(action);
    return action;
}
