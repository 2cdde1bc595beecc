/*
 * Drives the designer window as a user would and checks the picture's menu and the actions behind
 * it. Each test gets a freshly opened window from init, enters a figure through the fields, then
 * triggers an action by menu entry, shortcut or direct call. Results are read back from the
 * clipboard, the written files, the stored figure and the message boxes the fixture collected. The
 * clipboard is shared by the tests, so init empties it before each one.
 */
#include "controls/picturebox.h"
#include "files/figureactions.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// The picture's context menu, its window-wide shortcuts, and copying the figure's line.
class TestPictureMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightClickOnThePictureOpensTheMenu();
    void leftClickStillDrawsAndClears();
    void laterActionsJoinTheMenuAndTheWindow();
    void copiesTheLineSaveWrites_data();
    void copiesTheLineSaveWrites();
    void copyRefusesANameThatLeavesTheComment();
    void exportsTheFirmwareOfTheFigureShown();
    void shortcutsWorkFromEveryField_data();
    void shortcutsWorkFromEveryField();

private:
    QMenu *rightClickPicture();

    // The fixture opens and closes the window around each test; form is only valid between init
    // and cleanup. The temporary directory lives as long as the test object, so its files remain
    // from one test to the next.
    FormFixture window;
    DesignerView *form = nullptr;
    QTemporaryDir dir;
};

void TestPictureMenu::init()
{
    QVERIFY(dir.isValid());
    QVERIFY(window.open(true, true)); // in the program's one window, with Show panel
    form = window.form();
    // Without this, a line left by an earlier test could pass for a fresh copy, and the refusal
    // test could not expect an empty clipboard.
    QGuiApplication::clipboard()->clear();
}

void TestPictureMenu::cleanup()
{
    // A menu left open by a test, or by a check that failed halfway, would otherwise still be the
    // active popup when the next test looks for one.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    window.close();
    form = nullptr;
}

// The event the window system sends for a right press over a bare spot of the picture.
QMenu *TestPictureMenu::rightClickPicture()
{
    const QPoint spot(560, 60);
    // The event carries the spot both in the picture's own coordinates and on the screen. It is
    // sent directly because QTest::mouseClick makes only press and release events, never a context
    // menu event.
    QContextMenuEvent event(QContextMenuEvent::Mouse, spot, form->Tree->mapToGlobal(spot));
    QApplication::sendEvent(form->Tree, &event);
    // Null when no popup opened or when the popup is not a menu, so callers check it before use.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void TestPictureMenu::rightClickOnThePictureOpensTheMenu()
{
    QMenu *menu = rightClickPicture();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());

    QStringList entries;
    for (const QAction *action : menu->actions()) {
        QVERIFY(action->isShortcutVisibleInContextMenu());
        // Text and shortcut are joined by a space, so an entry without a shortcut ends in a bare
        // space, as "Disconnect " does below.
        entries << action->text() + " " + action->shortcut().toString();
    }
    QCOMPARE(entries,
             (QStringList { "Open\u2026 Ctrl+O", "Paste figure Ctrl+Shift+V",
                            "Copy figure line Ctrl+Shift+C", "Export animation\u2026 Ctrl+E",
                            "Export firmware\u2026 Ctrl+Shift+E", "Undo Ctrl+Z",
                            "Redo Ctrl+Shift+Z", "Loop Ctrl+L", "Preview speed ",
                            "Connect to tree\u2026 Ctrl+T", "Disconnect ", "Tree wiring\u2026 ",
                            "Write figure to tree Ctrl+Shift+T", "Show panel F9" }));

    form->Nom->setText("Red");
    // Index 2 is "Copy figure line" in the list just compared. The line holds the frame count, the
    // eight order slots and the delay, then the name as a comment.
    menu->actions().at(2)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString("SomeOne (0,0,0,0,0,0,0,0,0,0);     //Red"));
    QCOMPARE(window.boxes(), QStringList());
}

void TestPictureMenu::leftClickStillDrawsAndClears()
{
    form->Edit1->setText("5");
    // A right click must neither draw nor clear: the pen stays at its start and the 5 frames stay
    // in the figure. The left click that follows at the same spot moves the pen and resets the
    // count to 0.
    QTest::mouseClick(form->Tree, Qt::RightButton, {}, QPoint(560, 60));
    QCOMPARE(form->Tree->penPosition(), QPoint(0, 0));
    QCOMPARE(form->figure().FrameCount, 5);

    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(560, 60));
    QCOMPARE(form->Tree->penPosition(), QPoint(640, 484));
    QCOMPARE(form->figure().FrameCount, 0);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

// What a later feature does to offer its own action.
void TestPictureMenu::laterActionsJoinTheMenuAndTheWindow()
{
    int before = 0, after = 0;
    const qsizetype existing = form->pictureActions().size();
    // One action is added before the menu is first opened in this test and one after, so a menu
    // filled only once on opening would lack the second. The shortcuts are then pressed in two
    // different fields to show that they belong to the window.
    form->addPictureAction("Before", QKeySequence(Qt::CTRL | Qt::Key_J), [&] { ++before; });
    QMenu *menu = rightClickPicture();
    QVERIFY(menu);
    menu->close();
    form->addPictureAction("After", QKeySequence(Qt::CTRL | Qt::Key_K), [&] {
        ++after;
        throw std::runtime_error("Cannot export"); // ends in the error box, not in Qt
    });

    QCOMPARE(form->pictureMenu()->actions().size(), existing + 2);
    QCOMPARE(form->pictureMenu()->actions().at(existing)->text(), QString("Before"));
    QCOMPARE(form->pictureMenu()->actions().at(existing + 1)->text(), QString("After"));
    QTest::keyClick(form->BL4, Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(form->Nom, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(before, 1);
    QCOMPARE(after, 1);
    // The exception text appears in the box with a full stop added.
    QCOMPARE(window.boxes(), QStringList { "Cannot export." });
}

void TestPictureMenu::copiesTheLineSaveWrites_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // typed into BL8 after 7, refused: the figure keeps 7

    QTest::newRow("named") << "Star"
                           << "7x";
    QTest::newRow("no name") << ""
                             << "";
    QTest::newRow("UTF-8 name") << "\u00c9toile \U0001F31F"
                                << "";
}

// Copy takes the stored figure, as Save does, not what a refused field shows.
void TestPictureMenu::copiesTheLineSaveWrites()
{
    QFETCH(QString, name);
    QFETCH(QString, refused);

    form->Edit1->setText("3");
    form->Edit2->setText("-250");
    const auto fields = blinkOrderFields(*form);
    for (int slot = 0; slot < 8; ++slot)
        fields[slot]->setText(QString::number(slot));
    if (!refused.isEmpty())
        form->BL8->setText(refused);
    // Nom serves as both path and name: Save adds ".txt" to it, and the same text ends up in the
    // copied line's comment.
    const QString fullName = dir.filePath("") + name;
    form->Nom->setText(fullName);

    // Copying comes first, so the clipboard cannot depend on anything Save does.
    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::mouseClick(form->Save, Qt::LeftButton);

    QFile saved(fullName + ".txt");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray line = saved.readAll();
    QVERIFY(line.endsWith("\r\n"));
    // The file ends its line with CR LF and the clipboard text has no line end, so two bytes are
    // dropped before comparing. Comparing as UTF-8 bytes also covers the accented and emoji name.
    QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), line.chopped(2));
    QVERIFY(line.startsWith("SomeOne (3,0,1,2,3,4,5,6,7,-250);"));
    // Only the refused field entry brings up a box; copying and saving add none.
    QCOMPARE(window.boxes().size(), refused.isEmpty() ? 0 : 1);
}

void TestPictureMenu::copyRefusesANameThatLeavesTheComment()
{
    // The name follows "//" in the program line, so a line break would end the comment there and
    // turn "ledOn(3);" into live code.
    form->Nom->setText("Red\nledOn(3);");

    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(window.boxes(),
             QStringList { "Cannot copy the figure line: the name holds a control character "
                           "(0x0A), which cannot stay inside the comment of its program line." });
    // Still empty from init: a refused copy must not touch the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

// What "Export firmware..." writes once its file dialog has a name: the stored figure, called
// as the line Save writes.
void TestPictureMenu::exportsTheFirmwareOfTheFigureShown()
{
    form->Edit1->setText("3");
    form->Edit2->setText("200");
    form->BL1->setText("5");
    form->BL2->setText("7");
    form->BL3->setText("8x"); // refused: the slot keeps 0
    form->Nom->setText("Red");
    const QString path = dir.filePath("tree.ino");

    // Called with a path directly, since a file dialog would wait for a user.
    form->figureActions()->ExportFirmware(path);

    QFile program(path);
    QVERIFY(program.open(QIODevice::ReadOnly));
    // The line is indented by eight spaces and ends in a bare LF, unlike the CR LF that Save
    // writes. Slot 3 shows 0, the stored value, not the "8x" left in the field.
    QVERIFY(program.readAll().contains("        SomeOne (3,5,7,0,0,0,0,0,0,200);     //Red\n"));
}

void TestPictureMenu::shortcutsWorkFromEveryField_data()
{
    QTest::addColumn<QString>("focus");

    // These are object names looked up with findChild. The mix matters because text fields handle
    // many key combinations themselves and could swallow the shortcut before the window sees it.
    for (const char *name : { "Edit1", "Edit2", "Nom", "BL1", "BL8", "ToogleLEd", "Memo1",
                              "NB_Trames", "Save", "Test", "Button1" })
        QTest::newRow(name) << QString(name);
}

void TestPictureMenu::shortcutsWorkFromEveryField()
{
    QFETCH(QString, focus);

    auto *widget = form->findChild<QWidget *>(focus);
    QVERIFY(widget);
    widget->setFocus();
    // Fails early if the widget cannot take focus, as the key presses below would then prove
    // nothing about it.
    QCOMPARE(QApplication::focusWidget(), widget);
    form->Nom->setText("Red");

    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString line = "SomeOne (0,0,0,0,0,0,0,0,0,0);     //Red";
    QCOMPARE(QGuiApplication::clipboard()->text(), line);

    // Replaces the line just copied with a different figure, so the paste has to change both the
    // name and the delay, from 0 to 200.
    QGuiApplication::clipboard()->setText("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Pasted");
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form->Nom->text(), QString("Pasted"));
    QCOMPARE(form->figure().DelayMs, 200);
    QCOMPARE(window.boxes(), QStringList());
}

QTEST_MAIN(TestPictureMenu)
#include "tst_picturemenu.moc"
