/*
 * Changes the figure by typing, spinner, reset, loading and a click on the picture, and compares
 * the exact wording of the Test button's tooltip along the way. Each test gets a newly opened
 * window from init, and cleanup closes it again. The steps of followsEveryChangeOfTheFigure build
 * on one another, so moving or removing one changes the texts expected after it. The time shown is
 * frames × steps that hold an LED × (dark + lit delay).
 */
#include "controls/picturebox.h"
#include "controls/updown.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QHelpEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

// The Test button's tooltip tells how long the figure plays, whichever way the figure changed.
class TestDurationTooltip : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsEveryChangeOfTheFigure();
    void showsOverTheTestButton();

private:
    QString toolTip() const { return form->Test->toolTip(); }

    FormFixture window;
    DesignerView *form = nullptr;
};

void TestDurationTooltip::init()
{
    QVERIFY(window.open(true));
    form = window.form();
}

void TestDurationTooltip::cleanup()
{
    window.close();
    form = nullptr;
}

void TestDurationTooltip::followsEveryChangeOfTheFigure()
{
    QCOMPARE(toolTip(), QString("Plays nothing: the frame count (NB_Trame) is 0"));

    form->Edit1->setFocus();
    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, "3"); // every slot holds LED 0 at the start
    QCOMPARE(toolTip(), QString("Plays at once: 3 frames of 8 LEDs, without delay"));

    form->Edit2->setFocus();
    form->Edit2->selectAll();
    QTest::keyClicks(form->Edit2, "200");
    // 3 frames × 8 LEDs × (200 + 200) ms = 9600 ms, shown as 9.6 s.
    QCOMPARE(toolTip(), QString("Plays 9.6 s: 3 frames of 8 LEDs, 200 ms dark and 200 ms lit"));

    QTest::mouseClick(form->UpDown1->upArrow(), Qt::LeftButton);
    QCOMPARE(toolTip(), QString("Plays 12.8 s: 4 frames of 8 LEDs, 200 ms dark and 200 ms lit"));

    form->BL1->setText("9x"); // refused: the figure and its tooltip stay
    QCOMPARE(window.boxes().size(), 1);
    QCOMPARE(toolTip(), QString("Plays 12.8 s: 4 frames of 8 LEDs, 200 ms dark and 200 ms lit"));

    // The reset puts 8 in every slot, one past the last LED, so there is nothing to play although
    // the frame count is 8 too.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(toolTip(), QString("Plays nothing: no Blink Order step holds an LED from 0 to 7"));

    NamedFigure red;
    red.figure.FrameCount = 3;
    // Only 5 and 7 name an LED; the six 8s don't count, which gives 3 × 2 × 400 ms = 2.4 s.
    red.figure.BlinkOrder = { 5, 7, 8, 8, 8, 8, 8, 8 };
    red.figure.DelayMs = 200;
    form->loadFigure(red);
    QCOMPARE(toolTip(), QString("Plays 2.4 s: 3 frames of 2 LEDs, 200 ms dark and 200 ms lit"));

    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(560, 60));
    QCOMPARE(toolTip(), QString("Plays nothing: the frame count (NB_Trame) is 0"));
}

void TestDurationTooltip::showsOverTheTestButton()
{
    form->Edit1->setText("2");
    form->Edit2->setText("1500");
    const QPoint inside = form->Test->rect().center();
    // The hover event is sent directly, so the test needs neither a real pointer nor the usual
    // wait before a tooltip.
    QHelpEvent hover(QEvent::ToolTip, inside, form->Test->mapToGlobal(inside));
    QApplication::sendEvent(form->Test, &hover);

    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString("Plays 48 s: 2 frames of 8 LEDs, 1.5 s dark and 1.5 s lit"));
}

QTEST_MAIN(TestDurationTooltip)
#include "tst_durationtooltip.moc"
