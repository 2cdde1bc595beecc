/*
 * Turns menu actions, keys, dragged rows and activated rows into edits of the show. An edit
 * handler reads the list's selection, works out a target row from it and hands both to the
 * document's ShowEdits. The answer comes back through rowsTouched, which selectRows turns into the
 * new selection. The edit handlers leave the selection to that signal, so a key pressed again
 * works on the rows that the step before reported.
 */
#include "showui/showlistedits.h"

#include "document/figuredocument.h"
#include "figurefile/figurereader.h"
#include "messages/guarded.h"
#include "show/showfile.h"
#include "showdocument/showdocument.h"
#include "showdocument/showedits.h"
#include "showdocument/showmodel.h"
#include "showui/panelactions.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTableView>

#include <algorithm>

ShowListEdits::ShowListEdits(ShowDocument &show, FigureDocument &designer, QTableView &list,
                             QWidget &panel, QMenu &menu)
    : QObject(&panel)
    , m_show(show)
    , m_designer(designer)
    , m_list(list)
{
    // Holds references to the constructor's parameters, so it may only be used in here; the
    // handlers passed to it outlive the constructor and therefore capture `this` alone.
    const auto add = [&](const QString &text, const QKeySequence &key, auto handler) {
        addPanelAction(&panel, &menu, text, key, handler);
    };
    add(tr("Cu&t"), QKeySequence::Cut, [this] { cutFigures(); });
    add(tr("&Copy"), QKeySequence::Copy, [this] { copyFigures(); });
    add(tr("&Paste"), QKeySequence::Paste, [this] { pasteFigures(); });
    menu.addSeparator();
    add(tr("&Add the designer's figure"), QKeySequence(Qt::Key_Insert), [this] { addFigure(); });
    add(tr("&Replace with the designer's figure"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { replaceFigure(); });
    add(tr("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { duplicateFigures(); });
    add(tr("Re&move"), QKeySequence(Qt::Key_Delete), [this] { removeFigures(tr("Remove")); });
    add(tr("Move u&p"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveBy(-1); });
    add(tr("Move do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { moveBy(1); });
    menu.addSeparator();
    add(tr("Select a&ll"), QKeySequence::SelectAll, [this] { m_list.selectAll(); });

    // A drag in the list changes nothing by itself: the model only asks for the move, and it goes
    // through the same edits as the keys.
    connect(&m_show.model(), &ShowModel::moveRequested, this,
            [this](const std::vector<int> &rows, int before) {
                runGuarded([&] { m_show.edits().move(rows, before); });
            });
    connect(&m_show.edits(), &ShowEdits::rowsTouched, this, &ShowListEdits::selectRows);
    connect(&m_list, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        runGuarded([&] { loadIntoDesigner(index.row()); });
    });
}

std::vector<int> ShowListEdits::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : m_list.selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model gives rows in no promised order. The callers take front() as the topmost
    // row and back() as the lowest, which holds only after sorting.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<NamedFigure> ShowListEdits::selectedFigures() const
{
    std::vector<NamedFigure> figures;
    for (const int row : selectedRows())
        figures.push_back(m_show.show().at(row));
    return figures;
}

void ShowListEdits::selectRows(int first, int count)
{
    const ShowModel &model = m_show.model();
    QItemSelectionModel *selection = m_list.selectionModel();
    // Without rows to select, the current row still moves to `first`, so the keyboard keeps its
    // place. A `first` outside the model, as in an emptied list, leaves the current row alone.
    if (count <= 0) {
        selection->clearSelection();
        if (first >= 0 && first < model.rowCount())
            selection->setCurrentIndex(model.index(first, 0), QItemSelectionModel::NoUpdate);
        return;
    }
    // The last row is inclusive: `first` 4 and `count` 3 select rows 4 to 6.
    const QItemSelection rows(model.index(first, 0),
                              model.index(first + count - 1, ShowModel::ColumnCount - 1));
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row without touching the selection just made.
    selection->setCurrentIndex(model.index(first, 0), QItemSelectionModel::NoUpdate);
    m_list.scrollTo(model.index(first, 0));
}

void ShowListEdits::addFigure()
{
    const std::vector<int> rows = selectedRows();
    // Goes in below the lowest selected row, or at the end when none is selected: rows 1 and 4
    // selected give row 5.
    const int row = rows.empty() ? m_show.model().rowCount() : rows.back() + 1;
    m_show.edits().insert(row, { m_designer.namedFigure() }, tr("Add"));
}

void ShowListEdits::replaceFigure()
{
    const std::vector<int> rows = selectedRows();
    // With none or several rows selected the target would be unclear, so nothing happens.
    if (rows.size() == 1)
        m_show.edits().replace(rows.front(), m_designer.namedFigure());
}

void ShowListEdits::removeFigures(const QString &verb)
{
    m_show.edits().remove(selectedRows(), verb);
}

void ShowListEdits::duplicateFigures()
{
    const std::vector<int> rows = selectedRows();
    if (!rows.empty())
        m_show.edits().insert(rows.back() + 1, selectedFigures(), tr("Duplicate"));
}

void ShowListEdits::moveBy(int offset)
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    // The target is the row to land before, counted as the rows stand before the move. Rows 2 and
    // 3 moved up go before row 1; moved down they go before row 5, past row 4, hence the 2. A
    // selection that touches the edge stays put.
    if (offset < 0 && rows.front() > 0)
        m_show.edits().move(rows, rows.front() - 1);
    else if (offset > 0 && rows.back() + 1 < m_show.model().rowCount())
        m_show.edits().move(rows, rows.back() + 2);
}

void ShowListEdits::copyFigures()
{
    const std::vector<NamedFigure> figures = selectedFigures();
    // An empty selection leaves the clipboard's contents as they are.
    if (!figures.empty())
        QApplication::clipboard()->setText(QString::fromStdString(showText(figures)));
}

void ShowListEdits::cutFigures()
{
    // The copy comes first, since it reads the selected rows that the removal takes away.
    copyFigures();
    removeFigures(tr("Cut"));
}

void ShowListEdits::pasteFigures()
{
    const QString text = QApplication::clipboard()->text();
    // The text is read in full before the show is touched, so an exception from the reader leaves
    // the list unchanged.
    const std::vector<NamedFigure> figures
            = ReadFigureText(text.toStdString(), tr("The clipboard").toStdString());
    const std::vector<int> rows = selectedRows();
    m_show.edits().insert(rows.empty() ? m_show.model().rowCount() : rows.back() + 1, figures,
                          tr("Paste"));
}

void ShowListEdits::loadIntoDesigner(int row)
{
    if (row >= 0 && row < m_show.model().rowCount())
        m_designer.load(m_show.show().at(row));
}
