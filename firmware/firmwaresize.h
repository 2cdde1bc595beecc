#pragma once

#include "model/namedfigure.h"

#include <cstddef>
#include <vector>

// How much of the board's flash the exported program takes, known before it is written.

// What a program may take: the ATmega328P's 32 KiB of flash less its 512-byte bootloader.
inline constexpr std::size_t BoardFlashBytes = 32 * 1024 - 512;

// At least the flash, code and start values, that avr-gcc -Os makes of the program that
// firmwareSketch writes for `figures`, in C or C++: an export that stays within
// BoardFlashBytes links and fits the board.
std::size_t firmwareFlashBound(const std::vector<NamedFigure> &figures);
