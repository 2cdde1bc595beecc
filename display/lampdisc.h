#pragma once

#include "model/ledtable.h"

#include <QImage>

// The one way a lamp reaches pixels, shared by the window and everything that renders a
// playback, so they show the very same discs.
//
// Fills the pixels whose centres lie inside the ellipse inscribed in `rect`, given in picture
// pixels; `scale` is how many image pixels make one picture pixel (2 on a 2x screen), so the
// disc lands on the same spot at every scale and stays round.
void paintLampDisc(QImage &image, const LampRect &rect, ColorValue colour, qreal scale = 1.0);
