#pragma once

#include "display/ledcolour.h"
#include "model/ledtable.h"

#include <QPoint>

// LED `led`'s lamp as the window shows it, read from the one LED table: its square's top-left
// corner and middle on the lamp layer, and its lit colour.
inline QPoint lampCorner(int led)
{
    const LampPosition p = LedTable[led].position;
    return { p.x, p.y };
}

inline QPoint lampCentre(int led)
{
    return lampCorner(led) + QPoint(LampSize / 2, LampSize / 2);
}

inline QColor litColour(int led)
{
    return qColorOf(LedTable[led].lit);
}
