#pragma once

#include <string>
#include <string_view>

struct FigureState;

// The figure as the one line of program source a saved figure file holds:
// SomeOne (frames,slot0,...,slot7,delay);     //name   followed by CR LF.
// The name goes in unchanged, so the file can be found again by its comment.
std::string FigureLine(const FigureState &figure, std::string_view name);

// The same line without its line end: what is copied, or written into a program.
std::string FigureCallLine(const FigureState &figure, std::string_view name);
