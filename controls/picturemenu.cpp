#include "controls/picturemenu.h"

#include "messages/guarded.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

PictureMenu::PictureMenu(QWidget *window, QWidget *picture)
    : QObject(window)
    , m_window(window)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("pictureMenuActions"));
    picture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(picture, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { runGuarded([this, position] { popup(position); }); });
}

QAction *PictureMenu::addAction(const QString &text, const QKeySequence &shortcut,
                                std::function<void()> handler)
{
    auto *action = new QAction(text, m_window);
    action->setShortcut(shortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { runGuarded(handler); });
    m_window->addAction(action); // the shortcut works without the menu
    m_actions << action;
    if (m_menu)
        m_menu->addAction(action);
    return action;
}

QMenu *PictureMenu::menu()
{
    if (!m_menu) {
        m_menu = new QMenu(m_window);
        m_menu->setObjectName(QStringLiteral("pictureMenu"));
        m_menu->addActions(m_actions);
    }
    return m_menu;
}

void PictureMenu::popup(QPoint position)
{
    menu()->popup(m_picture->mapToGlobal(position));
}
