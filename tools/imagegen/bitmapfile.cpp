#include "bitmapfile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
// The pixels start on a 4-byte boundary of the file, two bytes after the headers, and fill
// the rest of it; kept whole in an array of 4-byte aligned entries, they can be shown in place.
constexpr int DataOffset = 56;
static_assert(DataOffset >= FileHeaderSize + InfoHeaderSize && DataOffset % 4 == 0);

template<typename T> void put(QByteArray &out, qsizetype at, T value)
{
    const T le = qToLittleEndian(value);
    std::memcpy(out.data() + at, &le, sizeof le);
}

} // namespace

bool writeTopDownBitmap(const QImage &image, const QString &path)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const qint32 width = pixels.width();
    const qint32 height = pixels.height();
    const qint32 dataOffset = DataOffset;
    const qint32 dataSize = width * height * 4;

    QByteArray out(dataOffset + dataSize, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put<quint32>(out, 2, quint32(out.size()));
    put<quint32>(out, 10, quint32(dataOffset));
    put<quint32>(out, 14, quint32(InfoHeaderSize));
    put<qint32>(out, 18, width);
    put<qint32>(out, 22, -height); // negative: the first row is the top one
    put<quint16>(out, 26, 1); // planes
    put<quint16>(out, 28, 32); // bits per pixel: blue, green, red and an unused byte kept at 0xFF,
                               // which is what a 32-bit RGB image in memory holds
    put<quint32>(out, 30, 0); // no compression
    put<quint32>(out, 34, quint32(dataSize));
    put<qint32>(out, 38, 3780); // 96 dots per inch
    put<qint32>(out, 42, 3780);

    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x)
            put<quint32>(out, dataOffset + (qsizetype(y) * width + x) * 4, row[x] | 0xFF000000);
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        return false;
    return file.flush();
}
