/*
 * Takes the hand-drawn icon, or paints one where that is null.
 */
#include "appicon.h"

#include "handdrawnicon.h"
#include "paintedicon.h"

QImage drawAppIcon(int size)
{
    const QImage handDrawn = drawHandDrawnIcon(size);
    return handDrawn.isNull() ? paintIcon(size) : handDrawn;
}
