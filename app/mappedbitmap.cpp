/*
 * Checks a BMP's header field by field and, if the pixels already have the wanted layout, wraps
 * them in a QImage that points into the resource; a file failing a check goes to Qt's own loader.
 */
#include "app/mappedbitmap.h"

#include <QResource>
#include <QtEndian>

#include <cstring>

namespace {

template<typename T>
T read(const uchar *data, int at)
{
    // Copied bytewise because header fields, such as the one at 22, need not be aligned for T.
    T value;
    std::memcpy(&value, data + at, sizeof value);
    return qFromLittleEndian(value);
}

} // namespace

QImage mappedBitmap(const QString &resourcePath)
{
    const QResource resource(resourcePath);
    const uchar *data = resource.data();
    const qint64 size = resource.size();
    constexpr int HeadersSize = 54;

    if (data && resource.compressionAlgorithm() == QResource::NoCompression && size >= HeadersSize
        && data[0] == 'B' && data[1] == 'M' && read<quint16>(data, 28) == 32
        && read<quint32>(data, 30) == 0) {
        const qint32 width = read<qint32>(data, 18);
        const qint32 height = -read<qint32>(data, 22); // top-down rows have a negative height
        const quint32 offset = read<quint32>(data, 10);
        // Computed in 64 bits, so a large width times height cannot wrap around and pass the
        // check.
        if (width > 0 && height > 0 && offset + qint64(width) * height * 4 <= size)
            return QImage(data + offset, width, height, width * 4, QImage::Format_RGB32);
    }
    return QImage(resourcePath);
}
