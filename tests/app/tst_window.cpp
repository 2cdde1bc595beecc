/*
 * Opens the form through a fixture and checks what a user meets before doing anything: where the
 * controls stand, what they say, which one has the focus, how Tab walks and how resizing behaves.
 * QTest runs init() before every test function and every data row, so each one gets a newly opened
 * form and may resize or scroll it freely. The two table-driven tests look controls up by object
 * name, and renaming a control therefore breaks its row. The others reach the form's members
 * directly.
 */
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "display/lamplayer.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlStandsInItsBounds_data();
    void controlStandsInItsBounds();
    void memos_data();
    void memos();
    void startsWithBarePictureAndZeroFields();
    void tabVisitsControlsInOrder();
    void scrollsOnlyWhenSmallerThanThePaintBox();
    void growingStretchesNothing();

private:
    FormFixture window;
    // Valid between init() and cleanup(); the fixture hands it out anew each time it opens.
    DesignerView *form = nullptr;
};

void TestWindow::init()
{
    QVERIFY(window.open());
    form = window.form();
}

void TestWindow::cleanup()
{
    window.close();
    form = nullptr;
}

void TestWindow::controlStandsInItsBounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");

    // A string literal lands in a QString column as it is, while the QByteArray names built below
    // need an explicit QString(), because QTest insists that a value has its column's type.
    QTest::newRow("PaintBox1") << "PaintBox1" << lampLayerRect() << "";
    QTest::newRow("Tree sized to its picture") << "Tree" << pictureRect() << "";
    // Each pass adds one lamp row, 32 pixels below the last: n = 1 stands at y = 48 and n = 8 at y
    // = 272. The captions count from zero, so SpeedButton1 reads L0. The spinners are numbered
    // from UpDown3, as UpDown1 and UpDown2 belong to Edit1 and Edit2, and each starts at x = 105,
    // exactly where its field ends (80 + 25).
    for (int n = 1; n <= 8; ++n) {
        const QByteArray name = "SpeedButton" + QByteArray::number(n);
        QTest::newRow(name) << QString(name) << QRect(16, 16 + 32 * n, 49, 25)
                            << QString("L%1").arg(n - 1);
        const QByteArray field = "BL" + QByteArray::number(n);
        QTest::newRow(field) << QString(field) << QRect(80, 16 + 32 * n, 25, 21) << "0";
        const QByteArray spinner = "UpDown" + QByteArray::number(n + 2);
        QTest::newRow(spinner) << QString(spinner) << QRect(105, 16 + 32 * n, 16, 21) << "";
    }
    QTest::newRow("Edit1") << "Edit1" << QRect(8, 336, 49, 21) << "0";
    QTest::newRow("UpDown1") << "UpDown1" << QRect(57, 336, 16, 21) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(8, 408, 49, 21) << "0";
    QTest::newRow("UpDown2") << "UpDown2" << QRect(57, 408, 16, 21) << "";
    QTest::newRow("Nom") << "Nom" << QRect(96, 336, 129, 21) << "";
    QTest::newRow("Save") << "Save" << QRect(128, 384, 65, 33) << "Save";
    QTest::newRow("Test") << "Test" << QRect(520, 408, 49, 25) << "Test";
    QTest::newRow("Button1") << "Button1" << QRect(288, 408, 73, 25) << "Reset_Fig";
    // The trailing line break is part of the expected text, since toPlainText() is compared
    // exactly.
    QTest::newRow("NB_Trames") << "NB_Trames" << QRect(8, 312, 65, 25) << "NB_Trame\n";
    QTest::newRow("MilliSec") << "MilliSec" << QRect(8, 384, 65, 25) << "MilliSec";
    QTest::newRow("FigureType") << "FigureType" << QRect(96, 312, 129, 25) << "Figure Name";
    QTest::newRow("ToogleLEd") << "ToogleLEd" << QRect(16, 16, 49, 33) << "Toogle\nLED";
    QTest::newRow("Memo1") << "Memo1" << QRect(80, 16, 41, 33) << "Blink\nOrder";
}

void TestWindow::controlStandsInItsBounds()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);

    auto *control = form->findChild<QWidget *>(name);
    // Stops the row here when no child has that name, before the pointer is used.
    QVERIFY(control);
    QCOMPARE(control->geometry(), bounds);
    QVERIFY(control->isVisible());

    // The text is read through whichever class the control turns out to have. A control of none of
    // these three kinds passes on its bounds and visibility alone.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->text(), text);
    else if (auto *memo = qobject_cast<QTextEdit *>(control))
        QCOMPARE(memo->toPlainText(), text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), text);
}

void TestWindow::memos_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<Qt::Alignment>("alignment");

    // The flag is wrapped in Qt::Alignment because a bare Qt::AlignLeft is of the enum type and
    // would not match the column.
    QTest::newRow("NB_Trames") << "NB_Trames" << true << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("MilliSec centred") << "MilliSec" << true << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("FigureType centred") << "FigureType" << true << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("ToogleLEd editable") << "ToogleLEd" << false << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("Memo1 editable") << "Memo1" << false << Qt::Alignment(Qt::AlignLeft);
}

void TestWindow::memos()
{
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    QFETCH(Qt::Alignment, alignment);

    auto *memo = form->findChild<QTextEdit *>(name);
    QVERIFY(memo);
    QCOMPARE(memo->isReadOnly(), readOnly);
    QVERIFY(memo->font().bold());
    // The mask drops any vertical flags, so that just the horizontal part is compared.
    QCOMPARE(memo->alignment() & Qt::AlignHorizontal_Mask, alignment);
    // Light text on black, standing over a black part of the picture.
    QVERIFY(memo->palette().color(QPalette::Text).lightness() >= 190);
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(Qt::black));
}

void TestWindow::startsWithBarePictureAndZeroFields()
{
    QCOMPARE(form->windowTitle(), QString("Pinelume"));
    QCOMPARE(form->viewport()->size(), QSize(640, 484));
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    // The zero is selected as well as focused, so typing a number replaces it.
    QCOMPARE(form->Edit1->selectedText(), QString("0"));
    QCOMPARE(form->figure(), FigureState {});

    for (auto *button : form->findChildren<SpeedButton *>())
        QVERIFY2(button->glyph().isNull(), qPrintable(button->objectName()));

    // Nothing lies over the picture yet: what shows is the picture itself.
    const QImage shown = form->widget()->grab().toImage();
    // The picture is shown shifted 8 pixels to the left: the point (397, 220) of the form must
    // have the colour of (405, 220) in the picture.
    const QImage &picture = form->Tree->picture();
    for (QPoint p : { QPoint(397, 220), QPoint(280, 335), QPoint(300, 20) })
        QCOMPARE(shown.pixelColor(p), picture.pixelColor(p + QPoint(8, 0)));
}

void TestWindow::tabVisitsControlsInOrder()
{
    // Edit1 stands at both ends to prove that the order closes into a ring: 20 names, 19 key
    // presses.
    const QStringList expected { "Edit1", "NB_Trames", "Edit2",     "MilliSec", "FigureType",
                                 "Nom",   "Save",      "ToogleLEd", "Memo1",    "BL1",
                                 "BL2",   "BL3",       "BL4",       "BL5",      "BL6",
                                 "BL7",   "BL8",       "Test",      "Button1",  "Edit1" };
    form->activateWindow();
    // Without an active window focusWidget() can be null, and the lines below dereference it.
    QVERIFY(QTest::qWaitForWindowActive(form->window()));

    QStringList visited { QApplication::focusWidget()->objectName() };
    for (int i = 1; i < expected.size(); ++i) {
        // The key goes to whatever has the focus now. A memo that took Tab as text would keep the
        // focus and show up twice in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestWindow::scrollsOnlyWhenSmallerThanThePaintBox()
{
    // Slightly smaller than the 640 by 484 viewport the form starts with, yet still without scroll
    // bars.
    form->resize(632, 472);
    // Lets the pending resize events run, so that the bars are judged at the new size.
    QTest::qWait(0);
    QVERIFY(!form->horizontalScrollBar()->isVisible());
    QVERIFY(!form->verticalScrollBar()->isVisible());

    form->resize(400, 300);
    QTRY_VERIFY(form->horizontalScrollBar()->isVisible());
    QVERIFY(form->verticalScrollBar()->isVisible());

    // All controls move together.
    const QPoint buttonBefore = form->Test->mapTo(form->window(), QPoint());
    const QPoint treeBefore = form->Tree->mapTo(form->window(), QPoint());
    // setValue() clamps to the bar's range, so the form must be small enough to scroll by 100 and
    // 50. Scrolling right and down moves the controls left and up, hence the subtraction.
    form->horizontalScrollBar()->setValue(100);
    form->verticalScrollBar()->setValue(50);
    QCOMPARE(form->Test->mapTo(form->window(), QPoint()), buttonBefore - QPoint(100, 50));
    QCOMPARE(form->Tree->mapTo(form->window(), QPoint()), treeBefore - QPoint(100, 50));
}

void TestWindow::growingStretchesNothing()
{
    form->resize(1000, 800);
    QTest::qWait(0);
    QVERIFY(!form->horizontalScrollBar()->isVisible());
    // The geometry must equal the very rectangles that controlStandsInItsBounds() expects at the
    // initial size.
    QCOMPARE(form->Tree->geometry(), pictureRect());
    QCOMPARE(form->Test->geometry(), QRect(520, 408, 49, 25));
    QCOMPARE(form->PaintBox1->geometry(), lampLayerRect());
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
