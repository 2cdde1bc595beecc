/*
 * Writes a figure as a call with its numbers and name; FigureLine only adds the line end to what
 * FigureCallLine builds.
 */
#include "figurefile/figureline.h"

#include "model/figurestate.h"

#include <charconv>
#include <cstdint>
#include <iterator>

namespace {

void appendNumber(std::string &line, std::int32_t value)
{
    char digits[12]; // room for "-2147483648"
    // An int32_t needs at most 11 characters, so this cannot fail and the error code is not looked
    // at.
    const std::to_chars_result end = std::to_chars(std::begin(digits), std::end(digits), value);
    line.append(digits, end.ptr);
}

} // namespace

std::string FigureLine(const FigureState &figure, std::string_view name)
{
    return FigureCallLine(figure, name) + "\r\n";
}

std::string FigureCallLine(const FigureState &figure, std::string_view name)
{
    std::string line = "SomeOne (";
    appendNumber(line, figure.FrameCount);
    for (const std::int32_t slot : figure.BlinkOrder) {
        line += ',';
        appendNumber(line, slot);
    }
    line += ',';
    appendNumber(line, figure.DelayMs);
    line += ");     //";
    line += name;
    return line;
}
