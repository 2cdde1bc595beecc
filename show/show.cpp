/*
 * Keeps the figures and their durations as two parallel vectors, with the start times as running
 * sums derived from them. Each edit changes both vectors alike and then calls changedFrom(), which
 * marks the later starts stale; the time queries call updateStarts() first, which fills in just
 * the stale part. That happens inside const methods through mutable members, so even reads from
 * several threads need a lock.
 */
#include "show/show.h"

#include "firmware/showcodec.h"
#include "model/playschedule.h"

#include <algorithm>
#include <iterator>

namespace {

std::int64_t saturatingSum(std::int64_t a, std::int64_t b)
{
    // Compares before adding, since the sum itself could overflow; this holds only for times of 0
    // or more.
    return a >= NeverMs - b ? NeverMs : a + b;
}

// Sorted, each row once, all within the show.
std::vector<int> sortedRows(std::vector<int> rows, int size)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [size](int row) { return row < 0 || row >= size; });
    return rows;
}

} // namespace

std::int64_t showDurationMs(const FigureState &figure)
{
    return schedulePlayback(figure).listDurationMs();
}

Show::Show(std::vector<NamedFigure> figures)
{
    insert(0, figures);
}

std::vector<FigureState> Show::states() const
{
    std::vector<FigureState> states;
    states.reserve(m_figures.size());
    for (const NamedFigure &figure : m_figures)
        states.push_back(figure.figure);
    return states;
}

void Show::insert(int row, const std::vector<NamedFigure> &figures)
{
    row = std::clamp(row, 0, size());
    m_figures.insert(m_figures.begin() + row, figures.begin(), figures.end());
    std::vector<std::int64_t> durations;
    durations.reserve(figures.size());
    for (const NamedFigure &figure : figures)
        durations.push_back(showDurationMs(figure.figure));
    m_durations.insert(m_durations.begin() + row, durations.begin(), durations.end());
    changedFrom(row);
}

std::vector<NamedFigure> Show::take(std::vector<int> rows)
{
    rows = sortedRows(std::move(rows), size());
    std::vector<NamedFigure> taken;
    if (rows.empty())
        return taken;
    taken.reserve(rows.size());
    // Closes the gaps in one pass: rows that stay slide down to `kept`. As the pass starts at a
    // row being taken, `kept` is behind `row` at every move, so no figure is moved onto itself.
    std::size_t kept = std::size_t(rows.front());
    std::size_t next = 0;
    for (std::size_t row = std::size_t(rows.front()); row < m_figures.size(); ++row) {
        if (next < rows.size() && std::size_t(rows[next]) == row) {
            taken.push_back(std::move(m_figures[row]));
            ++next;
            continue;
        }
        m_figures[kept] = std::move(m_figures[row]);
        m_durations[kept] = m_durations[row];
        ++kept;
    }
    m_figures.resize(kept);
    m_durations.resize(kept);
    changedFrom(rows.front());
    return taken;
}

void Show::replace(int row, const NamedFigure &figure)
{
    // The row is not clamped as in insert(), so it must already exist.
    m_figures[std::size_t(row)] = figure;
    m_durations[std::size_t(row)] = showDurationMs(figure.figure);
    changedFrom(row);
}

int Show::move(std::vector<int> rows, int before)
{
    rows = sortedRows(std::move(rows), size());
    if (rows.empty())
        return std::clamp(before, 0, size());
    // Where `before` stands once the rows are out: less the rows above it.
    const auto above = std::lower_bound(rows.begin(), rows.end(), before);
    // With five figures, moving rows 1 and 3 before row 4 gives 4 - 2 = 2, and the order becomes
    // 0, 2, 1, 3, 4.
    const int target = std::clamp(before, 0, size()) - int(std::distance(rows.begin(), above));
    std::vector<NamedFigure> moving = take(rows);
    insert(target, moving);
    return target;
}

std::int64_t Show::startMs(int row) const
{
    updateStarts();
    return m_starts[std::size_t(row)];
}

std::int64_t Show::totalMs() const
{
    updateStarts();
    return m_starts.back();
}

// With durations 100, 0 and 50 the starts are 0, 100, 100 and the total 150: at 100 ms the search
// lands on row 2, past the row without time.
int Show::rowAt(std::int64_t ms) const
{
    updateStarts();
    if (ms < 0 || ms >= m_starts.back())
        return -1;
    // The last start at or before ms; rows that take no time share it with the next one.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end() - 1, ms);
    int row = int(std::distance(m_starts.begin(), after)) - 1;
    while (row >= 0 && m_durations[std::size_t(row)] == 0)
        --row;
    return row;
}

void Show::changedFrom(int row)
{
    m_starts.resize(m_figures.size() + 1);
    // The start of `row` itself depends only on the rows before it, so it stays valid; the minimum
    // keeps an earlier edit further up from being forgotten.
    m_validStarts = std::min(m_validStarts, std::size_t(row) + 1);
}

void Show::updateStarts() const
{
    for (std::size_t row = m_validStarts; row < m_starts.size(); ++row)
        m_starts[row] = saturatingSum(m_starts[row - 1], m_durations[row - 1]);
    m_validStarts = m_starts.size();
}
