/*
 * Checks that clicking Test plays the entered figure on the picture without blocking, and that the
 * window ignores other input until playback ends. Figures are typed in through enterFigure,
 * playback is followed through isPlaying, and the lamps are read back as colours from the picture.
 * Playback runs from the event loop, so a test must let events run for it to advance. Short delays
 * are used where a figure should finish, and very long ones where something else must stop it.
 */
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>

// "Test" plays the figure on the picture while the window ignores the user.
class TestPlayback : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void playsTheOrderAndEndsLit();
    void inputDuringPlaybackChangesNothing();
    void nothingToPlayReturnsAtOnce_data();
    void nothingToPlayReturnsAtOnce();
    void escapeStopsALongPlayback();
    void closingTheWindowEndsPlayback();

private:
    void enterFigure(int frames, int delay, const QStringList &order);
    QColor lampAt(int led) const;

    FormFixture window;
    DesignerView *form = nullptr;
};

void TestPlayback::init()
{
    QVERIFY(window.open(true));
    form = window.form();
}

void TestPlayback::cleanup()
{
    // The boxes are read before the window closes but checked last, because a failing QVERIFY2
    // returns at once and would skip the closing.
    const QStringList boxes = window.boxes();
    window.close();
    form = nullptr;
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|'))); // no figure here is refused
}

// Slots missing from the order are filled with "8", which lies outside LEDs 0 to 7 and so counts
// as empty. { "5", "7" } becomes 5,7,8,8,8,8,8,8.
void TestPlayback::enterFigure(int frames, int delay, const QStringList &order)
{
    form->Edit1->setText(QString::number(frames));
    form->Edit2->setText(QString::number(delay));
    const auto fields = blinkOrderFields(*form);
    for (int slot = 0; slot < 8; ++slot)
        fields[slot]->setText(order.value(slot, "8"));
}

QColor TestPlayback::lampAt(int led) const
{
    return form->PaintBox1->lampColourAt(lampCentre(led));
}

void TestPlayback::playsTheOrderAndEndsLit()
{
    enterFigure(2, 15, { "5", "7", "3", "5" });
    const FigureState before = form->figure();

    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());
    // Keeps the event loop running until playback ends; the 10 seconds are only a limit for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(!form->isPlaying(), 10000);

    QCOMPARE(lampAt(5), litColour(5));
    QCOMPARE(lampAt(7), litColour(7));
    QCOMPARE(lampAt(3), litColour(3));
    QCOMPARE(lampAt(0), QColor(Qt::transparent)); // not in the order: never drawn

    QCOMPARE(form->figure(), before); // playing leaves the figure as it is
    for (auto *button : form->findChildren<SpeedButton *>())
        QVERIFY(button->glyph().isNull());
}

void TestPlayback::inputDuringPlaybackChangesNothing()
{
    int shortcuts = 0;
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), form->window());
    connect(shortcut, &QShortcut::activated, this, [&] { ++shortcuts; });

    // At 300 ms a step the figure is still running when the input below arrives, which the second
    // isPlaying check confirms.
    enterFigure(1, 300, { "5", "7" });
    const FigureState before = form->figure();
    form->Edit1->setFocus();
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());

    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTest::keyClicks(form->Edit1, "42");
    QTest::keyClick(form->Edit1, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(form->isPlaying());

    QTRY_VERIFY_WITH_TIMEOUT(!form->isPlaying(), 10000);
    QCOMPARE(shortcuts, 0);
    QVERIFY(form->SpeedButton1->glyph().isNull());
    // The typed "42" must be dropped, not held back and added to the field later.
    QCOMPARE(form->Edit1->text(), QString("1"));
    QCOMPARE(form->figure(), before);

    // Input is not replayed afterwards, and the window answers again.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QVERIFY(!form->SpeedButton1->glyph().isNull());
    QTest::keyClick(form->Edit1, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(shortcuts, 1);
}

void TestPlayback::nothingToPlayReturnsAtOnce_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("no frames (the start value)") << 0 << QStringList { "0" };
    QTest::newRow("negative frame count") << -3 << QStringList { "1" };
    QTest::newRow("every slot empty") << 5 << QStringList {};
    QTest::newRow("slots outside 0..7") << 5 << QStringList { "-1", "9", "100" };
}

void TestPlayback::nothingToPlayReturnsAtOnce()
{
    QFETCH(int, frames);
    QFETCH(QStringList, order);

    // With a delay of 1000 ms, playback started by mistake would still be running at the check
    // after the click.
    enterFigure(frames, 1000, order);
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(!form->isPlaying());
    // A transparent centre means the lamp was never drawn, which differs from black, the colour of
    // a lamp drawn dark.
    for (int led = 0; led < 8; ++led)
        QCOMPARE(lampAt(led), QColor(Qt::transparent));
}

void TestPlayback::escapeStopsALongPlayback()
{
    // A hundred rounds at 5 seconds a step last far longer than any test, so only Escape can
    // account for the end.
    enterFigure(100, 5000, { "5", "7" });
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());
    QTRY_COMPARE(lampAt(5), QColor(Qt::black)); // the first step: LED 5 dark

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form->isPlaying());
    QCOMPARE(lampAt(5), QColor(Qt::black)); // lamps stay as they were
    QCOMPARE(form->figure().FrameCount, 100);

    // The picture's buttons answer again right after Escape.
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QVERIFY(!form->SpeedButton1->glyph().isNull());
}

void TestPlayback::closingTheWindowEndsPlayback()
{
    enterFigure(100, 5000, { "5" });
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());

    // close() returns false when a window refuses to close, so this also shows that a running
    // figure does not hold the window open.
    QVERIFY(form->close());
    QVERIFY(!form->isPlaying());
    QVERIFY(!form->isVisible());
}

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
