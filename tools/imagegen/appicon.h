#pragma once

#include <QImage>

// The 32 x 32 window icon: a small lit fir tree at night, in a 16-colour palette.
QImage drawAppIcon();
