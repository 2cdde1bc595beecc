#include "display/ledtoggle.h"

LedToggle toggleLed(FigureState &state, int led)
{
    const LedRow &row = LedTable[led];
    const ColorValue dark = ColorOf(DarkRgb);
    const ColorValue lit = ColorOf(row.lit);
    const LampRect lamp = LampRectAt(row.position);

    if (state.LedDark[led] == 0) {
        state.LedDark[led] = 1;
        return { lamp, dark, row.darkGlyph };
    }
    state.LedDark[led] = 0;
    return { lamp, lit, row.litGlyph() };
}
