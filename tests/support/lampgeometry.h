#pragma once

#include "display/ledcolour.h"
#include "model/ledtable.h"

#include <QPoint>
#include <QRect>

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

// Where the window puts the lamp layer and the picture under it, in its client area at a scale
// of 1, read from the same place.
inline QSize pictureSize()
{
    return { PictureWidth, PictureHeight };
}

inline QRect lampLayerRect()
{
    return { QPoint(LampLayerOffset.x, LampLayerOffset.y), pictureSize() };
}

inline QRect pictureRect()
{
    return lampLayerRect().translated(0, PictureTopInLampLayer);
}

inline QColor litColour(int led)
{
    return qColorOf(LedTable[led].lit);
}
