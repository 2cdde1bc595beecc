#include "display/ledtoggle.h"

#include "display/ledlamp.h"

LedToggle toggleLed(LedPreview &preview, int led)
{
    const bool lit = preview.dark[std::size_t(led)]; // a dark LED turns lit, any other dark
    preview.dark[std::size_t(led)] = !lit;
    const LedRow &row = LedTable[led];
    return { lampRectOf(led), lampColourOf(led, lit), lit ? row.litGlyph() : row.darkGlyph };
}
