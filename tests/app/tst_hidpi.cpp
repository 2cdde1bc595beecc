#include "controls/imagelist.h"
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "display/ledcolour.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"

#include <QPushButton>
#include <QTest>

#include <cmath>

// The window on a dense screen: CTest runs this at QT_SCALE_FACTOR 2 and 1.5. The layout stays
// in layout pixels while the picture, the lamps and the glyphs are drawn in device pixels.
class TestHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutStaysInLayoutPixels();
    void pictureIsDrawnPixelForPixel();
    void litLampIsARoundDiscOnItsSpot();
    void glyphHasDevicePixelsOfItsOwn();

private:
    // The client area as the screen shows it, in device pixels.
    QImage shownClient() const { return form->widget()->grab().toImage(); }
    SpeedButton *button(int led) const;

    FormFixture window;
    DesignerView *form = nullptr;
    qreal ratio = 1;
};

void TestHiDpi::initTestCase()
{
    ratio = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    QVERIFY2(ratio > 1, "run with QT_SCALE_FACTOR set above 1");
}

void TestHiDpi::init()
{
    QVERIFY(window.open());
    form = window.form();
    QCOMPARE(form->devicePixelRatioF(), ratio);
}

void TestHiDpi::cleanup()
{
    window.close();
    form = nullptr;
}

SpeedButton *TestHiDpi::button(int led) const
{
    return form->findChild<SpeedButton *>(QStringLiteral("SpeedButton%1").arg(led + 1));
}

void TestHiDpi::layoutStaysInLayoutPixels()
{
    QCOMPARE(form->viewport()->size(), QSize(640, 484));
    QCOMPARE(form->Tree->geometry(), pictureRect());
    QCOMPARE(form->PaintBox1->geometry(), lampLayerRect());
    QCOMPARE(form->Test->geometry(), QRect(520, 408, 49, 25));
    QCOMPARE(shownClient().size(), (QSizeF(form->widget()->size()) * ratio).toSize());
}

void TestHiDpi::pictureIsDrawnPixelForPixel()
{
    const QImage &picture = form->Tree->picture();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    QCOMPARE(picture.size(), (QSizeF(pictureSize()) * ratio).toSize());

    // Around L3's spot, every device pixel on the screen is the picture's own.
    const QImage shown = shownClient();
    const QPoint pictureInClient = (QPointF(form->Tree->pos()) * ratio).toPoint();
    const QRect area((QPointF(360, 200) * ratio).toPoint(), QSize(60, 60));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint onPicture = QPoint(x, y) - pictureInClient;
            QVERIFY2(shown.pixel(x, y) == picture.pixel(onPicture),
                     qPrintable(QStringLiteral("device pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void TestHiDpi::litLampIsARoundDiscOnItsSpot()
{
    const int led = 3;
    const QRgb lit = qColorOf(LedTable[led].lit).rgb();
    QTest::mouseClick(button(led), Qt::LeftButton);
    QTest::mouseClick(button(led), Qt::LeftButton);

    // Where the disc belongs, in the client's device pixels.
    const LampRect lamp = LampRectAt(LedTable[led].position);
    const QPointF layer = form->PaintBox1->pos();
    const QRectF spot(QPointF(lamp.x1 + layer.x(), lamp.y1 + layer.y()) * ratio,
                      QSizeF(LampSize, LampSize) * ratio);

    // Drawn at device resolution, the disc is the device pixels whose middles lie inside the
    // circle of the spot; a 1x disc stretched to the screen has jagged steps instead.
    const QImage shown = shownClient();
    QRect disc;
    QStringList astray;
    const QRect search = spot.toAlignedRect().adjusted(-4, -4, 4, 4);
    for (int y = search.top(); y <= search.bottom(); ++y) {
        for (int x = search.left(); x <= search.right(); ++x) {
            const bool shows = shown.pixel(x, y) == lit;
            if (shows)
                disc |= QRect(x, y, 1, 1);
            const QPointF fromCentre = (QPointF(x + 0.5, y + 0.5) - spot.center())
                                       / (spot.width() / 2);
            const bool inside = QPointF::dotProduct(fromCentre, fromCentre) <= 1.0;
            if (shows != inside)
                astray << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    }
    QVERIFY2(astray.isEmpty(), qPrintable(astray.join(' ')));
    // Round and on its spot: as wide as high, centred where the 1x disc is.
    const QString found = QStringLiteral("disc at %1,%2 %3x%4")
                                  .arg(disc.x())
                                  .arg(disc.y())
                                  .arg(disc.width())
                                  .arg(disc.height());
    QCOMPARE(disc.width(), disc.height());
    QVERIFY2(std::abs(QRectF(disc).center().x() - spot.center().x()) <= 0.5, qPrintable(found));
    QVERIFY2(std::abs(QRectF(disc).center().y() - spot.center().y()) <= 0.5, qPrintable(found));

    if (ratio == 2) {
        // Twice the 1x disc, pixel for pixel: 30 device pixels across, at twice its position.
        QCOMPARE(disc, QRect(QPoint(2 * (lamp.x1 - 8), 2 * (lamp.y1 - 8)), QSize(30, 30)));
        for (int x = disc.left(); x <= disc.right(); ++x)
            QCOMPARE(shown.pixel(x, disc.center().y()), lit);
    }
}

void TestHiDpi::glyphHasDevicePixelsOfItsOwn()
{
    const int led = 3;
    QTest::mouseClick(button(led), Qt::LeftButton);
    const QPixmap glyph = button(led)->glyph();
    QCOMPARE(glyph.deviceIndependentSize(), QSizeF(16, 16));
    QCOMPARE(glyph.size(), QSize(32, 32)); // drawn for 2x, resampled for other ratios

    const QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb colour = qColorOf(GlyphColours[LedTable[led].darkGlyph]).rgb();
    const QImage shown = button(led)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect onScreen;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) == colour)
                onScreen |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!onScreen.isEmpty());
    QVERIFY2(std::abs(onScreen.width() - 15 * ratio) <= 1.5,
             qPrintable(QString::number(onScreen.width())));

    if (ratio == 2) {
        // The 32 x 32 glyph lands pixel for pixel: every device pixel of its disc shows.
        QRect inGlyph;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (qAlpha(image.pixel(x, y)) == 255)
                    inGlyph |= QRect(x, y, 1, 1);
            }
        }
        QCOMPARE(onScreen.size(), inGlyph.size());
        const QPoint offset = onScreen.topLeft() - inGlyph.topLeft();
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool inDisc = qAlpha(image.pixel(x, y)) == 255;
                QCOMPARE(shown.pixel(QPoint(x, y) + offset) == colour, inDisc);
            }
        }
        // And they are its own: not the 16 x 16 glyph with doubled pixels.
        const QImage single = image.scaled(16, 16).scaled(32, 32);
        QVERIFY(image != single);
    }
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
