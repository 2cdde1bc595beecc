#pragma once

#include "model/ledtable.h"

#include <QColor>

// The LED table's colours as Qt takes them.
inline QColor qColorOf(RgbTriple c)
{
    return QColor(c.red & 0xff, c.green & 0xff, c.blue & 0xff);
}

inline QColor qColorOf(ColorValue c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
