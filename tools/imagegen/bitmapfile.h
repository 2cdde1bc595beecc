#pragma once

#include <QImage>
#include <QString>

// Writes an opaque image as an uncompressed 32-bit bitmap with its rows top-down, the layout
// a program can show straight from memory without decoding it. The pixels start at a multiple
// of four bytes into the file and the file's size is one too, so they stay 32-bit aligned
// wherever the file is stored on such a boundary.
bool writeTopDownBitmap(const QImage &image, const QString &path);
