/*
 * Resets a caller's figure in place, either wholly or only its timing.
 */
#include "model/figurestate.h"

void resetFigure(FigureState &state)
{
    state.FrameCount = ResetFieldValue;
    state.DelayMs = ResetFieldValue;
    state.BlinkOrder.fill(NoLed);
}

void clearTiming(FigureState &state)
{
    state.FrameCount = 0;
    state.DelayMs = 0;
}
