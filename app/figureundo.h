#pragma once

#include "app/figurecontrols.h"
#include "app/figuresnapshot.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QLineEdit;
class QUndoStack;

// The figure's history of changes, for undo and redo.
//
// A step is recorded in one of two ways:
//  - a change the window makes (a reset, a click on the picture, a loaded figure, a toggle)
//    is a Step object held for its length: the parts it touched, however many fields it set,
//    become one step when it ends;
//  - a field's text accepted by its change handler is recorded by fieldChanged(); a run of
//    typing in one field is one step, as in a text editor, and any other change of a field (a
//    spinner's) is a step of its own. A refused entry never reaches fieldChanged(), so it
//    makes no step.
// Undo and redo write back the parts a step touched and nothing else, without the fields'
// change handlers, so they never record a step themselves.
class FigureUndo : public QObject
{
    Q_OBJECT

public:
    FigureUndo(const FigureControls &controls, QObject *parent = nullptr);

    QUndoStack *stack() const { return m_stack; }

    // One change made by the window, from its construction to its destruction. Steps made
    // while another is open belong to the outer one.
    class Step
    {
    public:
        Step(FigureUndo &undo, const QString &name);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        FigureUndo &m_undo;
        QString m_name;
        FigureSnapshot m_before;
    };

    // After `field`'s change handler accepted its new text (and stored its number).
    void fieldChanged(QLineEdit *field);

    void undo();
    void redo();

    // Keeps the window's actions named after the step they would undo or redo ("Undo
    // Reset_Fig") and enabled only when there is one.
    void nameActions(QAction *undo, QAction *redo);

private:
    void push(const QString &name, const FigureSnapshot &before, int typedField = -1);
    void remember();
    int fieldIndex(const QLineEdit *field) const;

    FigureControls m_controls;
    QUndoStack *m_stack;
    int m_openSteps = 0;
    QLineEdit *m_typedField = nullptr; // the field the user's last edit went to
    // The fields' texts and the numbers as the last step left them: what a field showed
    // before its text changed.
    std::array<QString, FigureFieldCount> m_knownTexts;
    FigureState m_knownFigure;
};
