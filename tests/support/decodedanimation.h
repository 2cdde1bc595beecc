#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// An animation file read back the way a viewer shows it: every frame whole, with its duration.
struct DecodedAnimation {
    QList<QImage> frames; // Format_ARGB32; null for a frame not asked for
    QList<int> durationsMs;
    QList<QRect> stored; // the part of the canvas each frame is stored as
    int loopCount = -1; // 0 loops forever; -1 when the file says nothing
    QString error; // empty when the file was read
};

// Which frames to keep whole, by their index; a long animation would not fit in memory.
using FrameFilter = std::function<bool(int frame)>;

// Through libwebp's WebPAnimDecoder.
DecodedAnimation decodeWebP(const QByteArray &file, const FrameFilter &keep = {});
// Through giflib's reader; the frames are composed over each other as a viewer does.
DecodedAnimation decodeGif(const QByteArray &file, const FrameFilter &keep = {});
// Picks the reader by the file's first bytes.
DecodedAnimation decodeAnimation(const QByteArray &file, const FrameFilter &keep = {});
