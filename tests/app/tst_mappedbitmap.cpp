/*
 * Builds small 32-bit bitmap files in memory and checks what imageOverBitmap makes of them. For
 * top-down 32-bit files it must return an image that points straight into the given bytes when the
 * pixels fall on a 4-byte boundary, and a copy otherwise. For other layouts and damaged input it
 * must return a null image. The data functions vary the header, the pixel offset and the start
 * address, and the test bodies tell a view from a copy by wiping the source bytes.
 */
#include "controls/mappedbitmap.h"

#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int Width = 3;
constexpr int Height = 2;
const QRgb Pixels[Height][Width] = {
    { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) },
    { qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90) },
};

template<typename T> void put(QByteArray &out, int at, T value)
{
    // Bitmap fields are little-endian and may sit at odd places, such as the 32-bit size at byte
    // 2, so the value is swapped if needed and copied bytewise rather than stored through a
    // pointer. The caller must have sized the array already.
    const T le = qToLittleEndian(value);
    std::memcpy(out.data() + at, &le, sizeof le);
}

// A 32-bit bitmap file of the pixels above whose pixel data starts `dataOffset` bytes in.
QByteArray bitmapFile(int dataOffset, bool topDown = true)
{
    QByteArray out(dataOffset + Width * Height * 4, '\0');
    out[0] = 'B';
    out[1] = 'M';
    put<quint32>(out, 2, quint32(out.size()));
    put<quint32>(out, 10, quint32(dataOffset));
    put<quint32>(out, 14, 40);
    put<qint32>(out, 18, Width);
    // A negative height marks the rows as stored top row first.
    put<qint32>(out, 22, topDown ? -Height : Height);
    put<quint16>(out, 26, 1);
    put<quint16>(out, 28, 32);
    for (int y = 0; y < Height; ++y) {
        // Bottom-up files hold the last row first: with Height 2, picture row 0 goes to stored row
        // 1.
        const int row = topDown ? y : Height - 1 - y;
        for (int x = 0; x < Width; ++x)
            put<quint32>(out, dataOffset + (row * Width + x) * 4, Pixels[y][x]);
    }
    return out;
}

} // namespace

// The picture is shown from bytes stored in the program, which a 32-bit image may only use in
// place when its pixels are 32-bit aligned.
class TestMappedBitmap : public QObject
{
    Q_OBJECT

private slots:
    void pixelsAreAlignedAndShownInPlaceWhenTheyMayBe_data();
    void pixelsAreAlignedAndShownInPlaceWhenTheyMayBe();
    void otherLayoutsAreLeftToTheDecoder_data();
    void otherLayoutsAreLeftToTheDecoder();
};

void TestMappedBitmap::pixelsAreAlignedAndShownInPlaceWhenTheyMayBe_data()
{
    QTest::addColumn<int>("dataOffset");
    QTest::addColumn<int>("fileAt"); // where the file starts past a 4-byte boundary

    // 54 is the two headers with no gap (14 + 40) and leaves the pixels 2 bytes past a boundary,
    // so they are aligned only at fileAt 2. With 56 they are aligned only at fileAt 0.
    for (int dataOffset : { 54, 56 }) {
        for (int fileAt = 0; fileAt < 4; ++fileAt)
            QTest::addRow("pixels %d bytes in, file at +%d", dataOffset, fileAt)
                    << dataOffset << fileAt;
    }
}

void TestMappedBitmap::pixelsAreAlignedAndShownInPlaceWhenTheyMayBe()
{
    QFETCH(int, dataOffset);
    QFETCH(int, fileAt);

    const QByteArray file = bitmapFile(dataOffset);
    QByteArray storage(file.size() + 8, '\0'); // allocated 8-byte aligned at least
    uchar *start = reinterpret_cast<uchar *>(storage.data()) + fileAt;
    std::memcpy(start, file.constData(), size_t(file.size()));
    const uchar *pixels = start + dataOffset;

    const QImage image = imageOverBitmap(start, file.size());
    QCOMPARE(image.size(), QSize(Width, Height));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(reinterpret_cast<quintptr>(image.constBits()) % 4, quintptr(0));

    const bool aligned = reinterpret_cast<quintptr>(pixels) % 4 == 0;
    QCOMPARE(image.constBits() == pixels, aligned);
    // A view reads the zeroed bytes as opaque black, since Format_RGB32 ignores the stored alpha.
    std::memset(storage.data(), 0, size_t(storage.size())); // a copy keeps its pixels
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x)
            QCOMPARE(image.pixel(x, y), aligned ? qRgb(0, 0, 0) : Pixels[y][x]);
    }
}

void TestMappedBitmap::otherLayoutsAreLeftToTheDecoder_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("bottom-up rows") << bitmapFile(56, false);
    QByteArray palette = bitmapFile(56);
    put<quint16>(palette, 28, 8);
    QTest::newRow("8 bits a pixel") << palette;
    // The full file is 56 + 24 = 80 bytes. Cutting it to 60 leaves one of the six pixels while the
    // header still promises them all.
    QTest::newRow("pixels past the end") << bitmapFile(56).left(60);
    QTest::newRow("not a bitmap") << QByteArray(64, 'x');
}

void TestMappedBitmap::otherLayoutsAreLeftToTheDecoder()
{
    QFETCH(QByteArray, file);
    const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
    QVERIFY(imageOverBitmap(bytes, file.size()).isNull());
}

QTEST_GUILESS_MAIN(TestMappedBitmap)
#include "tst_mappedbitmap.moc"
