#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// Adds an action to one of the show panel's menus. Its key works only while the focus is in the
// panel (Qt::WidgetWithChildrenShortcut), so that the designer beside it in the same window
// keeps its own keys, some of them the same (Ctrl+O, Ctrl+Shift+T); its handler runs guarded.
QAction *addPanelAction(QWidget *panel, QMenu *menu, const QString &text, const QKeySequence &key,
                        std::function<void()> handler);
