#pragma once

#include "model/ledtable.h"

// How an LED shows on the lamp layer: the square of its lamp, and its colour lit or dark.
constexpr LampRect lampRectOf(int led)
{
    return LampRectAt(LedTable[led].position);
}

constexpr ColorValue lampColourOf(int led, bool lit)
{
    return lit ? ColorOf(LedTable[led].lit) : ColorOf(DarkRgb);
}
