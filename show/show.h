#pragma once

#include "model/namedfigure.h"

#include <cstdint>
#include <vector>

// A list of figures that play one after another, as the tree plays its show: each figure
// starts when the last wait of the one before ends, so a start is the sum of the durations
// before it and nothing drifts across a boundary. A figure that plays nothing on the tree (no
// frame, no LED or no delay) takes no time and is passed over. Times past the 64-bit range of
// milliseconds read NeverMs.
//
// Rows count from 0. Starts are kept from one edit to the next and worked out again only from
// the first row an edit touched, so a long show stays quick to change at its end.
class Show
{
public:
    Show() = default;
    explicit Show(std::vector<NamedFigure> figures);

    int size() const { return int(m_figures.size()); }
    bool isEmpty() const { return m_figures.empty(); }
    const NamedFigure &at(int row) const { return m_figures[std::size_t(row)]; }
    const std::vector<NamedFigure> &figures() const { return m_figures; }
    std::vector<FigureState> states() const;

    // Puts the figures before row `row` (size() appends).
    void insert(int row, const std::vector<NamedFigure> &figures);
    // Takes out the rows (in any order, each once) and returns their figures in show order.
    std::vector<NamedFigure> take(std::vector<int> rows);
    void replace(int row, const NamedFigure &figure);
    // Moves the rows (in any order, each once) to stand together, in show order, where the
    // figure at row `before` stood before the move (size() for the end); a figure among them
    // stays where it is. Returns the row the first of them stands at now.
    int move(std::vector<int> rows, int before);

    // How long the figure plays in the show: 0 for one that plays nothing on the tree.
    std::int64_t durationMs(int row) const { return m_durations[std::size_t(row)]; }
    std::int64_t startMs(int row) const;
    std::int64_t totalMs() const;
    // The row playing `ms` after the show's start: the last one that starts at or before it
    // and takes time; -1 when none does, or once the show is over.
    int rowAt(std::int64_t ms) const;

private:
    void changedFrom(int row);
    void updateStarts() const;

    std::vector<NamedFigure> m_figures;
    std::vector<std::int64_t> m_durations;
    // m_starts[i] is when row i starts, m_starts[size()] the total; right up to m_validStarts.
    mutable std::vector<std::int64_t> m_starts { 0 };
    mutable std::size_t m_validStarts = 1;
};

// How long the figure takes in a show (PlaySchedule::listDurationMs).
std::int64_t showDurationMs(const FigureState &figure);
