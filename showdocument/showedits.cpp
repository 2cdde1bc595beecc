/*
 * Turns edits of the figure list into undo steps. An edit first settles its rows and copies the
 * figures it needs, then pushes a step holding two functions, one to do it and one to take it
 * back. The stack runs these against the model, and the rows they return go out as rowsTouched.
 * The functions keep plain row numbers, which stay right because the stack replays steps strictly
 * in order, so the list must not be changed behind the history's back.
 */
#include "showdocument/showedits.h"

#include "showdocument/showmodel.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>
#include <numeric>

// A step that does and undoes through functions returning the rows it left its figures at
// (first, count).
class ShowEdits::Step : public QUndoCommand
{
public:
    using Apply = std::function<std::pair<int, int>()>;

    Step(ShowEdits &edits, const QString &name, Apply redo, Apply undo)
        : QUndoCommand(name)
        , m_edits(edits)
        , m_redo(std::move(redo))
        , m_undo(std::move(undo))
    {
    }

    void redo() override { run(m_redo); }
    void undo() override { run(m_undo); }

private:
    void run(const Apply &apply)
    {
        // The model is changed first, so that whoever hears the signal finds the rows already in
        // place.
        const auto [first, count] = apply();
        emit m_edits.rowsTouched(first, count);
    }

    ShowEdits &m_edits;
    Apply m_redo;
    Apply m_undo;
};

QString figuresWord(const std::vector<NamedFigure> &figures)
{
    if (figures.size() == 1) {
        const QString name = QString::fromStdString(figures.front().name);
        return name.isEmpty() ? ShowEdits::tr("a figure without a name") : name;
    }
    // Qt fills in %n from the last argument and picks the plural form from it.
    return ShowEdits::tr("%n figures", nullptr, int(figures.size()));
}

ShowEdits::ShowEdits(ShowModel &model, QUndoStack &stack, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_stack(stack)
{
}

void ShowEdits::push(const QString &name, std::function<std::pair<int, int>()> redo,
                     std::function<std::pair<int, int>()> undo)
{
    // QUndoStack::push takes ownership of the step and calls its redo at once, so this is where
    // the edit first happens. What the undo needs must be copied before this call.
    m_stack.push(new Step(*this, name, std::move(redo), std::move(undo)));
}

std::vector<int> ShowEdits::validRows(std::vector<int> rows) const
{
    // Sorting comes first because std::unique only drops neighbours that are equal. In a show of 4
    // figures, rows 4, 1, 1 and -1 come out as 1 alone.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= m_model.show().size(); });
    return rows;
}

std::vector<NamedFigure> ShowEdits::figuresAt(const std::vector<int> &rows) const
{
    std::vector<NamedFigure> figures;
    for (const int row : rows)
        figures.push_back(m_model.show().at(row));
    return figures;
}

void ShowEdits::insert(int row, const std::vector<NamedFigure> &figures, const QString &verb)
{
    if (figures.empty())
        return;
    const int count = int(figures.size());
    push(
            tr("%1 %2").arg(verb, figuresWord(figures)),
            [this, row, figures, count] {
                m_model.insertFigures(row, figures);
                return std::pair(row, count);
            },
            [this, row, count] {
                // Two figures put in at row 3 are taken back as rows 3 and 4. The count of 0
                // returned says that nothing is left there to select.
                std::vector<int> rows(static_cast<std::size_t>(count));
                std::iota(rows.begin(), rows.end(), row);
                m_model.takeRows(rows);
                return std::pair(row, 0);
            });
}

void ShowEdits::remove(const std::vector<int> &rows, const QString &verb)
{
    const std::vector<int> sorted = validRows(rows);
    if (sorted.empty())
        return;
    // Copied now, because the push below already takes the rows out and the undo needs their
    // figures.
    const std::vector<NamedFigure> figures = figuresAt(sorted);
    push(
            tr("%1 %2").arg(verb, figuresWord(figures)),
            [this, sorted] {
                m_model.takeRows(sorted);
                return std::pair(sorted.front(), 0);
            },
            [this, sorted, figures] {
                // Back where each stood, from the top down, so each row is right as it goes in.
                for (std::size_t i = 0; i < sorted.size(); ++i)
                    m_model.insertFigures(sorted[i], { figures[i] });
                // The rows are told as one span: putting back rows 1 and 4 gives first 1 and count
                // 4, with the untouched rows 2 and 3 included.
                return std::pair(sorted.front(), int(sorted.back() - sorted.front() + 1));
            });
}

void ShowEdits::replace(int row, const NamedFigure &figure)
{
    const NamedFigure before = m_model.show().at(row);
    push(
            tr("Replace %1").arg(figuresWord({ before })),
            [this, row, figure] {
                m_model.replaceRow(row, figure);
                return std::pair(row, 1);
            },
            [this, row, before] {
                m_model.replaceRow(row, before);
                return std::pair(row, 1);
            });
}

void ShowEdits::move(const std::vector<int> &rows, int before)
{
    const std::vector<int> sorted = validRows(rows);
    if (sorted.empty())
        return;
    // A move that leaves every row where it is is no step.
    const int count = int(sorted.size());
    // The rows above the drop point leave before the block goes in, so the target moves up by
    // their number. Moving rows 1 and 2 before row 3 gives above 2 and target 1, where they
    // already stand, so no step is made. Before row 4 the target is 2, and a step is pushed.
    const int above = int(std::lower_bound(sorted.begin(), sorted.end(), before) - sorted.begin());
    const int target = std::clamp(before, 0, m_model.show().size()) - above;
    if (sorted.front() == target && sorted.back() == target + count - 1)
        return;
    const std::vector<NamedFigure> figures = figuresAt(sorted);
    push(
            tr("Move %1").arg(figuresWord(figures)),
            [this, sorted, before, count] {
                return std::pair(m_model.moveRows(sorted, before), count);
            },
            [this, sorted, target, count] {
                // The block is taken from the target worked out above, which must therefore agree
                // with the row that moveRows returns. In a show of 5, rows 0 and 2 moved before
                // row 4 stand at 2 and 3; the undo takes those two and puts them back at 0, then
                // at 2.
                std::vector<int> moved(static_cast<std::size_t>(count));
                std::iota(moved.begin(), moved.end(), target);
                const std::vector<NamedFigure> figures = m_model.takeRows(moved);
                for (std::size_t i = 0; i < sorted.size(); ++i)
                    m_model.insertFigures(sorted[i], { figures[i] });
                return std::pair(sorted.front(), int(sorted.back() - sorted.front() + 1));
            });
}
