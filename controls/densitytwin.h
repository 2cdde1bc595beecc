#pragma once

#include <QString>

// The name of an image's twin drawn at twice the density, the way Qt names them:
// ":/tree.bmp" -> ":/tree@2x.bmp".
inline QString doubleDensityTwin(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash)
        return path + QLatin1String("@2x");
    return path.left(dot) + QLatin1String("@2x") + path.mid(dot);
}
