#pragma once

#include <QImage>

// The icon as drawn by hand for 16, 22, 24 or 32 pixels square; a null image for other sizes.
QImage drawHandDrawnIcon(int size);
