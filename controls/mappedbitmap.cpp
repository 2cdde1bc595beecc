/*
 * Turns a bitmap resource into a QImage that, where it can, uses the resource's own bytes as its
 * pixels. The resource is registered first, an uncompressed one is then checked against one narrow
 * header layout, and whatever that check turns down goes to Qt's ordinary image loader.
 */
#include "controls/mappedbitmap.h"

#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace {

template<typename T> T read(const uchar *data, int at)
{
    // Copied out because header fields such as the width at byte 18 are not aligned for a direct
    // 32-bit load.
    T value;
    std::memcpy(&value, data + at, sizeof value);
    return qFromLittleEndian(value);
}

} // namespace

QImage imageOverBitmap(const uchar *data, qint64 size)
{
    constexpr int HeadersSize = 54;
    if (!data || size < HeadersSize || data[0] != 'B' || data[1] != 'M'
        || read<quint16>(data, 28) != 32 || read<quint32>(data, 30) != 0)
        return {};

    const qint32 width = read<qint32>(data, 18);
    const qint32 height = -read<qint32>(data, 22); // top-down rows have a negative height
    const quint32 offset = read<quint32>(data, 10);
    if (width <= 0 || height <= 0 || offset < HeadersSize
        || offset + qint64(width) * height * 4 > size)
        return {};

    const uchar *pixels = data + offset;
    const qsizetype rowBytes = qsizetype(width) * 4;
    // The image made here does not own its pixels, so `data` must outlive it. Pixels at offset 54
    // of a file aligned to 4 bytes miss the alignment by 2 and take the copy below.
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(quint32) == 0)
        return QImage(pixels, width, height, rowBytes, QImage::Format_RGB32);

    QImage aligned(width, height, QImage::Format_RGB32);
    if (aligned.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(aligned.scanLine(y), pixels + y * rowBytes, size_t(rowBytes));
    return aligned;
}

// The pictures' resource is an object file of its own (see app/CMakeLists.txt).
static void registerPictures()
{
    static const bool registered = [] {
        // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays out of the
        // unnamed one above.
        Q_INIT_RESOURCE(picture);
        return true;
    }();
    Q_UNUSED(registered);
}

QImage mappedBitmap(const QString &resourcePath)
{
    registerPictures();
    const QResource resource(resourcePath);
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        const QImage image = imageOverBitmap(resource.data(), resource.size());
        if (!image.isNull())
            return image;
    }
    return QImage(resourcePath);
}
