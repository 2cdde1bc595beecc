#pragma once

#include "model/namedfigure.h"

#include <string>
#include <vector>

// A show's file is text: one figure line per figure, in order, each exactly as Save writes it
// (CR LF after each), so that it reads back as any figure file does and its lines go into the
// board's program as they are.

// The figure lines of the figures. Throws PinelumeError (Write) naming the first figure whose
// name cannot stay inside its line's comment.
std::string showText(const std::vector<NamedFigure> &figures);

// Replaces the file with the show, all or nothing. Throws PinelumeError (Write) naming the file.
void writeShowFile(const std::string &path, const std::vector<NamedFigure> &figures);

// Every figure of the file, in order: a show, a saved figure or a whole program. Throws
// PinelumeError (Read) as ReadFigureFile.
std::vector<NamedFigure> readShowFile(const std::string &path);
