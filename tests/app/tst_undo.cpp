/*
 * Drives the form with keys and clicks and checks that undo and redo put back all that a change
 * touched: texts, stored numbers, LED flags, glyphs, lamps, picture and pen. shownBy() takes a
 * snapshot and differences() names what sets two of them apart; the main test takes one before and
 * one after a change and holds each undo and redo against them. The other tests cover the undo
 * keys, the merging of typing, refused text, the loss of redo and the lock during play. Each
 * starts from the window init() opened, and the helpers that type or press keys depend on where
 * the focus is.
 */
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "display/lamplayer.h"
#include "model/namedfigure.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "tests/support/lampgeometry.h"
#include "undo/figureundo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace {

// One change of the figure, as the user makes it.
using Change = std::function<void(DesignerView &)>;

// Everything undo puts back, as the window shows it.
struct Shown {
    QStringList texts; // the ten numeric fields and the name
    FigureState figure;
    LedPreview preview;
    QList<QImage> glyphs;
    QList<QColor> lamps; // what shows at each lamp's middle, lamp over picture
    QImage picture;
    QPoint penPosition;
};

// The order must match the names in differences(), which pairs the two lists by index; a field
// added here needs its name added there.
QList<QLineEdit *> fieldsOf(const DesignerView &form)
{
    return { form.Edit1, form.Edit2, form.BL1, form.BL2, form.BL3, form.BL4,
             form.BL5,   form.BL6,   form.BL7, form.BL8, form.Nom };
}

// Buttons count from 1, so LED 5 is SpeedButton6.
SpeedButton *toggleOf(const DesignerView &form, int led)
{
    return form.findChild<SpeedButton *>(QStringLiteral("SpeedButton%1").arg(led + 1));
}

Shown shownBy(const DesignerView &form)
{
    Shown shown;
    for (const QLineEdit *field : fieldsOf(form))
        shown.texts << field->text();
    shown.figure = form.figure();
    shown.preview = form.preview();
    // Grabbing the whole widget catches the lamps as painted over the picture; the picture alone
    // is compared separately below.
    const QImage client = form.widget()->grab().toImage();
    // On a scaled screen the grabbed image has more pixels than the widget has units: with a ratio
    // of 2, the point (100, 50) is pixel (200, 100).
    const qreal ratio = client.devicePixelRatio();
    for (int led = 0; led < LedCount; ++led) {
        shown.glyphs << toggleOf(form, led)->glyph().toImage();
        // lampCentre() counts from the paint box's corner, and mapToParent() climbs one level
        // only, so the box's parent must share its origin with the widget grabbed.
        const QPoint point = form.PaintBox1->mapToParent(lampCentre(led));
        shown.lamps << client.pixelColor((QPointF(point) * ratio).toPoint());
    }
    shown.picture = form.Tree->picture();
    shown.penPosition = form.Tree->penPosition();
    return shown;
}

// What differs, field by field and lamp by lamp; empty when nothing does.
QStringList differences(const Shown &actual, const Shown &expected)
{
    QStringList found;
    const QStringList names { "Edit1", "Edit2", "BL1", "BL2", "BL3", "BL4",
                              "BL5",   "BL6",   "BL7", "BL8", "Nom" };
    for (int i = 0; i < names.size(); ++i) {
        if (actual.texts[i] != expected.texts[i])
            found << QString("%1 shows '%2', not '%3'")
                             .arg(names[i], actual.texts[i], expected.texts[i]);
    }
    // Stored numbers are compared apart from the texts because the two can disagree: a field that
    // refused its text still shows it, while the figure keeps the old number.
    const auto number = [&](const QString &name, std::int32_t a, std::int32_t e) {
        if (a != e)
            found << QString("%1 stores %2, not %3").arg(name).arg(a).arg(e);
    };
    number("FrameCount", actual.figure.FrameCount, expected.figure.FrameCount);
    number("DelayMs", actual.figure.DelayMs, expected.figure.DelayMs);
    for (int slot = 0; slot < SlotCount; ++slot)
        number(QString("BlinkOrder[%1]").arg(slot), actual.figure.BlinkOrder[slot],
               expected.figure.BlinkOrder[slot]);
    for (int led = 0; led < LedCount; ++led) {
        if (actual.preview.dark[led] != expected.preview.dark[led])
            found << QString("L%1's flag differs").arg(led);
        if (actual.glyphs[led] != expected.glyphs[led])
            found << QString("L%1's glyph differs").arg(led);
        if (actual.lamps[led] != expected.lamps[led])
            found << QString("lamp %1 shows %2, not %3")
                             .arg(led)
                             .arg(actual.lamps[led].name(), expected.lamps[led].name());
    }
    if (actual.picture != expected.picture)
        found << "the picture's pixels differ";
    if (actual.penPosition != expected.penPosition)
        found << "the pen position differs";
    return found;
}

// Selecting everything first lets the first key replace the old text in one go. The field is thus
// never empty in between, which would be refused with a box. Each key is a change of its own:
// "1500" passes through 1, 15 and 150.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Keys pressed where the focus is, as the user presses them.
void press(DesignerView &form, QKeyCombination keys)
{
    // Without a focused widget the keys go to the window, so a shortcut can still be reached.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.window();
    QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
}

} // namespace

// Lets a test data column hold a std::function; the macro has to stand at global scope, outside
// the namespace above.
Q_DECLARE_METATYPE(Change)

// Undo and redo of every kind of change of the figure.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedoPutBackEachChange_data();
    void undoAndRedoPutBackEachChange();
    void undoKeysWinInEveryEditor_data();
    void undoKeysWinInEveryEditor();
    void typingMergesPerFieldAndRun();
    void typingBackToTheStartLeavesNoStep();
    void undoneRefusedTextKeepsTheStoredNumber();
    void newChangeAfterUndoDropsTheRedo();
    void nothingIsUndoneWhilePlaying();

private:
    // A figure with lamps and lines: what the changes below start from.
    void prepare();
    QAction *action(QKeyCombination keys) const;
    // QUndoStack counts undone steps too, until a new one replaces them. The number therefore
    // stays the same across undo and redo, and grows only when a change makes a step.
    int steps() const { return form->figureUndo()->stack()->count(); }

    FormFixture window;
    DesignerView *form = nullptr;
};

void TestUndo::init()
{
    QVERIFY(window.open(true));
    form = window.form();
}

void TestUndo::cleanup()
{
    window.close();
    form = nullptr;
}

void TestUndo::prepare()
{
    // These calls leave steps of their own on the stack, so a test that uses this figure has to
    // count from where it stands afterwards.
    form->Edit1->setText("3");
    form->Edit2->setText("200");
    form->BL1->setText("5");
    form->BL2->setText("7");
    form->Nom->setText("Red");
    // The toggles come after the typing, so text typed later into the same field, as in the
    // "typing merged" row, starts a step of its own.
    QTest::mouseClick(toggleOf(*form, 5), Qt::LeftButton);
    QTest::mouseClick(toggleOf(*form, 5), Qt::LeftButton); // lit
    QTest::mouseClick(toggleOf(*form, 7), Qt::LeftButton); // dark
    QVERIFY(window.boxes().isEmpty());
}

QAction *TestUndo::action(QKeyCombination keys) const
{
    // An action may answer to several keys, so the whole list is searched: redo is found by
    // Ctrl+Shift+Z as well as by Ctrl+Y.
    for (QAction *action : form->pictureActions()) {
        if (action->shortcuts().contains(QKeySequence(keys)))
            return action;
    }
    return nullptr;
}

void TestUndo::undoAndRedoPutBackEachChange_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("step"); // its name; empty when the change makes no step

    QTest::newRow("typing") << Change([](DesignerView &f) { typeInto(f.BL3, "6"); })
                            << "Typing in Blink Order 3";
    // Four keys, four stored numbers, but one step: undo must go from 1500 straight back to the
    // prepared 200.
    QTest::newRow("typing merged")
            << Change([](DesignerView &f) { typeInto(f.Edit2, "1500"); }) << "Typing in MilliSec";
    QTest::newRow("typing the name")
            << Change([](DesignerView &f) { typeInto(f.Nom, "Star"); }) << "Typing in Figure Name";
    // prepare() set 3 frames, so one click on the arrow makes 4, and the step's name carries the
    // new number.
    QTest::newRow("spinner") << Change([](DesignerView &f) {
        QTest::mouseClick(f.UpDown1->upArrow(), Qt::LeftButton);
    }) << "Set NB_Trame to 4";
    QTest::newRow("spinner key") << Change([](DesignerView &f) {
        f.BL2->setFocus();
        QTest::keyClick(f.BL2, Qt::Key_Down);
    }) << "Set Blink Order 2 to 6";
    QTest::newRow("reset") << Change([](DesignerView &f) {
        QTest::mouseClick(f.Button1, Qt::LeftButton);
    }) << "Reset_Fig";
    QTest::newRow("picture click") << Change([](DesignerView &f) {
        QTest::mouseClick(f.Tree, Qt::LeftButton, {}, QPoint(300, 200));
    }) << "Click on the picture";
    // The figure includes steps that name no LED, 8 and -1, which have to come back unchanged on
    // redo.
    QTest::newRow("load") << Change([](DesignerView &f) {
        f.loadFigure({ FigureState { 2, 1000, { 1, 2, 3, 4, 8, 8, 8, -1 } }, "Star" });
    }) << "Load figure";
    QTest::newRow("toggle, first click")
            << Change([](DesignerView &f) { QTest::mouseClick(toggleOf(f, 2), Qt::LeftButton); })
            << "Toggle L2";
    QTest::newRow("toggle from lit to dark")
            << Change([](DesignerView &f) { QTest::mouseClick(toggleOf(f, 5), Qt::LeftButton); })
            << "Toggle L5";
    QTest::newRow("refused entry") << Change([](DesignerView &f) { typeInto(f.BL4, "x"); }) << "";
    // The second click finds the figure already reset, so only the first may add a step.
    QTest::newRow("reset of a reset figure") << Change([](DesignerView &f) {
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::mouseClick(f.Button1, Qt::LeftButton); // changes nothing the first did not
    }) << "Reset_Fig";
}

void TestUndo::undoAndRedoPutBackEachChange()
{
    QFETCH(Change, change);
    QFETCH(QString, step);

    prepare();
    const int stepsBefore = steps();
    const Shown before = shownBy(*form);
    const QString undoBefore = action(Qt::CTRL | Qt::Key_Z)->text();

    change(*form);
    const Shown after = shownBy(*form);
    // A change that altered nothing would let the undo checks below pass without proving anything.
    QVERIFY(!differences(after, before).isEmpty() || step.isEmpty());

    // A refused entry still changes the field's text, so only the stored figure is compared here,
    // not the whole snapshot. The step before it stays the one that undo names.
    if (step.isEmpty()) {
        QCOMPARE(steps(), stepsBefore);
        QCOMPARE(action(Qt::CTRL | Qt::Key_Z)->text(), undoBefore);
        QCOMPARE(window.boxes().size(), 1);
        QCOMPARE(after.figure, before.figure);
        return;
    }
    QCOMPARE(steps(), stepsBefore + 1);
    QCOMPARE(action(Qt::CTRL | Qt::Key_Z)->text(), "Undo " + step);
    QVERIFY(window.boxes().isEmpty());

    press(*form, Qt::CTRL | Qt::Key_Z);
    QStringList found = differences(shownBy(*form), before);
    QVERIFY2(found.isEmpty(), qPrintable("undone: " + found.join("; ")));
    QCOMPARE(action(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)->text(), "Redo " + step);

    press(*form, Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    found = differences(shownBy(*form), after);
    QVERIFY2(found.isEmpty(), qPrintable("redone: " + found.join("; ")));

    // Undone again, by the other redo key's twin, and neither made a step of its own.
    press(*form, Qt::CTRL | Qt::Key_Z);
    QVERIFY(differences(shownBy(*form), before).isEmpty());
    press(*form, Qt::CTRL | Qt::Key_Y);
    QVERIFY(differences(shownBy(*form), after).isEmpty());
    QCOMPARE(steps(), stepsBefore + 1);
    // Texts put back by undo and redo must not be refused on the way, or a box would have
    // appeared.
    QVERIFY(window.boxes().isEmpty());
    // The Test button's tooltip follows the numbers put back.
    press(*form, Qt::CTRL | Qt::Key_Z);
    const QString tooltipUndone = form->Test->toolTip();
    // This comes last because the refused text raises a box, which the check above would have
    // counted.
    form->BL8->setText("x"); // refused, and the tooltip is renewed from the stored numbers
    QCOMPARE(form->Test->toolTip(), tooltipUndone);
}

void TestUndo::undoKeysWinInEveryEditor_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name :
         { "Edit1", "Edit2", "BL1", "BL8", "Nom", "ToogleLEd", "Memo1", "Save", "Button1" })
        QTest::newRow(name) << QString(name);
}

// A field's own undo of its text would bring back what it showed before a reset, with no
// number behind it; the window's undo takes the keys instead.
void TestUndo::undoKeysWinInEveryEditor()
{
    QFETCH(QString, focus);

    // Two steps in all: the typing, then the reset. The keys below walk back through both and
    // forward again.
    typeInto(form->BL1, "5");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    auto *widget = form->findChild<QWidget *>(focus);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);

    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->BL1->text(), QString("5"));
    QCOMPARE(form->Edit1->text(), QString("0"));
    QCOMPARE(form->figure(), (FigureState { 0, 0, { 5, 0, 0, 0, 0, 0, 0, 0 } }));

    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->BL1->text(), QString("0"));
    QCOMPARE(form->figure(), FigureState {});
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier); // nothing left: nothing happens
    QCOMPARE(form->BL1->text(), QString("0"));
    // Both steps are undone by now but still counted, as they can be redone.
    QCOMPARE(steps(), 2);

    // One redo by each key: Ctrl+Y brings back the typed 5, then Ctrl+Shift+Z the reset, which
    // leaves 8 in the first slot and as the frame count.
    QTest::keyClick(widget, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->BL1->text(), QString("8"));
    QCOMPARE(form->figure().FrameCount, 8);
    QVERIFY(window.boxes().isEmpty());
}

void TestUndo::typingMergesPerFieldAndRun()
{
    // The four steps are 25 in Edit2, then in BL1 the run 3, 31, the arrow's 32 and the run ending
    // in 320. Undo shows 32, 31 and 0 in turn, never the 3, which was merged away.
    typeInto(form->Edit2, "25");
    typeInto(form->BL1, "3");
    QTest::keyClicks(form->BL1, "1"); // "31"
    QTest::mouseClick(form->UpDown3->upArrow(), Qt::LeftButton); // 32: a step of its own
    QTest::keyClicks(form->BL1, "0"); // "320": a new run
    QCOMPARE(steps(), 4);

    const QStringList shownAfterEachUndo { "32", "31", "0" };
    for (const QString &text : shownAfterEachUndo) {
        form->figureUndo()->undo();
        QCOMPARE(form->BL1->text(), text);
        QCOMPARE(form->figure().BlinkOrder[0], text.toInt());
        QCOMPARE(form->Edit2->text(), QString("25"));
    }
    // The fourth undo reaches the other field, whose two digits also go in one step.
    form->figureUndo()->undo();
    QCOMPARE(form->Edit2->text(), QString("0"));
    QCOMPARE(form->figure(), FigureState {});
}

void TestUndo::typingBackToTheStartLeavesNoStep()
{
    typeInto(form->Edit1, "7");
    // The refusal does not end the run: the 0 typed next still joins it, and as the field is back
    // at its first value, no step remains.
    QTest::keyClick(form->Edit1, Qt::Key_Backspace); // empty: refused
    QTest::keyClick(form->Edit1, Qt::Key_0);
    QCOMPARE(form->Edit1->text(), QString("0"));
    QCOMPARE(window.boxes().size(), 1);
    QCOMPARE(steps(), 0);
}

// The field showed text it refused; undo shows it again and keeps the number it held.
void TestUndo::undoneRefusedTextKeepsTheStoredNumber()
{
    form->BL2->setText("4");
    form->BL2->setText("4x"); // refused: 4 stays stored
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // The old text is put back without being checked again; a second check would raise a second
    // box.
    form->figureUndo()->undo();
    QCOMPARE(form->BL2->text(), QString("4x"));
    QCOMPARE(form->figure().BlinkOrder[1], 4);
    QCOMPARE(window.boxes().size(), 1); // only the refusal itself
    // The reset writes 8 into the slot, so the text and the number agree again.
    form->figureUndo()->redo();
    QCOMPARE(form->BL2->text(), QString("8"));
    QCOMPARE(form->figure().BlinkOrder[1], 8);
}

void TestUndo::newChangeAfterUndoDropsTheRedo()
{
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    form->figureUndo()->undo();
    // Redo has to be available first, or finding it disabled after the toggle would prove nothing.
    QVERIFY(action(Qt::CTRL | Qt::Key_Y)->isEnabled());
    QTest::mouseClick(toggleOf(*form, 0), Qt::LeftButton);
    QVERIFY(!action(Qt::CTRL | Qt::Key_Y)->isEnabled());
    QCOMPARE(action(Qt::CTRL | Qt::Key_Y)->text(), QString("Redo"));
    QCOMPARE(action(Qt::CTRL | Qt::Key_Z)->text(), QString("Undo Toggle L0"));
}

void TestUndo::nothingIsUndoneWhilePlaying()
{
    // Untouched slots hold 0, which is LED 0, so all eight steps play: 100 x 8 x 10 s is over two
    // hours. Playing cannot end by itself during the test, and the 5 s delay leaves time to
    // compare two snapshots.
    form->BL1->setText("5");
    form->Edit1->setText("100");
    form->Edit2->setText("5000");
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());
    const Shown playing = shownBy(*form);

    // Undo is tried three ways: by key where the focus is, through the action itself, and by key
    // in a field that has an undo of its own.
    press(*form, Qt::CTRL | Qt::Key_Z);
    action(Qt::CTRL | Qt::Key_Z)->trigger();
    form->Edit2->setFocus();
    QTest::keyClick(form->Edit2, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(differences(shownBy(*form), playing).isEmpty());
    // The three texts set above made three steps. The index falls with each undo, whereas the
    // count would not, so it shows that none was undone.
    QCOMPARE(form->figureUndo()->stack()->index(), 3);

    QTest::keyClick(form->Edit2, Qt::Key_Escape);
    QVERIFY(!form->isPlaying());
    // Once playing has stopped the same key works again and takes back the last step, the delay.
    QTest::keyClick(form->Edit2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Edit2->text(), QString("0"));
    QCOMPARE(form->figure().DelayMs, 0);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
