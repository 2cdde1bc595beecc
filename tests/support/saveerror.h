#pragma once

#include "figurefile/figurefile.h"
#include "model/figurestate.h"

#include <QByteArray>
#include <QString>

// The message of the error a save threw, empty when it succeeded: a save that should work
// but fails then fails its own test instead of ending the run with an unhandled exception.
inline QString saveError(const FigureState &figure, const QByteArray &name)
{
    try {
        SaveFigureFile(figure, name.toStdString());
        return QString();
    } catch (const PinelumeError &error) {
        return QString::fromUtf8(error.what());
    }
}

// The figure of the example line "SomeOne (3,0,1,2,3,4,5,6,7,250);     //Star".
inline FigureState starFigure()
{
    FigureState star;
    star.FrameCount = 3;
    star.BlinkOrder = { 0, 1, 2, 3, 4, 5, 6, 7 };
    star.DelayMs = 250;
    return star;
}
