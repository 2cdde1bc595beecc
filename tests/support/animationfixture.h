#pragma once

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "model/figurestate.h"
#include "tests/support/decodedanimation.h"
#include "tests/support/namedfigures.h"

#include <QFile>
#include <QList>
#include <QPoint>
#include <QTemporaryDir>

#include <array>
#include <string>
#include <vector>

using BlinkOrder = std::array<std::int32_t, SlotCount>;

// The tree picture as the window loads it.
inline QImage treePicture()
{
    return mappedBitmap(QStringLiteral(":/tree.bmp"));
}

// Exports into a folder of its own and reads the file back.
struct ExportedAnimation {
    std::vector<Message> warnings;
    QString error; // the error's message, empty on success
    QByteArray file;
    DecodedAnimation decoded;
};

inline ExportedAnimation exportAndDecode(const FigureState &figure, const QString &suffix,
                                         const FrameFilter &keep = {})
{
    ExportedAnimation result;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure") + suffix);
    try {
        result.warnings = exportAnimation(figure, treePicture(), path.toStdString());
    } catch (const std::exception &error) {
        result.error = QString::fromUtf8(error.what());
        return result;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        result.file = file.readAll();
    result.decoded = decodeAnimation(result.file, keep);
    return result;
}

// Where LED n's lamp is centred on the picture, and its lit colour, as the window shows them.
struct LampOnPicture {
    QPoint centre;
    QColor lit;
};

inline const std::array<LampOnPicture, 8> Lamps { {
        { { 397, 109 }, QColor(255, 255, 255) },
        { { 360, 163 }, QColor(0, 255, 0) },
        { { 433, 163 }, QColor(0, 255, 0) },
        { { 397, 219 }, QColor(102, 255, 255) },
        { { 321, 265 }, QColor(255, 255, 51) },
        { { 280, 339 }, QColor(255, 0, 0) },
        { { 482, 265 }, QColor(255, 255, 51) },
        { { 510, 339 }, QColor(255, 0, 0) },
} };
