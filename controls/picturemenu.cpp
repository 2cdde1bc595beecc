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

    // The picture takes no focus, and the Menu key opens a field's own menu, so another key
    // is needed; F10 is the menu key where a window has a menu bar.
    auto *open = new QAction(window);
    open->setObjectName(QStringLiteral("openPictureMenu"));
    open->setShortcut(QKeySequence(Qt::Key_F10));
    open->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(open, &QAction::triggered, this,
            [this] { runGuarded([this] { popupFromKeyboard(); }); });
    window->addAction(open);
}

QAction *PictureMenu::addAction(const QString &text, const QKeySequence &shortcut,
                                std::function<void()> handler)
{
    auto *action = new QAction(text, m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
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

// At the window's top left corner, over the picture, with the first entry chosen so that a
// screen reader names it at once.
void PictureMenu::popupFromKeyboard()
{
    QMenu *shown = menu();
    shown->popup(m_window->mapToGlobal(QPoint(0, 0)));
    if (!shown->actions().isEmpty())
        shown->setActiveAction(shown->actions().constFirst());
}
