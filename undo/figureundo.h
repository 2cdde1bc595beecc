#pragma once

#include "undo/figurecontrols.h"
#include "undo/figuresnapshot.h"

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QUndoGroup;
class QUndoStack;

// The figure's history of changes, for undo and redo. It follows the document:
//  - a step the document opens (a load, the reset, or a change the window groups with
//    FigureDocument::Step: a click on the picture, a toggle) becomes one step when it ends,
//    with everything it touched;
//  - a field's text the document accepted is a step of its own; a run of typing in one field
//    is one step, as in a text editor, and any other change of a field (a spinner's) is a step
//    of its own. A refused entry is no step.
// Undo and redo write back the parts a step touched and nothing else.
class FigureUndo : public QObject
{
    Q_OBJECT

public:
    FigureUndo(const FigureControls &controls, QObject *parent = nullptr);

    QUndoStack *stack() const { return m_stack; }

    void undo();
    void redo();

    // Keeps the window's actions named after the step the group's active history would undo
    // or redo ("Undo Reset_Fig", "Undo Move Star") and enabled only when there is one.
    static void nameActions(const QUndoGroup &group, QAction *undo, QAction *redo);

private:
    void startStep(const QString &name);
    void endStep();
    void fieldEdited(int field, FigureDocument::Edit edit);
    void push(const QString &name, const FigureSnapshot &before, int typedField = -1);
    void remember();

    FigureControls m_controls;
    QUndoStack *m_stack;
    int m_openSteps = 0;
    QString m_stepName;
    FigureSnapshot m_stepBefore;
    // The fields' texts and the numbers as the last step left them: what a field showed
    // before its text changed.
    FigureDocument::Texts m_knownTexts;
    FigureState m_knownFigure;
};
