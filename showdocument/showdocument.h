#pragma once

#include <QObject>
#include <QString>

class QUndoStack;
class Show;
class ShowEdits;
class ShowModel;

// The show being edited, as one document: its figures (as the list's model), its file, and its
// own history of edits, whose clean state says whether it is saved. The show panel and the
// main window share it; it knows no widget.
//
// The history is the show's alone: the window's Undo and Redo follow it through a QUndoGroup
// while the show has the focus, and the figure's history otherwise.
class ShowDocument : public QObject
{
    Q_OBJECT

public:
    explicit ShowDocument(QObject *parent = nullptr);

    ShowModel &model() const { return *m_model; }
    const Show &show() const;
    ShowEdits &edits() const { return *m_edits; }
    QUndoStack *undoStack() const { return m_stack; }

    // The show's file, empty while it has none.
    const QString &path() const { return m_path; }
    // "Party.txt", or "Untitled show" while it has no file.
    QString displayName() const;
    // Whether the show changed since it was opened or saved, by its history's clean state:
    // edits undone back to the show as saved leave it unmodified.
    bool isModified() const;

    // Reads the file as the show, with a history of its own from there. Throws PinelumeError
    // (the show stays as it was).
    void open(const QString &path);
    // Writes the show to the file, which becomes its file, and marks it saved. Throws
    // PinelumeError naming the file (the show stays unsaved).
    void saveAs(const QString &path);

signals:
    // Its file, or whether it is saved, changed.
    void stateChanged();

private:
    ShowModel *m_model;
    QUndoStack *m_stack;
    ShowEdits *m_edits;
    QString m_path;
};
