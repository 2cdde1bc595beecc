#pragma once

#include "model/namedfigure.h"
#include "model/pinelumeerror.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A figure file is one line of source; a whole program holding figures is far smaller than this.
inline constexpr std::size_t MaxFigureFileBytes = 16 * 1024 * 1024;

// Every figure line in `text`, in order. A figure line is, with any spaces and tabs between
// the parts:  SomeOne ( ten decimal integers separated by commas ) ;  and optionally // and
// the name, which is the rest of the line as written (a CR before the LF is the line end).
// Anything else on a line makes it no figure line, and such lines are passed over, so a whole
// program can be read. `source` names the text in messages ("Red.txt", "The clipboard").
// Throws PinelumeError (Read), naming the source and the line, for a number that does not fit in 32
// bits, a name that is not UTF-8, or a text without any figure line.
std::vector<NamedFigure> ReadFigureText(std::string_view text, std::string_view source);

// The figures in the file at `path`, which also names it in messages. Throws PinelumeError
// (Read), with the errno where the system refused, for a file larger than MaxFigureFileBytes or one
// the system cannot read, as ReadFigureText.
std::vector<NamedFigure> ReadFigureFile(const std::string &path);
