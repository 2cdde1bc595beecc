#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QImage committedImage(const QString &name)
{
    return QImage(QDir(QStringLiteral(PINELUME_RESOURCES_DIR)).filePath(name));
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

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void treeIsOpaqueAndFullSize();
    void lampSquareLiesOnFoliage_data();
    void lampSquareLiesOnFoliage();
    void squareOffTheFoliageIsCaught_data();
    void squareOffTheFoliageIsCaught();
    void labelAreaIsBlack_data();
    void labelAreaIsBlack();
    void glyphIsOneSolidDisc_data();
    void glyphIsOneSolidDisc();
    void iconIsSmallAndSixteenColour();
    void generatorDrawsTheCommittedImages_data();
    void generatorDrawsTheCommittedImages();

private:
    const QTemporaryDir &generatedImages();

    std::unique_ptr<QTemporaryDir> m_generated;
};

void TestImages::treeIsOpaqueAndFullSize()
{
    const QImage tree = committedImage(QStringLiteral("tree.bmp"));
    QCOMPARE(tree.size(), QSize(640, 480));
    QVERIFY(!tree.hasAlphaChannel());
}

void TestImages::lampSquareLiesOnFoliage_data()
{
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("L0 below the tip") << QPoint(390, 102);
    QTest::newRow("L1 second tier, left") << QPoint(353, 156);
    QTest::newRow("L2 second tier, right") << QPoint(426, 156);
    QTest::newRow("L3 third tier, middle") << QPoint(390, 212);
    QTest::newRow("L4 fourth tier, left") << QPoint(314, 258);
    QTest::newRow("L5 bottom tier, far left") << QPoint(273, 332);
    QTest::newRow("L6 fourth tier, far right") << QPoint(475, 258);
    QTest::newRow("L7 bottom tier, far right") << QPoint(503, 332);
}

void TestImages::lampSquareLiesOnFoliage()
{
    QFETCH(QPoint, topLeft);
    const QImage tree = committedImage(QStringLiteral("tree.bmp"));
    QVERIFY(!tree.isNull());
    const QString fault = firstNonFoliagePixel(tree, QRect(topLeft, QSize(15, 15)));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The foliage check has to see the tree's edge and the trunk, or the test above proves nothing.
void TestImages::squareOffTheFoliageIsCaught_data()
{
    QTest::addColumn<QPoint>("topLeft");

    QTest::newRow("straddling the left edge of the bottom tier") << QPoint(226, 360);
    QTest::newRow("beside the tip") << QPoint(405, 80);
    QTest::newRow("on the trunk") << QPoint(386, 400);
}

void TestImages::squareOffTheFoliageIsCaught()
{
    QFETCH(QPoint, topLeft);
    const QImage tree = committedImage(QStringLiteral("tree.bmp"));
    QVERIFY(!tree.isNull());
    QVERIFY(!firstNonFoliagePixel(tree, QRect(topLeft, QSize(15, 15))).isEmpty());
}

void TestImages::labelAreaIsBlack_data()
{
    QTest::addColumn<QRect>("area");

    QTest::newRow("left column under the controls") << QRect(0, 0, 130, 440);
    QTest::newRow("left of the lower branches") << QRect(QPoint(96, 300), QPoint(230, 440));
}

void TestImages::labelAreaIsBlack()
{
    QFETCH(QRect, area);
    const QImage tree = committedImage(QStringLiteral("tree.bmp"));
    QVERIFY(!tree.isNull());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = tree.pixel(x, y);
            QVERIFY2(qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == qRgb(0, 0, 0),
                     qPrintable(QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(QColor(pixel).name())));
        }
    }
}

void TestImages::glyphIsOneSolidDisc_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("0 dark red") << 0 << QColor(100, 0, 0);
    QTest::newRow("1 red") << 1 << QColor(255, 0, 0);
    QTest::newRow("2 orange") << 2 << QColor(255, 102, 0);
    QTest::newRow("3 light orange") << 3 << QColor(255, 153, 51);
    QTest::newRow("4 olive") << 4 << QColor(204, 204, 51);
    QTest::newRow("5 yellow") << 5 << QColor(255, 255, 51);
    QTest::newRow("6 grey") << 6 << QColor(153, 153, 153);
    QTest::newRow("7 near white") << 7 << QColor(232, 232, 232);
    QTest::newRow("8 dark blue") << 8 << QColor(0, 0, 153);
    QTest::newRow("9 light cyan") << 9 << QColor(102, 255, 255);
    QTest::newRow("10 dark green") << 10 << QColor(0, 153, 0);
    QTest::newRow("11 green") << 11 << QColor(0, 255, 0);
}

void TestImages::glyphIsOneSolidDisc()
{
    QFETCH(int, index);
    QFETCH(QColor, colour);

    const QImage strip = committedImage(QStringLiteral("glyphs.png"));
    QCOMPARE(strip.size(), QSize(192, 16));
    QVERIFY(strip.hasAlphaChannel());
    const QImage cell = strip.copy(index * 16, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);

    QCOMPARE(QColor::fromRgba(cell.pixel(7, 7)), colour);
    for (const QPoint corner : { QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15) })
        QCOMPARE(qAlpha(cell.pixel(corner)), 0);

    // Every pixel is either the exact colour or fully transparent: nothing blended at the edge.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = cell.pixel(x, y);
            if (qAlpha(pixel) != 0)
                QCOMPARE(QColor::fromRgba(pixel), colour);
        }
    }

    int across = 0;
    for (int x = 0; x < 16; ++x)
        across += qAlpha(cell.pixel(x, 7)) == 255 ? 1 : 0;
    QVERIFY2(across >= 14 && across <= 16, qPrintable(QString::number(across)));
}

void TestImages::iconIsSmallAndSixteenColour()
{
    const QImage icon = committedImage(QStringLiteral("icon.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));

    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // A tree with lights on a night sky needs a handful of colours; fewer means a blank icon.
    QVERIFY2(colours.size() >= 6, qPrintable(QString::number(colours.size())));
}

const QTemporaryDir &TestImages::generatedImages()
{
    if (!m_generated) {
        m_generated = std::make_unique<QTemporaryDir>();
        QProcess generator;
        generator.start(QStringLiteral(PINELUME_IMAGEGEN), { m_generated->path() });
        // Generous: a sanitizer build on a busy machine is slow, and only a hang should fail here.
        if (!generator.waitForFinished(300000) || generator.exitStatus() != QProcess::NormalExit
            || generator.exitCode() != 0) {
            qWarning("generator failed: %s", generator.readAllStandardError().constData());
        }
    }
    return *m_generated;
}

void TestImages::generatorDrawsTheCommittedImages_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("tree") << QStringLiteral("tree.bmp");
    QTest::newRow("glyphs") << QStringLiteral("glyphs.png");
    QTest::newRow("icon") << QStringLiteral("icon.png");
}

void TestImages::generatorDrawsTheCommittedImages()
{
    QFETCH(QString, name);
    const QTemporaryDir &scratch = generatedImages();
    QVERIFY(scratch.isValid());

    const QImage generated(QDir(scratch.path()).filePath(name));
    const QImage committed = committedImage(name);
    QVERIFY2(!generated.isNull(), "the generator did not write this image");
    QVERIFY(!committed.isNull());
    // Compared decoded, so a different PNG encoder setting does not count as drift.
    QCOMPARE(generated.convertToFormat(QImage::Format_ARGB32),
             committed.convertToFormat(QImage::Format_ARGB32));
}

QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
