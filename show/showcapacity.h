#pragma once

#include "model/namedfigure.h"

#include <cstddef>
#include <vector>

// How much of the tree and of the exported program a show takes, shown before anything is
// stored or written.
struct ShowCapacity {
    std::size_t figuresThatPlay = 0; // what the tree stores; the others take no room there
    std::size_t treeBytes = 0; // the show's image in the tree's flash
    std::size_t treeCapacity = 0;
    std::size_t firmwareBytes = 0; // at least what the exported program takes of the board
    std::size_t firmwareCapacity = 0;

    bool fitsTree() const { return treeBytes <= treeCapacity; }
    bool fitsFirmware() const { return firmwareBytes <= firmwareCapacity; }
};

ShowCapacity showCapacity(const std::vector<NamedFigure> &figures);
