#pragma once

#include "model/namedfigure.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QUndoStack;
class ShowModel;

// Every edit of the show as one step of the window's one history, named after what it did and
// to which figure ("Move Star", "Remove 3 figures"), so that Undo in either window takes back
// the last change of either. Undo and redo also select the rows they touched.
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

    // The list of a file, in place of the one shown: a step too, whose undo brings back the
    // list before, its file and whether it was saved.
    void open(const QString &path, const std::vector<NamedFigure> &figures);

    // The show's file, empty while it has none.
    const QString &path() const { return m_path; }
    // Whether the show changed since it was saved or opened, by the steps done and undone since.
    bool isModified() const;
    void markSaved(const QString &path);

signals:
    // After each step is done, undone or redone: the rows it left its figures at.
    void rowsTouched(int first, int count);
    // The file or whether it is saved changed.
    void stateChanged();

private:
    class Step;
    void push(const QString &name, std::function<std::pair<int, int>()> redo,
              std::function<std::pair<int, int>()> undo);
    void applied(std::uint64_t id, bool done);
    // Sorted, each once, all within the show.
    std::vector<int> validRows(std::vector<int> rows) const;
    std::vector<NamedFigure> figuresAt(const std::vector<int> &rows) const;
    std::uint64_t topId() const { return m_inForce.empty() ? 0 : m_inForce.back(); }

    ShowModel &m_model;
    QUndoStack &m_stack;
    QString m_path;
    // The ids of the show's steps in force, oldest first; the show as saved had m_savedTop on
    // top (0: none).
    std::vector<std::uint64_t> m_inForce;
    std::uint64_t m_savedTop = 0;
    std::uint64_t m_nextId = 1;
};

// "Star", or "3 figures": what a step names.
QString figuresWord(const std::vector<NamedFigure> &figures);
