#pragma once

#include "model/namedfigure.h"

#include <string_view>
#include <vector>

// The figure that `pinelume --export OUT --figure CHOICE FIGURE_FILE` exports, out of the
// figures read from `source`. CHOICE is a figure's name (UTF-8, as its line's comment holds
// it), or, when it is all digits, the figure's position counting from 1; an empty CHOICE takes
// the file's only figure. Throws PinelumeError, naming `source`, for a file of several figures
// and no CHOICE, a name no figure has (listing the figures), a name several figures share, or
// a position out of range.
const NamedFigure &selectFigure(const std::vector<NamedFigure> &figures, std::string_view choice,
                                std::string_view source);
