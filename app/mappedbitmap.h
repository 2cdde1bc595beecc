#pragma once

#include <QImage>
#include <QString>

// Shows a bitmap stored uncompressed in the resources straight from there: an image in the
// layout the screen uses (32 bits, top-down) is not decoded or copied until it is drawn on.
// Any other image is loaded the ordinary way.
QImage mappedBitmap(const QString &resourcePath);
