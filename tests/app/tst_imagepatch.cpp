/*
 * Builds an ImagePatch from an image before and after a change and checks which rectangle it keeps
 * and what it writes back. Each data row gives the two images and the expected rectangle. The test
 * body then goes from the after image back to the before image and forward again, as an undo and a
 * redo would, and finally applies the patch to a null image.
 */
#include "undo/imagepatch.h"

#include <QTest>

// The pixels a step keeps of the lamp layer and of the picture: only the rectangle that
// changed, written back exactly.
class TestImagePatch : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheChangedRectangleAndPutsItBack_data();
    void keepsTheChangedRectangleAndPutsItBack();
};

namespace {

QImage blank(QSize size = { 40, 30 }, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    // A new QImage has uninitialised pixels; zero is what stands for no lamp.
    image.fill(0);
    return image;
}

// The image is taken by value, and setPixel detaches that copy, so the caller's image keeps its
// pixels.
QImage withPixels(QImage image, const QList<QPoint> &points, QRgb colour = 0xffff0000)
{
    for (const QPoint &point : points)
        image.setPixel(point, colour);
    return image;
}

} // namespace

void TestImagePatch::keepsTheChangedRectangleAndPutsItBack_data()
{
    QTest::addColumn<QImage>("before");
    QTest::addColumn<QImage>("after");
    QTest::addColumn<QRect>("rect"); // what it keeps; empty for nothing, or the whole image

    const QImage lit = withPixels(blank(), { { 3, 4 }, { 10, 20 } });
    QTest::newRow("the same image") << lit << lit << QRect();
    QTest::newRow("equal pixels in another image") << lit << lit.copy() << QRect();
    // (39,29) is the last pixel of a 40 x 30 image, where a bound that is one short would miss it.
    QTest::newRow("one pixel") << blank() << withPixels(blank(), { { 39, 29 } })
                               << QRect(39, 29, 1, 1);
    // Both corners belong to the rectangle: from (3,4) to (10,20) it is 8 wide and 17 high.
    QTest::newRow("two far pixels") << blank() << lit << QRect(QPoint(3, 4), QPoint(10, 20));
    QTest::newRow("a pixel changed, not added")
            << lit << withPixels(lit, { { 10, 20 } }, 0xff00ff00) << QRect(10, 20, 1, 1);
    QTest::newRow("lamps wiped: none left")
            << lit << QImage() << QRect(QPoint(3, 4), QPoint(10, 20));
    QTest::newRow("first lamp on no lamps")
            << QImage() << lit << QRect(QPoint(3, 4), QPoint(10, 20));
    QTest::newRow("picture with a line")
            << blank({ 40, 30 }, QImage::Format_RGB32)
            << withPixels(blank({ 40, 30 }, QImage::Format_RGB32), { { 0, 0 }, { 1, 1 }, { 2, 2 } })
            << QRect(0, 0, 3, 3);
    // Pixels of different sizes cannot be matched one to one, so the rectangle is the whole of the
    // new image.
    QTest::newRow("another size: kept whole") << lit << blank({ 80, 60 }) << QRect(0, 0, 80, 60);
}

void TestImagePatch::keepsTheChangedRectangleAndPutsItBack()
{
    QFETCH(QImage, before);
    QFETCH(QImage, after);
    QFETCH(QRect, rect);

    const ImagePatch patch(before, after);
    QCOMPARE(patch.isEmpty(), rect.isEmpty());
    // A rectangle as large as the after image means it was kept whole, and then only isEmpty() is
    // checked, not patch.rect().
    if (rect.size() != after.size())
        QCOMPARE(patch.rect(), rect);

    // A null image reads as one with no lamp: every pixel zero.
    const auto asShown = [&](const QImage &image) {
        // The blank takes its size and format from whichever of the two images is not null, so a
        // null image and an all-zero one compare equal.
        return image.isNull() ? blank(before.isNull() ? after.size() : before.size(),
                                      before.isNull() ? after.format() : before.format())
                              : image;
    };
    QImage image = after;
    patch.applyBefore(image);
    QCOMPARE(asShown(image), asShown(before));
    patch.applyAfter(image);
    QCOMPARE(asShown(image), asShown(after));
    QImage fromNothing;
    patch.applyAfter(fromNothing);
    // Starting from a null image only the kept rectangle can be known, so the comparison stops at
    // its edges.
    if (!rect.isEmpty() && !after.isNull() && rect.size() != after.size())
        QCOMPARE(fromNothing.copy(rect), after.copy(rect));
}

QTEST_MAIN(TestImagePatch)
#include "tst_imagepatch.moc"
