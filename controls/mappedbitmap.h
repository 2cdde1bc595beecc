#pragma once

#include <QImage>
#include <QString>

// Shows a bitmap stored uncompressed in the resources straight from there: an image in the
// layout the screen uses (32 bits, top-down) is not decoded or copied until it is drawn on.
// Any other image is loaded the ordinary way.
QImage mappedBitmap(const QString &resourcePath);

// The image held in `data`, a whole bitmap file of `size` bytes in that layout: shown in place
// when its pixels are 32-bit aligned, as a 32-bit image must be, else copied once into an
// aligned image. A null image when the file is laid out otherwise.
QImage imageOverBitmap(const uchar *data, qint64 size);
