#pragma once

#include "export/figurefile.h"

#include <QByteArray>
#include <QString>

// The message of the error a save threw, empty when it succeeded: a save that should work
// but fails then fails its own test instead of ending the run with an unhandled exception.
inline QString saveError(const FigureState &figure, const QByteArray &name)
{
    try {
        SaveFigureFile(figure, name.toStdString());
        return QString();
    } catch (const FileError &error) {
        return QString::fromUtf8(error.what());
    }
}
