#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class QWidget;

// The menu a right click on the picture opens: the way in to every feature beyond the window's
// fixed controls. Each action's shortcut works anywhere in the designer (a field too), but not in
// a panel beside it in the same window, whose keys may be the same ones; an action for the whole
// window says so with its own shortcut context. Its handler runs guarded, and like all input,
// not while a figure plays. F10 opens it from the keyboard.
class PictureMenu : public QObject
{
    Q_OBJECT

public:
    // `window` (the designer) takes the shortcuts, a right click on `picture` opens the menu.
    PictureMenu(QWidget *window, QWidget *picture);

    QAction *addAction(const QString &text, const QKeySequence &shortcut,
                       std::function<void()> handler);
    const QList<QAction *> &actions() const { return m_actions; }
    // Built when first needed.
    QMenu *menu();

private:
    void popup(QPoint position);
    void popupFromKeyboard();

    QWidget *m_window;
    QWidget *m_picture;
    QList<QAction *> m_actions;
    QMenu *m_menu = nullptr;
};
