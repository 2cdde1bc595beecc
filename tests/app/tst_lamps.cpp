#include "app/imagelist.h"
#include "app/picturebox.h"
#include "app/speedbutton.h"
#include "app/tree.h"
#include "formfixture.h"
#include "display/lamplayer.h"

#include <QScrollBar>
#include <QTest>

// Lamps are checked on what the window shows: its client area grabbed as an image.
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
    SpeedButton *button(int led) const;
    void click(int led, int times = 1);

    FormFixture window;
    TForm1 *form = nullptr;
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
    const QPoint clientPoint = form->PaintBox1->mapToParent(paintBoxPoint);
    return form->widget()->grab(QRect(clientPoint, QSize(1, 1))).toImage().pixelColor(0, 0);
}

SpeedButton *TestLamps::button(int led) const
{
    return form->findChild<SpeedButton *>(QStringLiteral("SpeedButton%1").arg(led + 1));
}

void TestLamps::click(int led, int times)
{
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button(led), Qt::LeftButton);
}

void TestLamps::twoClicksShowTheLitDiscAndGlyph_data()
{
    QTest::addColumn<int>("led");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QColor>("lit");
    QTest::addColumn<int>("glyph");

    const QColor green(0, 255, 0), yellow(255, 255, 51), red(255, 0, 0);
    QTest::newRow("L0 white") << 0 << QPoint(390, 110) << QColor(255, 255, 255) << 7;
    QTest::newRow("L1 green") << 1 << QPoint(353, 164) << green << 11;
    QTest::newRow("L2 same green") << 2 << QPoint(426, 164) << green << 11;
    QTest::newRow("L3 light cyan") << 3 << QPoint(390, 220) << QColor(102, 255, 255) << 9;
    QTest::newRow("L4 yellow") << 4 << QPoint(314, 266) << yellow << 5;
    QTest::newRow("L5 red") << 5 << QPoint(273, 340) << red << 1;
    QTest::newRow("L6 same yellow") << 6 << QPoint(475, 266) << yellow << 5;
    QTest::newRow("L7 same red") << 7 << QPoint(503, 340) << red << 1;
}

void TestLamps::twoClicksShowTheLitDiscAndGlyph()
{
    QFETCH(int, led);
    QFETCH(QPoint, position);
    QFETCH(QColor, lit);
    QFETCH(int, glyph);

    click(led, 2);
    QCOMPARE(shownAt(position + QPoint(7, 7)), lit);
    QCOMPARE(button(led)->glyph().toImage(), form->ImageList1->glyph(glyph).toImage());
    // No other LED was touched.
    for (int other = 0; other < 8; ++other) {
        if (other != led)
            QVERIFY(button(other)->glyph().isNull());
    }
    QCOMPARE(form->figure().LedDark[led], 0);
}

void TestLamps::firstClickShowsTheDarkDiscAndGlyph()
{
    click(3);
    QCOMPARE(shownAt({ 397, 227 }), QColor(Qt::black));
    QCOMPARE(button(3)->glyph().toImage(), form->ImageList1->glyph(8).toImage());
    QCOMPARE(form->figure().LedDark[3], 1);

    click(3, 2); // a third click is dark again
    QCOMPARE(shownAt({ 397, 227 }), QColor(Qt::black));
    QCOMPARE(button(3)->glyph().toImage(), form->ImageList1->glyph(8).toImage());
}

void TestLamps::discIsFifteenPixelsAcross()
{
    const QColor cyan(102, 255, 255);
    click(3, 2);
    // The disc fills 390..404 across its middle row and 220..234 down its middle column.
    for (int x = 390; x <= 404; ++x)
        QCOMPARE(shownAt({ x, 227 }), cyan);
    for (int y = 220; y <= 234; ++y)
        QCOMPARE(shownAt({ 397, y }), cyan);
    for (QPoint outside : { QPoint(389, 227), QPoint(405, 227), QPoint(397, 219),
                            QPoint(397, 235), QPoint(390, 220), QPoint(404, 234) })
        QVERIFY2(shownAt(outside) != cyan, qPrintable(QString("%1,%2").arg(outside.x()).arg(outside.y())));
}

void TestLamps::lampsSurviveARepaintOfTheWindow()
{
    click(5, 2);
    form->repaint();
    form->widget()->update();
    QTest::qWait(20);
    QCOMPARE(shownAt({ 280, 347 }), QColor(255, 0, 0));
}

void TestLamps::pictureClickWipesLampsButNotGlyphsOrFlags()
{
    click(5, 2);
    click(7);
    const QImage glyphBefore = button(5)->glyph().toImage();

    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(100, 100));

    const QImage &picture = form->Tree->picture();
    QCOMPARE(shownAt({ 280, 347 }), picture.pixelColor(280, 347 - 8));
    QCOMPARE(shownAt({ 510, 347 }), picture.pixelColor(510, 347 - 8));
    QCOMPARE(button(5)->glyph().toImage(), glyphBefore);
    QCOMPARE(form->figure().LedDark[7], 1);

    click(7); // goes on from its flag: lit next
    QCOMPARE(shownAt({ 510, 347 }), QColor(255, 0, 0));
}

void TestLamps::lampsThatLeaveTheVisibleAreaAreGone()
{
    click(4, 2); // yellow at 314,266: stays visible in a 500 x 300 client area
    click(5, 2); // red at 273,340: falls outside it
    form->resize(500, 300);
    QTest::qWait(0);
    form->resize(640, 484);
    QTest::qWait(0);

    QCOMPARE(shownAt({ 321, 273 }), QColor(255, 255, 51));
    QCOMPARE(shownAt({ 280, 347 }), form->Tree->picture().pixelColor(280, 347 - 8));

    // Scrolling a lamp out of view and back loses it too.
    form->resize(200, 150);
    QTest::qWait(0);
    form->horizontalScrollBar()->setValue(form->horizontalScrollBar()->maximum());
    form->horizontalScrollBar()->setValue(0);
    form->resize(640, 484);
    QTest::qWait(0);
    QCOMPARE(shownAt({ 321, 273 }), form->Tree->picture().pixelColor(321, 273 - 8));
}

QTEST_MAIN(TestLamps)
#include "tst_lamps.moc"
