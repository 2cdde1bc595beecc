#pragma once

#include <QImage>
#include <QString>

// Writes an opaque image as an uncompressed 32-bit bitmap with its rows top-down, the layout
// a program can show straight from memory without decoding it.
bool writeTopDownBitmap(const QImage &image, const QString &path);
