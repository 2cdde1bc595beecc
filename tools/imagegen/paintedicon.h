#pragma once

#include <QImage>

// The icon painted with smooth shapes for the larger sizes, on the layout of the 32-pixel one.
QImage paintIcon(int size);
