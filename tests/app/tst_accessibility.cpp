/*
 * Asks the window's accessibility interfaces for names, descriptions and roles, and drives by
 * keyboard the controls that take no focus. A fresh, active window is opened before each data row
 * and closed after it, and a text in the error box fails the test. Most checks compare
 * descriptions before and after a click, a key or an undo, because the descriptions of toggles and
 * picture follow what was last drawn. The playback tests use a long delay, so that the figure is
 * still at its first step while they look at it.
 */
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "display/ledlamp.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Qt keeps and owns the interfaces, so callers must not delete the result.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject *object)
{
    // The interface is used without a check, so the object must be one that Qt has an interface
    // for.
    return accessibleOf(object)->text(QAccessible::Name);
}

QString descriptionOf(QObject *object)
{
    return accessibleOf(object)->text(QAccessible::Description);
}

// Each object a screen reader can reach under `node` that shows, with the names that lead there.
void collectShown(QAccessibleInterface *node, const QString &path,
                  QList<std::pair<QAccessibleInterface *, QString>> &shown)
{
    // Goes depth first and lists a parent before its children, each with a path such as "Pinelume
    // / Save the figure (Save)".
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface *child = node->child(index);
        // A hidden node is skipped along with all that lies under it, as the recursion never
        // enters it.
        if (!child || child->state().invisible)
            continue;
        const QString here = path + " / " + child->text(QAccessible::Name);
        shown.append({ child, here });
        collectShown(child, here, shown);
    }
}

} // namespace

// What a screen reader is told of the window, asked of Qt's accessibility interfaces as the
// AT-SPI bridge asks them (tests/e2e/tst_screenreader.py reads the real window over the bus),
// and the keys that reach the controls which take no focus.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlSaysWhatItIs_data();
    void controlSaysWhatItIs();
    void everyControlShownHasAName();
    void toggleTellsItsLedsStateThroughUndo();
    void pictureTellsWhatItShows();
    void keysReachTheControlsWithoutFocus_data();
    void keysReachTheControlsWithoutFocus();
    void keysDoNothingWhileAFigurePlays_data();
    void keysDoNothingWhileAFigurePlays();

private:
    FormFixture window;
    DesignerView *form = nullptr;
};

void TestAccessibility::init()
{
    // Active, because the key tests depend on the keyboard focus.
    QVERIFY(window.open(true));
    form = window.form();
}

void TestAccessibility::cleanup()
{
    // Copied first and checked last: a failing QVERIFY2 returns at once, and the window has to be
    // closed by then.
    const QStringList boxes = window.boxes();
    window.close();
    form = nullptr;
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
}

void TestAccessibility::controlSaysWhatItIs_data()
{
    QTest::addColumn<QString>("control"); // its object name, and for a spinner which arrow
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("frame count") << "Edit1"
                                 << "Frame count (NB_Trame)"
                                 << "How many times the figure plays";
    QTest::newRow("delay") << "Edit2"
                           << "Delay in ms (MilliSec)"
                           << "How long each LED of the order stays dark and then lit, in "
                              "milliseconds";
    QTest::newRow("third step") << "BL3"
                                << "Blink order, step 3"
                                << "The LED (0 to 7) shown at this step; any other number "
                                   "leaves the step empty";
    QTest::newRow("figure name") << "Nom"
                                 << "Figure name"
                                 << "Save writes the figure into this name followed by .txt";
    QTest::newRow("frame count's spinner") << "UpDown1"
                                           << "Frame count arrows"
                                           << "The Up and Down keys in the field do the same";
    // A spinner's arrows are accessible objects of their own but no named widgets, hence the
    // spinner's name with "up" or "down" after it.
    QTest::newRow("frame count up") << "UpDown1 up"
                                    << "Increase frame count"
                                    << "";
    QTest::newRow("delay down") << "UpDown2 down"
                                << "Decrease delay"
                                << "";
    // The first two spinners belong to the frame count and the delay, so those of the blink order
    // start at UpDown3: number 5 is step 3 and number 10 is step 8.
    QTest::newRow("third step up") << "UpDown5 up"
                                   << "Increase blink order, step 3"
                                   << "";
    QTest::newRow("last step down") << "UpDown10 down"
                                    << "Decrease blink order, step 8"
                                    << "";
    QTest::newRow("frame count's label") << "NB_Trames"
                                         << "Frame count label (NB_Trame)"
                                         << "";
    QTest::newRow("blink order's label") << "Memo1"
                                         << "Blink order label (Blink Order)"
                                         << "";
    // The buttons count from 1 and the LEDs from 0, so SpeedButton4 is the toggle of LED 3.
    QTest::newRow("toggle L3") << "SpeedButton4"
                               << "LED 3 toggle"
                               << "Not shown yet";
    // The description depends on the fields; in a fresh window the frame count is 0, so it says
    // why nothing would play.
    QTest::newRow("Test, described by its tooltip")
            << "Test"
            << "Play the figure (Test)"
            << "Plays nothing: the frame count (NB_Trame) is 0";
    QTest::newRow("Save") << "Save"
                          << "Save the figure (Save)"
                          << "Writes the figure's line into the figure name followed by .txt";
    QTest::newRow("Reset_Fig") << "Button1"
                               << "Empty the figure (Reset_Fig)"
                               << "Puts 8 in every field";
    QTest::newRow("lamp layer") << "PaintBox1"
                                << "Lamps"
                                << "The lamps drawn over the tree picture, which tells which "
                                   "show";
    // The middle sentence changes with the lamps; pictureTellsWhatItShows() follows it.
    QTest::newRow("picture") << "Tree"
                             << "Tree picture"
                             << "A fir tree with 8 LEDs. No lamp is drawn on it. Ctrl+Shift+P "
                                "or a click draws a line across it, wipes the lamps and sets "
                                "the frame count and the delay to 0.";
}

void TestAccessibility::controlSaysWhatItIs()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);

    // Takes the names with "up" or "down" as well, which findChild() would not.
    QObject *object = form->control(control);
    QVERIFY(object);
    QCOMPARE(nameOf(object), name);
    QCOMPARE(descriptionOf(object), description);
}

void TestAccessibility::everyControlShownHasAName()
{
    QAccessibleInterface *top = accessibleOf(form->window());
    QCOMPARE(top->text(QAccessible::Name), QString("Pinelume"));
    QList<std::pair<QAccessibleInterface *, QString>> shown;
    collectShown(top, "Pinelume", shown);

    QStringList unnamed, fields;
    for (const auto &[node, path] : shown) {
        if (node->text(QAccessible::Name).isEmpty())
            unnamed << path + " (role " + QString::number(node->role()) + ")";
        // Single-line fields only; the memos are editable too but report themselves as multi-line.
        if (node->role() == QAccessible::EditableText && !node->state().multiLine)
            fields << node->text(QAccessible::Name);
    }
    // Collected first and reported together, each with its path and role, so that one run shows
    // every control without a name.
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
    // Each field by a name of its own; the spinners' twenty arrows and the toggles are there.
    QCOMPARE(fields.size(), FigureDocument::FieldCount);
    // A set drops duplicates, so its size equals the list's only if no two fields share a name.
    QCOMPARE(QSet<QString>(fields.begin(), fields.end()).size(), FigureDocument::FieldCount);
    // 8 toggles, two arrows for each of the 10 spinners, and the buttons Test, Save and Reset_Fig
    // make 31. The cast gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(std::count_if(
                     shown.begin(), shown.end(),
                     [](const auto &node) { return node.first->role() == QAccessible::Button; }),
             qsizetype(LedCount + 2 * 10 + 3));
}

// The state is what the toggle last showed, whatever took it there: a click or undo and redo.
void TestAccessibility::toggleTellsItsLedsStateThroughUndo()
{
    SpeedButton *toggle = form->SpeedButton4;
    FigureUndo *undo = form->figureUndo();
    // Collects the description after each action and compares the whole list at the end, so that a
    // failure can be placed in the sequence.
    QStringList said { descriptionOf(toggle) };
    QTest::mouseClick(toggle, Qt::LeftButton);
    said << descriptionOf(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    said << descriptionOf(toggle);
    // Undo takes back one click at a time: from lit to dark, then to never shown, which is a state
    // of its own and not the same as dark.
    undo->undo();
    said << descriptionOf(toggle);
    undo->undo();
    said << descriptionOf(toggle);
    // Brings back the first click only, so the toggle is dark again.
    undo->redo();
    said << descriptionOf(toggle);
    // A click on the picture wipes the lamp, but the toggle keeps what it last showed.
    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(300, 200));
    said << descriptionOf(toggle);
    QCOMPARE(said, (QStringList { "Not shown yet", "Dark", "Lit", "Dark", "Not shown yet", "Dark",
                                  "Dark" }));
    // The name stays the same in every state; only the description changes.
    QCOMPARE(nameOf(toggle), QString("LED 3 toggle"));
}

void TestAccessibility::pictureTellsWhatItShows()
{
    QAccessibleInterface *picture = accessibleOf(form->Tree);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    // Cuts the changing part out of the description, so that the checks below do not repeat the
    // fixed words around it.
    const auto shows = [picture] {
        // The words between the tree and the picture's key.
        const QString description = picture->text(QAccessible::Description);
        // The first ". " ends the sentence about the tree; adding 2 steps over the full stop and
        // the space.
        const qsizetype from = description.indexOf(". ") + 2;
        return description.mid(from, description.indexOf("Ctrl+Shift+P") - from).trimmed();
    };
    QCOMPARE(shows(), QString("No lamp is drawn on it."));

    // Two clicks light a lamp and one leaves it dark. The clicks go 5, 7, 0, while the description
    // lists the LEDs by number.
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton8, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
    QCOMPARE(shows(), QString("Lit: LED 0, LED 5. Dark: LED 7."));

    // While a figure plays, the playback's label too.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    form->Edit1->setText("100");
    // 5 seconds a step keep the playback at its first step during the check.
    form->Edit2->setText("5000");
    form->BL1->setText("2");
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());
    // 100 frames of one LED, dark and then lit, are 200 steps. The first one shows LED 2 dark,
    // which adds it to the lamps already there.
    QTRY_COMPARE(shows(), QString("Lit: LED 0, LED 5. Dark: LED 2, LED 7. Playback: %1 1/200.")
                                  .arg(QChar(0x25B6)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!form->isPlaying());

    // Wipes the lamp the playback drew as well as the clicked ones.
    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(shows(), QString("No lamp is drawn on it."));
}

void TestAccessibility::keysReachTheControlsWithoutFocus_data()
{
    QTest::addColumn<QString>("focus");

    QTest::newRow("a number field") << "Edit1";
    QTest::newRow("the name field") << "Nom";
    QTest::newRow("an editable memo") << "ToogleLEd";
    QTest::newRow("a button") << "Save";
}

// Alt and a digit click a toggle, Ctrl+Shift+P the picture and F10 opens the picture's menu,
// wherever the focus is, and the focused control takes none of them as typing.
void TestAccessibility::keysReachTheControlsWithoutFocus()
{
    QFETCH(QString, focus);

    // Any number but 0 will do, so that the picture's key has something to change.
    form->Edit1->setText("5");
    QWidget *focused = form->findChild<QWidget *>(focus);
    focused->setFocus();
    QVERIFY(focused->hasFocus());
    // A button has no text and gives an empty string, so for it the comparisons of text hold in
    // any case.
    const auto textOf = [focused] {
        if (auto *edit = qobject_cast<QLineEdit *>(focused))
            return edit->text();
        if (auto *memo = qobject_cast<QTextEdit *>(focused))
            return memo->toPlainText();
        return QString();
    };
    const QString text = textOf();

    for (int led = 0; led < LedCount; ++led) {
        // The key codes of the digits follow one another, so adding the LED number gives its key.
        // The first press shows the lamp dark.
        QTest::keyClick(focused, Qt::Key(Qt::Key_0 + led), Qt::AltModifier);
        QCOMPARE(descriptionOf(form->toggles[std::size_t(led)]), QString("Dark"));
    }
    // The second press for LED 3 lights it, as a second click would.
    QTest::keyClick(focused, Qt::Key_3, Qt::AltModifier);
    QCOMPARE(descriptionOf(form->SpeedButton4), QString("Lit"));
    QCOMPARE(form->preview().dark[3], false);
    // Has to come before Ctrl+Shift+P, which rewrites the frame count and so the text of Edit1
    // when that field has the focus.
    QCOMPARE(textOf(), text);

    QTest::keyClick(focused, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->Edit1->text(), QString("0")); // as a click on the picture
    // No value means that the layer holds no lamp in LED 3's rectangle.
    QCOMPARE(form->PaintBox1->shownLamp(lampRectOf(3)), std::nullopt);

    QTest::keyClick(focused, Qt::Key_F10);
    QCOMPARE(QApplication::activePopupWidget(), form->pictureMenu());
    // The first action is already active, so the menu can be used from the keyboard straight away.
    QCOMPARE(form->pictureMenu()->activeAction(), form->pictureActions().constFirst());
    // An open popup would go on taking the keyboard and the mouse.
    form->pictureMenu()->close();
}

void TestAccessibility::keysDoNothingWhileAFigurePlays_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("a toggle's") << int(Qt::Key_3) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("the picture's")
            << int(Qt::Key_P) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("the picture menu's") << int(Qt::Key_F10) << Qt::KeyboardModifiers();
}

void TestAccessibility::keysDoNothingWhileAFigurePlays()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // What any of the keys changes.
    const auto state = [this] {
        // Each key changes one of the three: Alt+3 the toggle's description, Ctrl+Shift+P the
        // frame count and F10 the open menu.
        return QStringList { descriptionOf(form->SpeedButton4), form->Edit1->text(),
                             QApplication::activePopupWidget() ? "a menu" : "no menu" };
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    form->Edit1->setText("100");
    // 200 steps of 5 seconds, so the figure cannot end by itself during the test.
    form->Edit2->setText("5000");
    form->BL1->setText("5");
    form->Edit1->setFocus();
    // Taken before the playback starts. LED 5 plays and not LED 3, whose toggle is watched.
    const QStringList before = state();
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());

    QTest::keyClick(form->Edit1, Qt::Key(key), modifiers);
    // The key must not stop the playback either, or the comparison after it would prove nothing.
    QVERIFY(form->isPlaying());
    QCOMPARE(state(), before);
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
    QVERIFY(!form->isPlaying());

    // Nothing was held back, and the key works again.
    QCOMPARE(state(), before);
    QTest::keyClick(form->Edit1, Qt::Key(key), modifiers);
    // Shows that the key does change the state when nothing plays, so the equal states above were
    // not equal for want of an effect.
    QVERIFY(state() != before);
    // Only F10 leaves a menu open; it is closed before the window goes.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// A QApplication is needed for the widgets and their accessibility interfaces.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
