/*
 * Chooses between a picture and its double-density twin for a screen, falling back on the plain
 * picture when there is no twin.
 */
#include "controls/pictureforratio.h"

#include "controls/densitytwin.h"
#include "controls/mappedbitmap.h"

QImage pictureForRatio(const QString &resourcePath, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return mappedBitmap(resourcePath);
    QImage twin = mappedBitmap(doubleDensityTwin(resourcePath));
    if (twin.isNull())
        return mappedBitmap(resourcePath);
    twin.setDevicePixelRatio(2.0);
    if (qFuzzyCompare(devicePixelRatio, 2.0))
        return twin;

    // A twin of 200 x 100 counts as 100 x 50, so ratio 1.5 gives 150 x 75.
    const QSize size = (twin.deviceIndependentSize() * devicePixelRatio).toSize();
    QImage resampled = twin.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resampled.setDevicePixelRatio(devicePixelRatio);
    return resampled;
}
