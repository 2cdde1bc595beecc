#pragma once

#include "model/namedfigure.h"

#include <QObject>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QUndoStack;
class ShowModel;

// Every edit of the show's list as one step of the show's history, named after what it did and
// to which figure ("Move Star", "Remove 3 figures"). Undo and redo also tell the rows they
// touched, so that the list selects them.
class ShowEdits : public QObject
{
    Q_OBJECT

public:
    ShowEdits(ShowModel &model, QUndoStack &stack, QObject *parent = nullptr);

    // `verb` names the step: tr("Add"), tr("Paste"), ...
    void insert(int row, const std::vector<NamedFigure> &figures, const QString &verb);
    void remove(const std::vector<int> &rows, const QString &verb);
    void replace(int row, const NamedFigure &figure);
    void move(const std::vector<int> &rows, int before);

signals:
    // After each step is done, undone or redone: the rows it left its figures at.
    void rowsTouched(int first, int count);

private:
    class Step;
    void push(const QString &name, std::function<std::pair<int, int>()> redo,
              std::function<std::pair<int, int>()> undo);
    // Sorted, each once, all within the show.
    std::vector<int> validRows(std::vector<int> rows) const;
    std::vector<NamedFigure> figuresAt(const std::vector<int> &rows) const;

    ShowModel &m_model;
    QUndoStack &m_stack;
};

// "Star", or "3 figures": what a step names.
QString figuresWord(const std::vector<NamedFigure> &figures);
