#include "firmware/firmwaresize.h"

#include "model/playschedule.h"

#include <cstdint>

// Measured with avr-gcc 5.4 -Os for the ATmega328P (avr-size, .text and .data): no figure
// 1,070 bytes (C++ 6 more); Red 100 and 300 times 8,712 and 23,912 bytes, 76 a figure;
// figures whose forty argument bytes all differ and none is zero 1,260, 15,878 bytes for 1
// and 100 figures, 148 a figure, and 300 of them overflow the flash.
//
// The bound holds each figure's call at its worst: every argument byte loaded into a register
// and then pushed or moved (4 bytes of code), a zero byte taken from the zero register
// (2 bytes), the call itself and the clean-up of the stack after it. The compiler does better,
// keeping constants that repeat in registers. A figure left as a comment costs nothing.

namespace {

// The program without any figure, with room for the loop around the figures (28 bytes) and
// for other builds of the same code.
constexpr std::size_t ProgramBytes = 1280;
// The call (4 bytes) and the stack's clean-up after it (at most 16 bytes).
constexpr std::size_t CallBytes = 20;
constexpr std::size_t LoadedByteBytes = 4;
constexpr std::size_t ZeroByteBytes = 2;

std::size_t argumentBytes(std::int32_t value)
{
    std::size_t bytes = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const bool zero = ((std::uint32_t(value) >> shift) & 0xffu) == 0;
        bytes += zero ? ZeroByteBytes : LoadedByteBytes;
    }
    return bytes;
}

std::size_t callBytes(const FigureState &figure)
{
    std::size_t bytes = CallBytes + argumentBytes(figure.FrameCount)
                        + argumentBytes(figure.DelayMs);
    for (const std::int32_t slot : figure.BlinkOrder)
        bytes += argumentBytes(slot);
    return bytes;
}

} // namespace

std::size_t firmwareFlashBound(const std::vector<NamedFigure> &figures)
{
    std::size_t bytes = ProgramBytes;
    for (const NamedFigure &figure : figures) {
        FigureState scheduled = figure.figure;
        if (!schedulePlayback(scheduled).isEmpty())
            bytes += callBytes(figure.figure);
    }
    return bytes;
}
