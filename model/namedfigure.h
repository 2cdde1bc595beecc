#pragma once

#include "model/figurestate.h"

#include <string>

// A figure together with the name its line carries in its comment, as saved and read back.
struct NamedFigure {
    FigureState figure;
    std::string name;

    friend bool operator==(const NamedFigure &, const NamedFigure &) = default;
};
