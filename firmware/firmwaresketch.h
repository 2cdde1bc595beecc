#pragma once

#include "model/namedfigure.h"

#include <string>
#include <string_view>
#include <vector>

// The program for the tree's board, an ATmega328P at 16 MHz (Arduino Uno, Nano and their
// clones), as one Arduino sketch that is also plain avr-libc C and C++. It plays the figures
// one after another in an endless loop, each called as the line Save writes; a figure that
// plays nothing stays in the file as a comment. Its pins and their polarity are settings at
// the top of the file.

// The text of NAME.ino. Throws PinelumeError (Export) naming the first
// figure whose name cannot go in.
std::string firmwareSketch(const std::vector<NamedFigure> &figures);

// Writes the program for the figures into `path`, all or nothing as Save does. Needs no
// compiler. Throws PinelumeError (Export, or Write for a failed write) with a message
// naming what went wrong, before writing anything when the program might not fit the board's
// flash (see firmwaresize.h).
void exportFirmware(const std::vector<NamedFigure> &figures, const std::string &path);
