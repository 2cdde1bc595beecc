/*
 * Clicks the LED buttons of a real window and compares single pixels of the grabbed client area
 * with the lamp colours or with the picture beneath. Each test gets a newly opened window from
 * init(), so the lamps, glyphs and flags of one test do not reach the next. A lamp that has gone
 * is recognised by the picture's own pixel showing in its place. The tests also check that the
 * dark flags and glyphs outlast the lamps.
 */
#include "controls/imagelist.h"
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"

#include <QScrollBar>
#include <QTest>

// Lamps are checked on what the window shows: its client area grabbed as an image. CTest also
// runs these at a scale of 2, where every point names the top-left of its 2 x 2 device pixels.
class TestLamps : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void twoClicksShowTheLitDiscAndGlyph_data();
    void twoClicksShowTheLitDiscAndGlyph();
    void firstClickShowsTheDarkDiscAndGlyph();
    void discIsFifteenPixelsAcross();
    void lampsSurviveARepaintOfTheWindow();
    void pictureClickWipesLampsButNotGlyphsOrFlags();
    void lampsThatLeaveTheVisibleAreaAreGone();

private:
    QColor shownAt(QPoint paintBoxPoint) const;
    QColor pictureAt(QPoint paintBoxPoint) const;
    SpeedButton *button(int led) const;
    void click(int led, int times = 1);

    FormFixture window;
    // Belongs to the window fixture and is valid only between init() and cleanup().
    DesignerView *form = nullptr;
};

void TestLamps::init()
{
    QVERIFY(window.open());
    form = window.form();
}

void TestLamps::cleanup()
{
    window.close();
    form = nullptr;
}

QColor TestLamps::shownAt(QPoint paintBoxPoint) const
{
    // The point is given in the lamp layer, but the grab is made of the client widget, so that
    // whatever is painted over or under the layer counts too.
    const QPoint clientPoint = form->PaintBox1->mapToParent(paintBoxPoint);
    return form->widget()->grab(QRect(clientPoint, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// The picture's own pixel under a point of the lamp layer.
QColor TestLamps::pictureAt(QPoint paintBoxPoint) const
{
    const QImage &picture = form->Tree->picture();
    // The two share their left edge here; only the height differs, by the picture's top within the
    // layer.
    const QPoint onPicture = paintBoxPoint - QPoint(0, PictureTopInLampLayer);
    // The picture is stored in device pixels: at a ratio of 2, the point (10,20) is read at
    // (20,40).
    return picture.pixelColor((QPointF(onPicture) * picture.devicePixelRatio()).toPoint());
}

SpeedButton *TestLamps::button(int led) const
{
    // LEDs count from 0 and button names from 1, so LED 5 is SpeedButton6.
    return form->findChild<SpeedButton *>(QStringLiteral("SpeedButton%1").arg(led + 1));
}

// Clicks alternate, starting with dark: one click gives a dark lamp, two a lit one, three a dark
// one again.
void TestLamps::click(int led, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button(led), Qt::LeftButton);
}

void TestLamps::twoClicksShowTheLitDiscAndGlyph_data()
{
    QTest::addColumn<int>("led");
    for (int led = 0; led < LedCount; ++led)
        QTest::addRow("L%d", led) << led;
}

void TestLamps::twoClicksShowTheLitDiscAndGlyph()
{
    QFETCH(int, led);

    click(led, 2);
    QCOMPARE(shownAt(lampCentre(led)), litColour(led));
    QCOMPARE(button(led)->glyph().toImage(),
             form->ImageList1->glyph(LedTable[led].litGlyph()).toImage());
    // No other LED was touched.
    for (int other = 0; other < 8; ++other) {
        if (other != led)
            QVERIFY(button(other)->glyph().isNull());
    }
    // The flag is set by the dark click and must be cleared again by the lit one.
    QVERIFY(!form->preview().dark[std::size_t(led)]);
}

void TestLamps::firstClickShowsTheDarkDiscAndGlyph()
{
    // Copied once from the image list, so that the first and the third click are held to the same
    // glyph.
    const QImage darkGlyph = form->ImageList1->glyph(LedTable[3].darkGlyph).toImage();
    click(3);
    QCOMPARE(shownAt(lampCentre(3)), QColor(Qt::black));
    QCOMPARE(button(3)->glyph().toImage(), darkGlyph);
    QVERIFY(form->preview().dark[3]);

    click(3, 2); // a third click is dark again
    QCOMPARE(shownAt(lampCentre(3)), QColor(Qt::black));
    QCOMPARE(button(3)->glyph().toImage(), darkGlyph);
}

void TestLamps::discIsFifteenPixelsAcross()
{
    const QColor cyan = litColour(3);
    click(3, 2);
    // The disc fills its square's whole middle row and middle column, and no pixel beyond.
    const QPoint corner = lampCorner(3);
    const QPoint centre = lampCentre(3);
    for (int x = corner.x(); x < corner.x() + LampSize; ++x)
        QCOMPARE(shownAt({ x, centre.y() }), cyan);
    for (int y = corner.y(); y < corner.y() + LampSize; ++y)
        QCOMPARE(shownAt({ centre.x(), y }), cyan);
    // The last pixel lies within the square, hence the minus one: a square of 15 starting at 100
    // ends at 114.
    const QPoint last = corner + QPoint(LampSize - 1, LampSize - 1);
    // Four points lie one pixel beyond the ends of the middle row and column. The other two are
    // corners of the square itself, which a round disc leaves free.
    for (QPoint outside :
         { QPoint(corner.x() - 1, centre.y()), QPoint(last.x() + 1, centre.y()),
           QPoint(centre.x(), corner.y() - 1), QPoint(centre.x(), last.y() + 1), corner, last })
        QVERIFY2(shownAt(outside) != cyan,
                 qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));
}

void TestLamps::lampsSurviveARepaintOfTheWindow()
{
    click(5, 2);
    form->repaint();
    // repaint() paints at once while update() only queues a paint, so the wait is needed for the
    // second to happen.
    form->widget()->update();
    QTest::qWait(20);
    QCOMPARE(shownAt(lampCentre(5)), litColour(5));
}

void TestLamps::pictureClickWipesLampsButNotGlyphsOrFlags()
{
    click(5, 2);
    // A single click leaves L7 dark with its flag set, a state the picture click must not reset.
    click(7);
    const QImage glyphBefore = button(5)->glyph().toImage();

    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(100, 100));

    QCOMPARE(shownAt(lampCentre(5)), pictureAt(lampCentre(5)));
    QCOMPARE(shownAt(lampCentre(7)), pictureAt(lampCentre(7)));
    QCOMPARE(button(5)->glyph().toImage(), glyphBefore);
    QVERIFY(form->preview().dark[7]);

    // Had the wipe cleared the flag, this click would count as a first one and show a dark disc.
    click(7); // goes on from its flag: lit next
    QCOMPARE(shownAt(lampCentre(7)), litColour(7));
}

void TestLamps::lampsThatLeaveTheVisibleAreaAreGone()
{
    click(4, 2); // L4 stays visible in a 500 x 300 client area
    click(5, 2); // L5 falls outside it
    // Guards the choice of LEDs: were the lamps moved, the checks below could pass or fail for the
    // wrong reason.
    QVERIFY(lampCentre(4).y() < 300 && lampCentre(5).y() > 300);
    form->resize(500, 300);
    // Lets pending events run at the small size before the window grows back; otherwise the lamp
    // might never be handled as out of view.
    QTest::qWait(0);
    form->resize(640, 484);
    QTest::qWait(0);

    QCOMPARE(shownAt(lampCentre(4)), litColour(4));
    QCOMPARE(shownAt(lampCentre(5)), pictureAt(lampCentre(5)));

    // Scrolling a lamp out of view and back loses it too.
    form->resize(200, 150);
    QTest::qWait(0);
    // The far end and back to 0, so that the view ends where it began and only the lamp can
    // differ.
    form->horizontalScrollBar()->setValue(form->horizontalScrollBar()->maximum());
    form->horizontalScrollBar()->setValue(0);
    form->resize(640, 484);
    QTest::qWait(0);
    QCOMPARE(shownAt(lampCentre(4)), pictureAt(lampCentre(4)));
}

QTEST_MAIN(TestLamps)
#include "tst_lamps.moc"
