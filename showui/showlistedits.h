#pragma once

#include "model/namedfigure.h"

#include <QObject>

#include <vector>

class FigureDocument;
class QMenu;
class QTableView;
class QWidget;
class ShowDocument;

// The edits of the show's list from the panel's Edit menu and keys: the designer's figure added
// (Insert) or put in place of the selected one (Ctrl+R), the selected figures duplicated,
// removed, moved (Alt+Up, Alt+Down, or dragged), cut, copied and pasted as figure lines, and a
// row's figure loaded into the designer (Enter, a double-click). Each edit is one step of the
// show's history; the rows a step touched are selected after it, and after its undo.
class ShowListEdits : public QObject
{
    Q_OBJECT

public:
    ShowListEdits(ShowDocument &show, FigureDocument &designer, QTableView &list, QWidget &panel,
                  QMenu &menu);

    // Selects `count` rows from `first`, or none with the current row at `first`.
    void selectRows(int first, int count);
    std::vector<int> selectedRows() const;
    std::vector<NamedFigure> selectedFigures() const;

private:
    void addFigure();
    void replaceFigure();
    void removeFigures(const QString &verb);
    void duplicateFigures();
    void moveBy(int offset);
    void copyFigures();
    void cutFigures();
    void pasteFigures();
    void loadIntoDesigner(int row);

    ShowDocument &m_show;
    FigureDocument &m_designer;
    QTableView &m_list;
};
