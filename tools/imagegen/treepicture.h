#pragma once

#include <QImage>

// The picture the window shows behind the lamps: a snowy fir tree on black.
// The tiers are shaped so that every lamp square lies wholly on foliage, and the left part
// stays black because the window's light labels stand over it. `scale` is how many image
// pixels make one picture pixel.
QImage drawTreePicture(int scale = 1);
