#pragma once

#include <QObject>

class QAction;
class QWidget;

// Gives the keys of the window's undo and redo actions to those actions even in a text field,
// which would otherwise take them for the undo of its own text: in this window a field's
// history is the figure's.
class UndoKeys : public QObject
{
    Q_OBJECT

public:
    UndoKeys(QAction *undo, QAction *redo, QObject *parent = nullptr);

    // Takes the undo and redo keys pressed in `editor`.
    void watch(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *actionFor(const QEvent *event) const;

    QAction *m_undo;
    QAction *m_redo;
};
