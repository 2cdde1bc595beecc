/*
 * Measures one show two ways: measureShow() gets the bare states, stripped of their names, for the
 * tree's figures, while firmwareFlashBound() takes the named figures whole and is paired with
 * BoardFlashBytes.
 */
#include "show/showcapacity.h"

#include "firmware/firmwaresize.h"
#include "firmware/showcodec.h"

ShowCapacity showCapacity(const std::vector<NamedFigure> &figures)
{
    std::vector<FigureState> states;
    states.reserve(figures.size());
    for (const NamedFigure &figure : figures)
        states.push_back(figure.figure);
    const ShowSize tree = measureShow(states);
    ShowCapacity capacity;
    capacity.figuresThatPlay = tree.figures;
    capacity.treeBytes = tree.bytes;
    capacity.treeCapacity = tree.capacity;
    capacity.firmwareBytes = firmwareFlashBound(figures);
    capacity.firmwareCapacity = BoardFlashBytes;
    return capacity;
}
