#include "display/ledcolour.h"
#include "model/ledtable.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace {

QString imagePath(const QString &name)
{
    return QDir(QStringLiteral(PINELUME_IMAGES_DIR)).filePath(name);
}

QString atScale(const QString &name, int scale)
{
    if (scale == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

QImage drawnImage(const QString &name, int scale = 1)
{
    return QImage(imagePath(atScale(name, scale)));
}

// The background is pure black; anything this dark is background or an edge blended into it.
bool isNearBlack(QRgb pixel)
{
    return qRed(pixel) <= 20 && qGreen(pixel) <= 20 && qBlue(pixel) <= 20;
}

// Bark is orange-brown: red well above green and blue. Foliage is teal-grey, snow is neutral.
bool isTrunkColoured(QRgb pixel)
{
    return qRed(pixel) > qGreen(pixel) + 24 && qRed(pixel) > qBlue(pixel) + 40;
}

// Describes the first pixel of the square that is not foliage, or returns an empty string.
QString firstNonFoliagePixel(const QImage &picture, const QRect &square)
{
    for (int y = square.top(); y <= square.bottom(); ++y) {
        for (int x = square.left(); x <= square.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (isNearBlack(pixel) || isTrunkColoured(pixel))
                return QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(QColor(pixel).name());
        }
    }
    return {};
}

// A square of the picture given in picture pixels, in the pixels of the picture at `scale`.
QRect scaled(const QRect &square, int scale)
{
    return QRect(square.topLeft() * scale, square.size() * scale);
}

template<typename T> T readLittleEndian(const QByteArray &bytes, int at)
{
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return qFromLittleEndian(value);
}

QList<int> iconSizes()
{
    QList<int> sizes;
    for (const QString &size : QStringLiteral(PINELUME_ICON_SIZES).split(QLatin1Char(',')))
        sizes << size.toInt();
    return sizes;
}

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsOpaqueAndFullSize_data();
    void pictureIsOpaqueAndFullSize();
    void pictureCanBeShownInPlace_data();
    void pictureCanBeShownInPlace();
    void lampSquareLiesOnFoliage_data();
    void lampSquareLiesOnFoliage();
    void squareOffTheFoliageIsCaught_data();
    void squareOffTheFoliageIsCaught();
    void labelAreaIsBlack_data();
    void labelAreaIsBlack();
    void glyphIsOneSolidDisc_data();
    void glyphIsOneSolidDisc();
    void iconIsDrawnAtItsSize_data();
    void iconIsDrawnAtItsSize();
};

void TestImages::pictureIsOpaqueAndFullSize_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void TestImages::pictureIsOpaqueAndFullSize()
{
    QFETCH(int, scale);
    const QImage tree = drawnImage(QStringLiteral("tree.bmp"), scale);
    QCOMPARE(tree.size(), QSize(PictureWidth, PictureHeight) * scale);
    QVERIFY(!tree.hasAlphaChannel());
}

void TestImages::pictureCanBeShownInPlace_data()
{
    pictureIsOpaqueAndFullSize_data();
}

// 32 bits a pixel, rows top-down, the pixels at a multiple of four bytes into a file whose size
// is one too: the layout the window shows straight from its resources.
void TestImages::pictureCanBeShownInPlace()
{
    QFETCH(int, scale);
    QFile file(imagePath(atScale(QStringLiteral("tree.bmp"), scale)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() >= 54);
    QVERIFY(bytes.startsWith("BM"));
    QCOMPARE(readLittleEndian<quint16>(bytes, 28), quint16(32));
    QCOMPARE(readLittleEndian<quint32>(bytes, 30), quint32(0)); // not compressed
    QCOMPARE(readLittleEndian<qint32>(bytes, 22), -PictureHeight * scale); // top-down
    const quint32 offset = readLittleEndian<quint32>(bytes, 10);
    QCOMPARE(offset % 4, quint32(0));
    QCOMPARE(bytes.size() % 4, 0);
    QCOMPARE(qint64(bytes.size()),
             offset + qint64(PictureWidth) * PictureHeight * 4 * scale * scale);

    // Any bitmap decoder reads the same pixels as the view over the file's bytes; Qt's also
    // takes the density from the "@2x" in the name.
    QImage inPlace(reinterpret_cast<const uchar *>(bytes.constData()) + offset,
                   PictureWidth * scale, PictureHeight * scale, QImage::Format_RGB32);
    inPlace.setDevicePixelRatio(scale);
    QCOMPARE(QImage(file.fileName()).convertToFormat(QImage::Format_RGB32), inPlace);
}

void TestImages::lampSquareLiesOnFoliage_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("square");

    for (int scale : { 1, 2 }) {
        for (int led = 0; led < LedCount; ++led) {
            const LampRect lamp = LampRectAt(LedTable[led].position);
            const QRect onPicture(QPoint(lamp.x1, lamp.y1 - PictureTopInLampLayer),
                                  QPoint(lamp.x2 - 1, lamp.y2 - 1 - PictureTopInLampLayer));
            QTest::addRow("L%d at %dx", led, scale) << scale << scaled(onPicture, scale);
        }
    }
}

void TestImages::lampSquareLiesOnFoliage()
{
    QFETCH(int, scale);
    QFETCH(QRect, square);
    const QImage tree = drawnImage(QStringLiteral("tree.bmp"), scale);
    QVERIFY(!tree.isNull());
    const QString fault = firstNonFoliagePixel(tree, square);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The foliage check has to see the tree's edge and the trunk, or the test above proves nothing.
void TestImages::squareOffTheFoliageIsCaught_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("square");

    for (int scale : { 1, 2 }) {
        QTest::addRow("straddling the left edge of the bottom tier at %dx", scale)
                << scale << scaled(QRect(226, 360, 15, 15), scale);
        QTest::addRow("beside the tip at %dx", scale)
                << scale << scaled(QRect(405, 80, 15, 15), scale);
        QTest::addRow("on the trunk at %dx", scale)
                << scale << scaled(QRect(386, 400, 15, 15), scale);
    }
}

void TestImages::squareOffTheFoliageIsCaught()
{
    QFETCH(int, scale);
    QFETCH(QRect, square);
    const QImage tree = drawnImage(QStringLiteral("tree.bmp"), scale);
    QVERIFY(!tree.isNull());
    QVERIFY(!firstNonFoliagePixel(tree, square).isEmpty());
}

void TestImages::labelAreaIsBlack_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("area");

    for (int scale : { 1, 2 }) {
        QTest::addRow("left column under the controls at %dx", scale)
                << scale << scaled(QRect(0, 0, 130, 440), scale);
        QTest::addRow("left of the lower branches at %dx", scale)
                << scale << scaled(QRect(QPoint(96, 300), QPoint(230, 440)), scale);
    }
}

void TestImages::labelAreaIsBlack()
{
    QFETCH(int, scale);
    QFETCH(QRect, area);
    const QImage tree = drawnImage(QStringLiteral("tree.bmp"), scale);
    QVERIFY(!tree.isNull());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = tree.pixel(x, y);
            const QString where = QStringLiteral("(%1,%2)").arg(x).arg(y);
            QVERIFY2(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == qRgb(0, 0, 0),
                     qPrintable(where + " is " + QColor(pixel).name()));
        }
    }
}

void TestImages::glyphIsOneSolidDisc_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("index");

    for (int scale : { 1, 2 }) {
        for (int index = 0; index < GlyphCount; ++index)
            QTest::addRow("%d at %dx", index, scale) << scale << index;
    }
}

void TestImages::glyphIsOneSolidDisc()
{
    QFETCH(int, scale);
    QFETCH(int, index);
    const QColor colour = qColorOf(GlyphColours[index]);
    const int cell = 16 * scale;

    const QImage strip = drawnImage(QStringLiteral("glyphs.png"), scale);
    QCOMPARE(strip.size(), QSize(GlyphCount * cell, cell));
    QVERIFY(strip.hasAlphaChannel());
    const QImage glyph
            = strip.copy(index * cell, 0, cell, cell).convertToFormat(QImage::Format_ARGB32);

    QCOMPARE(QColor::fromRgba(glyph.pixel(cell / 2, cell / 2)), colour);
    for (const QPoint corner :
         { QPoint(0, 0), QPoint(cell - 1, 0), QPoint(0, cell - 1), QPoint(cell - 1, cell - 1) })
        QCOMPARE(qAlpha(glyph.pixel(corner)), 0);

    // Every pixel is either the exact colour or fully transparent: nothing blended at the edge.
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) {
            const QRgb pixel = glyph.pixel(x, y);
            if (qAlpha(pixel) != 0)
                QCOMPARE(QColor::fromRgba(pixel), colour);
        }
    }

    int across = 0;
    for (int x = 0; x < cell; ++x)
        across += qAlpha(glyph.pixel(x, cell / 2 - 1)) == 255 ? 1 : 0;
    QVERIFY2(across >= 14 * scale && across <= cell, qPrintable(QString::number(across)));

    // A denser glyph has an edge of its own, not the 1x one with bigger pixels.
    if (scale > 1) {
        const QImage single = drawnImage(QStringLiteral("glyphs.png"))
                                      .copy(index * 16, 0, 16, 16)
                                      .convertToFormat(QImage::Format_ARGB32);
        QVERIFY(glyph != single.scaled(cell, cell));
    }
}

void TestImages::iconIsDrawnAtItsSize_data()
{
    QTest::addColumn<int>("size");
    for (int size : iconSizes())
        QTest::addRow("%d", size) << size;
}

void TestImages::iconIsDrawnAtItsSize()
{
    QFETCH(int, size);
    const QImage icon = QImage(imagePath(QStringLiteral("icons/%1.png").arg(size)))
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));

    // A tree with lights on a night sky, the sky filling the square.
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 255, qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
            colours.insert(pixel);
        }
    }
    // A handful of colours at least; fewer means a blank icon. The small sizes are drawn pixel
    // by pixel in sixteen colours, so nothing blurs them.
    QVERIFY2(colours.size() >= 6, qPrintable(QString::number(colours.size())));
    if (size <= 32)
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    const QColor sky(22, 28, 62);
    QCOMPARE(icon.pixelColor(0, 0), sky);
    QCOMPARE(icon.pixelColor(size - 1, 0), sky);
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
