#pragma once

#include "undo/figurecontrols.h"

#include <QImage>
#include <QPixmap>
#include <QString>

// What the parts of the window a change of the figure touches hold at one moment. Images and
// pixmaps are shared with the window until it draws again, so taking one costs little.
struct FigureSnapshot {
    std::array<QString, FigureFieldCount> texts;
    FigureState figure;
    LedPreview preview;
    std::array<QPixmap, LedCount> glyphs;
    QImage lamps;
    QImage picture;
    QPoint penPosition;

    static FigureSnapshot of(const FigureControls &controls);
};
