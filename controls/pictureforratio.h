#pragma once

#include <QImage>
#include <QString>

// The picture stored at `resourcePath` for a screen with `devicePixelRatio` device pixels per
// pixel, tagged with that ratio so that it is drawn pixel for pixel, never stretched.
//
// The picture is a bitmap mappedBitmap() shows in place, with a twin drawn at twice the
// density whose name ends in "@2x". Ratios up to 1 get the picture itself, 2 gets the twin,
// and any other ratio the twin resampled once to its own size.
QImage pictureForRatio(const QString &resourcePath, qreal devicePixelRatio);
